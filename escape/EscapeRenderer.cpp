#include "escape/EscapeRenderer.h"

#include <algorithm>
#include <atomic>

#include "escape/Period.h"

namespace orbitula {

namespace {

constexpr int kTileSide = 32;     // pixels; small enough to cancel fast, large enough to share work well
constexpr int kPreviewBlock = 8;  // a preview computes one pixel per block of this side

int TilesAcross(int pixels) { return (pixels + kTileSide - 1) / kTileSide; }

}  // namespace

/// One picture's work. Workers hold it while they are inside it, so an
/// abandoned job lives until the last of them has left.
struct TEscapeRenderer::TJob {
    std::uint64_t Number = 0;
    std::shared_ptr<const TEscapeIteration> Iteration;
    std::unique_ptr<TPeriodIteration> PeriodIteration;  // only when periods are asked for
    TPicture Picture;
    TileSink OnTile;
    DoneSink OnDone;
    std::size_t TileCount = 0;
    std::size_t PreviewCount = 0;  // TileCount with a tile sink, else 0
    std::size_t Tasks = 0;
    std::atomic<bool> Cancel{false};
    std::atomic<std::size_t> NextTask{0};
    std::atomic<std::size_t> TasksDone{0};

    bool Open() const { return !Cancel.load() && NextTask.load() < Tasks; }
};

TEscapeRenderer::TEscapeRenderer(int threads)
    : m_threads(threads >= 1 ? threads : static_cast<int>(std::max(1u, std::thread::hardware_concurrency())))
{
}

TEscapeRenderer::~TEscapeRenderer()
{
    {
        std::lock_guard lock(m_mutex);
        if (m_current) m_current->Cancel.store(true);
        m_quit = true;
    }
    m_wake.notify_all();
    for (std::thread& t : m_workers) t.join();
}

void TEscapeRenderer::StartWorkers()
{
    if (!m_workers.empty()) return;
    for (int i = 0; i < m_threads; ++i) m_workers.emplace_back([this] { Work(); });
}

std::uint64_t TEscapeRenderer::Start(const TPictureRequest& request, TileSink onTile, DoneSink onDone)
{
    Abandon();
    {
        // The old job's picture stays with the old job: its workers may still write into it.
        std::lock_guard lock(m_mutex);
        m_current.reset();
    }
    auto job = std::make_shared<TJob>();
    job->Iteration = std::make_shared<const TEscapeIteration>(request);
    if (request.Periods) job->PeriodIteration = std::make_unique<TPeriodIteration>(job->Iteration);

    const int columns = job->Iteration->Columns();
    const int rows = job->Iteration->Rows();
    job->Picture.Columns = columns;
    job->Picture.Rows = rows;
    job->Picture.Nmax = job->Iteration->Nmax();
    const std::size_t pixels = static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows);
    job->Picture.Outcomes.assign(pixels, TOutcome::Inside());
    if (job->PeriodIteration) job->Picture.Periods.assign(pixels, 0);
    job->OnTile = std::move(onTile);
    job->OnDone = std::move(onDone);
    job->TileCount = static_cast<std::size_t>(TilesAcross(columns)) * static_cast<std::size_t>(TilesAcross(rows));
    // Previews are for a host that shows tiles as they come; without one they are wasted work.
    job->PreviewCount = job->OnTile ? job->TileCount : 0;
    job->Tasks = job->PreviewCount + job->TileCount;
    job->Number = ++m_job;

    StartWorkers();
    {
        std::lock_guard lock(m_mutex);
        m_current = job;
    }
    m_wake.notify_all();
    return job->Number;
}

void TEscapeRenderer::Abandon()
{
    // Only the host writes m_current, so it reads it without the lock.
    if (m_current) m_current->Cancel.store(true);
}

void TEscapeRenderer::Cancel()
{
    Abandon();
    std::unique_lock lock(m_mutex);
    m_idle.wait(lock, [this] { return m_busy == 0; });
}

bool TEscapeRenderer::Idle() const { return m_busy == 0 && (!m_current || !m_current->Open()); }

bool TEscapeRenderer::Wait()
{
    std::unique_lock lock(m_mutex);
    m_idle.wait(lock, [this] { return Idle(); });
    return m_current && !m_current->Cancel.load() && m_current->TasksDone.load() == m_current->Tasks;
}

const TPicture& TEscapeRenderer::Picture() const
{
    static const TPicture kNone;
    return m_current ? m_current->Picture : kNone;
}

TPicture TEscapeRenderer::TakePicture() { return m_current ? std::move(m_current->Picture) : TPicture{}; }

void TEscapeRenderer::Work()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_quit || (m_current && m_current->Open()); });
        if (m_quit) return;
        std::shared_ptr<TJob> job = m_current;
        ++m_busy;
        lock.unlock();
        RunJob(*job);
        job.reset();
        lock.lock();
        --m_busy;
        m_idle.notify_all();
    }
}

void TEscapeRenderer::RunJob(TJob& job)
{
    std::vector<TOutcome> buffer;
    std::vector<std::int32_t> periodBuffer;
    std::vector<TPeriodOutcome> periodRow;
    std::vector<double> moduli;
    TPicture& picture = job.Picture;
    const bool periods = job.PeriodIteration != nullptr;
    const int across = TilesAcross(picture.Columns);
    const std::atomic<bool>* cancel = &job.Cancel;
    for (;;) {
        if (job.Cancel.load(std::memory_order_relaxed)) return;
        const std::size_t task = job.NextTask.fetch_add(1);
        if (task >= job.Tasks) return;

        // The first tasks are the previews (when there are any), the rest the
        // exact tiles, both row by row from the top.
        TTile tile;
        const bool preview = task < job.PreviewCount;
        const std::size_t index = preview ? task : task - job.PreviewCount;
        tile.Column = static_cast<int>(index % static_cast<std::size_t>(across)) * kTileSide;
        tile.Row = static_cast<int>(index / static_cast<std::size_t>(across)) * kTileSide;
        tile.Columns = std::min(kTileSide, picture.Columns - tile.Column);
        tile.Rows = std::min(kTileSide, picture.Rows - tile.Row);
        tile.Preview = preview;
        const std::size_t size = static_cast<std::size_t>(tile.Columns) * static_cast<std::size_t>(tile.Rows);
        buffer.resize(size);
        // A preview knows no periods: they come with the exact tile.
        if (periods) periodBuffer.assign(size, 0);
        if (!preview && !periods) moduli.assign(size, 0.0);
        if (preview) {
            for (int y = 0; y < tile.Rows; y += kPreviewBlock) {
                for (int x = 0; x < tile.Columns; x += kPreviewBlock) {
                    const TOutcome o = job.Iteration->PixelOutcome(tile.Column + x, tile.Row + y, cancel);
                    for (int by = y; by < std::min(y + kPreviewBlock, tile.Rows); ++by) {
                        for (int bx = x; bx < std::min(x + kPreviewBlock, tile.Columns); ++bx) {
                            buffer[static_cast<std::size_t>(by * tile.Columns + bx)] = o;
                        }
                    }
                }
            }
        } else {
            for (int y = 0; y < tile.Rows; ++y) {
                if (job.Cancel.load(std::memory_order_relaxed)) return;
                const std::size_t first = static_cast<std::size_t>(y * tile.Columns);
                TOutcome* row = &buffer[first];
                const std::size_t at = static_cast<std::size_t>(tile.Row + y) * static_cast<std::size_t>(picture.Columns) +
                                       static_cast<std::size_t>(tile.Column);
                if (periods) {
                    // One pass gives both: the period iteration's outcomes are the engine's.
                    periodRow.resize(static_cast<std::size_t>(tile.Columns));
                    job.PeriodIteration->RowPeriods(tile.Row + y, tile.Column, tile.Columns, periodRow.data(), cancel);
                    if (job.Cancel.load(std::memory_order_relaxed)) return;
                    for (int x = 0; x < tile.Columns; ++x) {
                        row[x] = periodRow[static_cast<std::size_t>(x)].Outcome;
                        periodBuffer[first + static_cast<std::size_t>(x)] = periodRow[static_cast<std::size_t>(x)].Period;
                    }
                    std::copy(&periodBuffer[first], &periodBuffer[first] + tile.Columns, &picture.Periods[at]);
                } else {
                    job.Iteration->RowOutcomes(tile.Row + y, tile.Column, tile.Columns, row, cancel, &moduli[first]);
                }
                std::copy(row, row + tile.Columns, &picture.Outcomes[at]);
            }
        }
        tile.Outcomes = buffer.data();
        if (periods) tile.Periods = periodBuffer.data();
        tile.LastModuli = preview || periods ? nullptr : moduli.data();

        // Checked under the lock: once a job is abandoned, only a callback
        // already under way may still finish.
        std::lock_guard sink(m_sinkMutex);
        if (job.Cancel.load()) return;
        if (job.OnTile) job.OnTile(job.Number, tile);
        if (job.TasksDone.fetch_add(1) + 1 == job.Tasks && job.OnDone) job.OnDone(job.Number);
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
