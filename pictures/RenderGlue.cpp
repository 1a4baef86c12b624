#include "pictures/RenderGlue.h"

#include <algorithm>
#include <cerrno>

#include <QMetaObject>

#include <sys/resource.h>
#include <unistd.h>

namespace orbitula {

namespace {

// Called on a worker thread: from its first tile on it yields to the GUI thread
// (five steps of niceness below it, not more: on a busy machine the picture
// should still get its share).
void LowerThisThread()
{
    thread_local bool lowered = false;
    if (lowered) return;
    lowered = true;
    const auto self = static_cast<id_t>(gettid());
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, self);
    if (errno == 0) setpriority(PRIO_PROCESS, self, std::min(nice + 5, 19));  // a refusal costs only priority
}

}  // namespace

TRenderGlue::TRenderGlue(QObject* parent) : QObject(parent) {}

// The renderer, a member, ends its workers before the QObject part goes, so
// no worker posts to a destroyed object.
TRenderGlue::~TRenderGlue() = default;

void TRenderGlue::Start(const TPictureRequest& request)
{
    // A request that fails leaves the old job stopped and nothing running, so
    // whatever the old job still posts is dropped on arrival.
    m_running = false;
    m_job = m_renderer.Start(
        request,
        [this](std::uint64_t job, const TTile& tile) {
            LowerThisThread();
            // Copy, post, return.
            const std::size_t size = static_cast<std::size_t>(tile.Columns) * static_cast<std::size_t>(tile.Rows);
            TTileCopy copy{tile.Column, tile.Row, tile.Columns, tile.Rows, tile.Preview,
                           std::vector<TOutcome>(tile.Outcomes, tile.Outcomes + size), {}, {}};
            if (tile.Periods) copy.Periods.assign(tile.Periods, tile.Periods + size);
            if (tile.LastModuli) copy.LastModuli.assign(tile.LastModuli, tile.LastModuli + size);
            QMetaObject::invokeMethod(
                this, [this, job, copy = std::move(copy)] { Deliver(job, copy); }, Qt::QueuedConnection);
        },
        [this](std::uint64_t job) {
            QMetaObject::invokeMethod(this, [this, job] { Finish(job); }, Qt::QueuedConnection);
        });
    m_running = true;
}

void TRenderGlue::Stop()
{
    m_running = false;
    m_renderer.Abandon();
}

void TRenderGlue::Deliver(std::uint64_t job, const TTileCopy& tile)
{
    if (job != m_job || !m_running) return;
    emit TileArrived(tile);
}

void TRenderGlue::Finish(std::uint64_t job)
{
    if (job != m_job || !m_running) return;
    m_running = false;
    emit Done();
}

}  // namespace orbitula
