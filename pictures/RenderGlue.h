// pictures/RenderGlue.h: runs the escape renderer for a panel and hands its
// tiles to the GUI thread.
//
// The renderer calls back on its worker threads; there the tile is copied and
// posted to this object's thread, tagged with the job's number, and whatever
// belongs to an older job is dropped on arrival. The GUI thread never waits
// for a worker: a new job or a stop only tells the old job to end, and the
// renderer's workers, which live as long as this object, turn to the next job
// by themselves. The workers run at a lower priority than the GUI thread, so
// the window answers while they keep every core busy.
#pragma once

#include <cstdint>
#include <vector>

#include <QObject>

#include "escape/EscapeRenderer.h"

namespace orbitula {

/// A finished tile, owned, on its way to the GUI thread.
struct TTileCopy {
    int Column = 0;
    int Row = 0;
    int Columns = 0;
    int Rows = 0;
    bool Preview = false;
    std::vector<TOutcome> Outcomes;  // Rows x Columns, row by row
    std::vector<std::int32_t> Periods;  // the same, when the request asked for periods; else empty
    std::vector<double> LastModuli;  // the same places' (exact tiles only; else empty)
};

class TRenderGlue : public QObject {
    Q_OBJECT

public:
    explicit TRenderGlue(QObject* parent = nullptr);
    /// Ends the workers (they post to this object); waits for the pixels at hand only.
    ~TRenderGlue() override;

    /// Stops the running job and starts this one. Errors of the request pass
    /// (as TEscapeIteration raises them); the old job is stopped all the same.
    void Start(const TPictureRequest& request);
    void Stop();
    bool Running() const { return m_running; }

signals:
    /// Both on this object's thread, for the current job only.
    void TileArrived(const TTileCopy& tile);
    void Done();

private:
    void Deliver(std::uint64_t job, const TTileCopy& tile);
    void Finish(std::uint64_t job);

    TEscapeRenderer m_renderer;
    std::uint64_t m_job = 0;
    bool m_running = false;
};

}  // namespace orbitula
