// pictures/RenderGlue.h: runs the escape renderer for a panel and hands its
// tiles to the GUI thread.
//
// The renderer calls back on its worker threads; there the tile is copied and
// posted to this object's thread, tagged with the job's number, and whatever
// belongs to an older job is dropped on arrival. The GUI thread never waits
// for a worker: a new job gets a fresh renderer, and the old one is cancelled
// and joined on a thread of its own. The workers run at a lower priority than
// the GUI thread, so the window answers while they keep every core busy.
#pragma once

#include <cstdint>
#include <functional>
#include <future>
#include <memory>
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
};

class TRenderGlue : public QObject {
public:
    explicit TRenderGlue(QObject* parent = nullptr);
    /// Waits for every renderer still stopping: their workers post to this object.
    ~TRenderGlue() override;

    /// Both run on this object's thread, for the current job only.
    std::function<void(const TTileCopy&)> OnTile;
    std::function<void()> OnDone;

    /// Stops the running job and starts this one. Errors of the request pass
    /// (as TEscapeIteration raises them); the old job is stopped all the same.
    void Start(const TPictureRequest& request);
    void Stop();
    bool Running() const { return m_running; }

private:
    void Deliver(std::uint64_t job, const TTileCopy& tile);
    void Finish(std::uint64_t job);
    void Retire();

    std::unique_ptr<TEscapeRenderer> m_renderer;
    std::vector<std::future<void>> m_stopping;  // old renderers being cancelled and joined
    std::uint64_t m_job = 0;
    bool m_running = false;
};

}  // namespace orbitula
