#include "escape/EscapeRenderer.h"

#include <algorithm>

namespace orbitula {

namespace {

constexpr int kTileSide = 32;     // pixels; small enough to cancel fast, large enough to share work well
constexpr int kPreviewBlock = 8;  // a preview computes one pixel per block of this side

int TilesAcross(int pixels) { return (pixels + kTileSide - 1) / kTileSide; }

}  // namespace

TEscapeRenderer::TEscapeRenderer(int threads)
    : m_threads(threads >= 1 ? threads : static_cast<int>(std::max(1u, std::thread::hardware_concurrency())))
{
}

TEscapeRenderer::~TEscapeRenderer() { Cancel(); }

std::uint64_t TEscapeRenderer::Start(const TPictureRequest& request, TileSink onTile, DoneSink onDone)
{
    Cancel();
    m_iteration.reset();
    m_picture = TPicture{};
    m_iteration = std::make_unique<TEscapeIteration>(request);

    const int columns = m_iteration->Columns();
    const int rows = m_iteration->Rows();
    m_picture.Columns = columns;
    m_picture.Rows = rows;
    m_picture.Nmax = m_iteration->Nmax();
    m_picture.Outcomes.assign(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows), TOutcome::Inside());
    m_onTile = std::move(onTile);
    m_onDone = std::move(onDone);
    m_tileCount = static_cast<std::size_t>(TilesAcross(columns)) * static_cast<std::size_t>(TilesAcross(rows));
    // Previews are for a host that shows tiles as they come; without one they are wasted work.
    m_previewCount = m_onTile ? m_tileCount : 0;
    m_cancel.store(false);
    m_nextTile.store(0);
    m_tilesDone.store(0);

    const std::uint64_t job = ++m_job;
    const std::size_t tasks = m_previewCount + m_tileCount;
    const int threads = static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(m_threads), tasks));
    for (int i = 0; i < threads; ++i) m_workers.emplace_back([this, job] { Work(job); });
    return job;
}

void TEscapeRenderer::Cancel()
{
    m_cancel.store(true);
    for (std::thread& t : m_workers) t.join();
    m_workers.clear();
}

bool TEscapeRenderer::Wait()
{
    for (std::thread& t : m_workers) t.join();
    m_workers.clear();
    return !m_cancel.load() && m_tilesDone.load() == m_previewCount + m_tileCount;
}

void TEscapeRenderer::ComputeTile(std::size_t task, std::vector<TOutcome>& buffer, TTile& tile)
{
    // The first tasks are the previews (when there are any), the rest the
    // exact tiles, both row by row from the top.
    const bool preview = task < m_previewCount;
    const std::size_t index = preview ? task : task - m_previewCount;
    const int across = TilesAcross(m_picture.Columns);
    tile.Column = static_cast<int>(index % static_cast<std::size_t>(across)) * kTileSide;
    tile.Row = static_cast<int>(index / static_cast<std::size_t>(across)) * kTileSide;
    tile.Columns = std::min(kTileSide, m_picture.Columns - tile.Column);
    tile.Rows = std::min(kTileSide, m_picture.Rows - tile.Row);
    tile.Preview = preview;
    buffer.resize(static_cast<std::size_t>(tile.Columns) * static_cast<std::size_t>(tile.Rows));
    const std::atomic<bool>* cancel = &m_cancel;
    if (preview) {
        for (int y = 0; y < tile.Rows; y += kPreviewBlock) {
            for (int x = 0; x < tile.Columns; x += kPreviewBlock) {
                const TOutcome o = m_iteration->PixelOutcome(tile.Column + x, tile.Row + y, cancel);
                for (int by = y; by < std::min(y + kPreviewBlock, tile.Rows); ++by) {
                    for (int bx = x; bx < std::min(x + kPreviewBlock, tile.Columns); ++bx) {
                        buffer[static_cast<std::size_t>(by * tile.Columns + bx)] = o;
                    }
                }
            }
        }
    } else {
        for (int y = 0; y < tile.Rows; ++y) {
            if (m_cancel.load(std::memory_order_relaxed)) return;
            TOutcome* row = &buffer[static_cast<std::size_t>(y * tile.Columns)];
            m_iteration->RowOutcomes(tile.Row + y, tile.Column, tile.Columns, row, cancel);
            std::copy(row, row + tile.Columns,
                      &m_picture.Outcomes[static_cast<std::size_t>(tile.Row + y) * static_cast<std::size_t>(m_picture.Columns) +
                                          static_cast<std::size_t>(tile.Column)]);
        }
    }
    tile.Outcomes = buffer.data();
}

void TEscapeRenderer::Work(std::uint64_t job)
{
    std::vector<TOutcome> buffer;
    const std::size_t tasks = m_previewCount + m_tileCount;
    for (;;) {
        if (m_cancel.load(std::memory_order_relaxed)) return;
        const std::size_t task = m_nextTile.fetch_add(1);
        if (task >= tasks) return;
        TTile tile;
        ComputeTile(task, buffer, tile);
        if (m_cancel.load()) return;
        std::lock_guard lock(m_sinkMutex);
        if (m_onTile) m_onTile(job, tile);
        if (m_tilesDone.fetch_add(1) + 1 == tasks && m_onDone) m_onDone(job);
    }
}

TPicture RenderPicture(const TPictureRequest& request, int threads)
{
    TEscapeRenderer renderer(threads);
    renderer.Start(request);
    renderer.Wait();
    return renderer.TakePicture();
}

}  // namespace orbitula
