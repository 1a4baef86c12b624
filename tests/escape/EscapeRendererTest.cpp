// The renderer: the same picture on any number of threads, tiles that cover
// it (previews first), and a cancel that stops a long job at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <map>
#include <set>
#include <tuple>
#include <vector>

#include "../Support.h"
#include "escape/EscapeRenderer.h"

namespace orbitula {
namespace {

using test::SeparatorScope;

// A single view of the plane is shared by the tests, and only the pixel size and iteration limit
// vary.
TPictureRequest Overview(int columns, int rows, int nmax)
{
    TPictureRequest r;
    r.Grid = MakePixelGrid(-0.7L, 0, 2.6L, columns, rows);
    r.Nmax = nmax;
    return r;
}

TEST(EscapeRenderer, EveryThreadCountGivesThePixelsOfTheIteration)
{
    SeparatorScope comma(u',');
    const TPictureRequest request = Overview(75, 50, 200);
    // The per-pixel iteration is the reference that every threaded render must match exactly.
    const TEscapeIteration iteration(request);
    for (int threads : {1, 2, 5}) {
        const TPicture p = RenderPicture(request, threads);
        ASSERT_EQ(p.Columns, 75);
        ASSERT_EQ(p.Rows, 50);
        EXPECT_EQ(p.Nmax, 200);
        for (int y = 0; y < p.Rows; ++y) {
            for (int x = 0; x < p.Columns; ++x) ASSERT_EQ(p.At(x, y), iteration.PixelOutcome(x, y)) << x << "," << y;
        }
    }
}

TEST(EscapeRenderer, TilesCoverThePicturePreviewsFirst)
{
    SeparatorScope comma(u',');
    TEscapeRenderer renderer(2);
    std::mutex m;
    // Entries are keyed by tile position and preview flag, so emplace fails on a tile delivered
    // twice in one pass.
    std::set<std::tuple<int, int, bool>> seen;
    std::size_t exactPixels = 0;
    bool exactBeforeAllPreviews = false;
    int done = 0;
    std::uint64_t doneJob = 0;
    const std::uint64_t job = renderer.Start(
        Overview(100, 70, 100),
        [&](std::uint64_t, const TTile& t) {
            // Callbacks can arrive from worker threads, so all shared counters are guarded.
            std::lock_guard lock(m);
            EXPECT_TRUE(seen.emplace(t.Column, t.Row, t.Preview).second) << "each tile once per pass";
            if (!t.Preview) {
                exactPixels += static_cast<std::size_t>(t.Columns * t.Rows);
                // seen already holds this exact tile, so a size under 12 means an exact tile came
                // before all 12 previews.
                if (seen.size() < 12) exactBeforeAllPreviews = true;  // 4 x 3 tiles
            }
        },
        [&](std::uint64_t j) {
            ++done;
            doneJob = j;
        });
    ASSERT_TRUE(renderer.Wait());
    EXPECT_EQ(job, 1u);
    // 12 preview tiles plus 12 exact tiles.
    EXPECT_EQ(seen.size(), 24u);
    // 100 × 70 = 7000: the exact tiles must add up to the whole picture.
    EXPECT_EQ(exactPixels, 7000u);
    EXPECT_FALSE(exactBeforeAllPreviews);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(doneJob, job);
}

TEST(EscapeRenderer, CancelStopsALongJobAtOnce)
{
    SeparatorScope comma(u',');
    for (const bool periods : {false, true}) {
        SCOPED_TRACE(periods ? "with periods" : "plain");
        // Hours of work at nmax 2^30 for a boundary that never cycles quickly.
        TPictureRequest request = Overview(400, 400, 1 << 30);
        request.Periods = periods;
        TEscapeRenderer renderer(2);
        std::atomic<int> callsAfterCancel{0};
        std::atomic<bool> cancelled{false};
        auto sink = [&](std::uint64_t, const TTile&) {
            if (cancelled) ++callsAfterCancel;
        };
        // The done callback also counts as late, because a cancelled job must not report
        // completion.
        renderer.Start(request, sink, [&](std::uint64_t) { ++callsAfterCancel; });
        // The pause lets the workers get deep into the long iteration before the cancel.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const auto before = std::chrono::steady_clock::now();
        renderer.Cancel();
        // The flag is set only after Cancel returns, so any tile delivered afterwards is counted.
        cancelled = true;
        const auto took = std::chrono::steady_clock::now() - before;
        // Wait returns false for a job that was cancelled.
        EXPECT_FALSE(renderer.Wait());
        EXPECT_EQ(callsAfterCancel, 0);
        // Generous for sanitizer builds; a normal build stops in well under a millisecond.
        EXPECT_LT(took, std::chrono::seconds(2));

        // A new Start cancels the old job by itself and numbers the new one.
        renderer.Start(request, sink);
        // Job numbers keep counting per renderer: 1 was cancelled, 2 was superseded by this Start,
        // so this one is 3.
        const std::uint64_t second = renderer.Start(Overview(20, 20, 50));
        EXPECT_EQ(second, 3u);
        EXPECT_TRUE(renderer.Wait());
        // Picture holds the result of the last job only.
        EXPECT_EQ(renderer.Picture().Columns, 20);
    }
}

TEST(EscapeRenderer, JobsInARowDeliverOnlyTheirOwnTilesInOrder)
{
    SeparatorScope comma(u',');
    TEscapeRenderer renderer(3);
    struct TSeen {
        std::size_t ExactPixels = 0;
        int Done = 0;
        bool OutOfPicture = false;
    };
    std::mutex m;
    std::map<std::uint64_t, TSeen> seen;
    std::map<std::uint64_t, std::pair<int, int>> sizes;
    std::vector<std::uint64_t> order;  // the job of every callback, as they came
    std::set<std::uint64_t> finished;
    auto onTile = [&](std::uint64_t job, const TTile& t) {
        std::lock_guard lock(m);
        order.push_back(job);
        // at() finds the job because its size is registered before Start.
        const auto [columns, rows] = sizes.at(job);
        if (t.Column + t.Columns > columns || t.Row + t.Rows > rows) seen[job].OutOfPicture = true;
        if (!t.Preview) seen[job].ExactPixels += static_cast<std::size_t>(t.Columns * t.Rows);
    };
    auto onDone = [&](std::uint64_t job) {
        std::lock_guard lock(m);
        order.push_back(job);
        ++seen[job].Done;
    };
    // Wheel steps: most jobs give way to the next at once, some are stopped,
    // every fifth runs to its end.
    for (int i = 0; i < 40; ++i) {
        // Every job has its own size, from 40 × 30 up to 313 × 147, so a tile leaking from another
        // job is likely to fall outside the picture or spoil the pixel sum.
        const int columns = 40 + 7 * i;
        const int rows = 30 + 3 * i;
        // Every fifth job (i = 4, 9, …) gets nmax 60 and is waited for. The rest are long and give
        // way to the next Start.
        const TPictureRequest request = Overview(columns, rows, i % 5 == 4 ? 60 : 1 << 30);
        {
            std::lock_guard lock(m);
            // Registration happens before Start, because callbacks can arrive before Start
            // returns.
            sizes[static_cast<std::uint64_t>(i + 1)] = {columns, rows};
        }
        const std::uint64_t job = renderer.Start(request, onTile, onDone);
        ASSERT_EQ(job, static_cast<std::uint64_t>(i + 1));
        // The wait branch takes precedence, so i = 24 is waited for even though 24 % 7 == 3.
        if (i % 5 == 4) {
            ASSERT_TRUE(renderer.Wait()) << job;
            finished.insert(job);
            const TPicture& p = renderer.Picture();
            ASSERT_EQ(p.Columns, columns);
            const TEscapeIteration iteration(request);
            // Pixels are compared on a sparse sample: every 13th row and every 11th column.
            for (int y = 0; y < rows; y += 13) {
                for (int x = 0; x < columns; x += 11) ASSERT_EQ(p.At(x, y), iteration.PixelOutcome(x, y)) << job;
            }
        } else if (i % 7 == 3) {
            renderer.Cancel();
        } else if (i % 7 == 5) {
            renderer.Abandon();
        }
    }
    renderer.Cancel();

    std::lock_guard lock(m);
    // Job numbers in callback order must never decrease.
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end())) << "no callback of a job after one of a later job";
    for (const auto& [job, s] : seen) {
        EXPECT_FALSE(s.OutOfPicture) << job;
        // No job may report done twice.
        EXPECT_LE(s.Done, 1) << job;
        if (finished.count(job)) {
            EXPECT_EQ(s.Done, 1) << job;
        }
        if (s.Done == 1) {  // a job given up early may still have ended first; then it is whole
            EXPECT_EQ(s.ExactPixels, static_cast<std::size_t>(sizes[job].first * sizes[job].second)) << job;
        }
    }
}

}  // namespace
}  // namespace orbitula
