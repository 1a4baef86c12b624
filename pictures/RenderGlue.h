// pictures/RenderGlue.h: runs the escape renderer for a panel and hands its
// tiles to the GUI thread.
//
// The renderer calls back on its worker threads; there the tile is copied and
// posted to this object's thread, tagged with its job number, and whatever
// belongs to an older job is dropped on arrival. Nothing on the GUI thread
// waits for a worker longer than the renderer's cancel takes (its workers
// look at the cancel flag every few hundred steps).
#pragma once

#include <cstdint>
#include <functional>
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
    ~TRenderGlue() override;

    /// Both run on this object's thread, for the current job only.
    std::function<void(const TTileCopy&)> OnTile;
    std::function<void()> OnDone;

    /// Stops the running job and starts this one. Errors of the request pass
    /// (as TEscapeIteration raises them); the old job is stopped all the same.
    void Start(const TPictureRequest& request);
    void Stop();
    bool Running() const { return m_running; }
    std::uint64_t Job() const { return m_job; }

private:
    void Deliver(std::uint64_t job, const TTileCopy& tile);
    void Finish(std::uint64_t job);

    std::unique_ptr<TEscapeRenderer> m_renderer;
    std::uint64_t m_job = 0;
    bool m_running = false;
};

}  // namespace orbitula
