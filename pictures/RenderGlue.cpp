#include "pictures/RenderGlue.h"

#include <QMetaObject>

namespace orbitula {

TRenderGlue::TRenderGlue(QObject* parent) : QObject(parent), m_renderer(std::make_unique<TEscapeRenderer>()) {}

TRenderGlue::~TRenderGlue()
{
    // Workers stop before this object's posted deliveries are discarded with it.
    m_renderer.reset();
}

void TRenderGlue::Start(const TPictureRequest& request)
{
    // A request that fails leaves the old job stopped and nothing running, so
    // whatever the old job still posts is dropped on arrival.
    m_running = false;
    m_job = m_renderer->Start(
            request,
            [this](std::uint64_t job, const TTile& tile) {
                // On a worker thread: copy, post, return.
                TTileCopy copy{tile.Column, tile.Row, tile.Columns, tile.Rows, tile.Preview,
                               std::vector<TOutcome>(tile.Outcomes, tile.Outcomes + static_cast<std::size_t>(tile.Columns) *
                                                                                     static_cast<std::size_t>(tile.Rows))};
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
    m_renderer->Cancel();
    m_running = false;
}

void TRenderGlue::Deliver(std::uint64_t job, const TTileCopy& tile)
{
    if (job != m_job || !m_running) return;
    if (OnTile) OnTile(tile);
}

void TRenderGlue::Finish(std::uint64_t job)
{
    if (job != m_job || !m_running) return;
    m_running = false;
    if (OnDone) OnDone();
}

}  // namespace orbitula
