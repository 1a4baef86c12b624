// Escape pictures: the exact workbench iteration on every core against the
// same picture in plain std::complex<double>, and the pieces of one exact step.
//
//   build/release/bench/orbitula_bench --benchmark_filter=Picture
//   build/release/bench/orbitula_bench --benchmark_filter="JobsInARow|SmallJobs"
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <complex>
#include <future>
#include <memory>
#include <thread>
#include <vector>

#include "escape/EscapeRenderer.h"
#include "escape/Period.h"
#include "escape/TextRoundTrip.h"
#include "runtime/NumText.h"

namespace {

using namespace orbitula;

// The classic overview: real [-2; 0,6] x imaginary [-1,3; 1,3].
TPictureRequest Overview(std::u16string formula, int side, int nmax)
{
    SetDecimalSeparator(u',');
    TPictureRequest r;
    r.Formula = std::move(formula);
    r.Grid = MakePixelGrid(-0.7L, 0, 2.6L, side, side);
    r.Nmax = nmax;
    return r;
}

void ReportPixels(benchmark::State& state, const TPicture& p)
{
    std::size_t inside = 0;
    for (const TOutcome& o : p.Outcomes) inside += o.IsInside();
    state.counters["inside"] = static_cast<double>(inside);
    state.counters["threads"] = static_cast<double>(std::thread::hardware_concurrency());
}

void BM_PictureExact(benchmark::State& state, const char16_t* formula)
{
    const TPictureRequest request =
        Overview(formula, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    TPicture picture;
    for (auto _ : state) picture = RenderPicture(request);
    ReportPixels(state, picture);
}
// Wall time, and in the CPU column the whole process's CPU time: on a busy
// machine the wall time says little, the CPU time divided by the cores what
// an idle machine would take.
BENCHMARK_CAPTURE(BM_PictureExact, z2c, u"z^2+c")
    ->Args({800, 1000})->Args({400, 100})->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(BM_PictureExact, sine, u"sin(z)+c")
    ->Args({400, 100})->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// The c-plane coloured by period against the plain picture, both in every
// iteration, so a busy machine weighs on both alike. "ratio" is the periods'
// wall time over the plain one's, "cpu_ratio" the same for the process's CPU
// time, which other programs on the machine do not disturb (target at most 1,5).
void BM_PicturePeriodsVsPlain(benchmark::State& state)
{
    const TPictureRequest request =
        Overview(u"z^2+c", static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    using Clock = std::chrono::steady_clock;
    auto cpu = [] { return static_cast<double>(std::clock()) * 1000.0 / CLOCKS_PER_SEC; };
    double plain = 0, periods = 0, plainCpu = 0, periodsCpu = 0;
    std::size_t classified = 0, inside = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const double c0 = cpu();
        const TPicture picture = RenderPicture(request);
        const auto t1 = Clock::now();
        const double c1 = cpu();
        const TPeriodPicture coloured = RenderPeriods(request);
        const auto t2 = Clock::now();
        const double c2 = cpu();
        benchmark::DoNotOptimize(picture.Outcomes.data());
        plain += std::chrono::duration<double, std::milli>(t1 - t0).count();
        periods += std::chrono::duration<double, std::milli>(t2 - t1).count();
        plainCpu += c1 - c0;
        periodsCpu += c2 - c1;
        classified = inside = 0;
        for (const TPeriodOutcome& p : coloured.Pixels) {
            classified += p.Period > 0;
            inside += p.Outcome.IsInside();
        }
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["plain_ms"] = plain / n;
    state.counters["periods_ms"] = periods / n;
    state.counters["ratio"] = plain > 0 ? periods / plain : 0;
    state.counters["cpu_ratio"] = plainCpu > 0 ? periodsCpu / plainCpu : 0;
    state.counters["classified"] = static_cast<double>(classified);
    state.counters["inside"] = static_cast<double>(inside);
}
BENCHMARK(BM_PicturePeriodsVsPlain)->Args({400, 1000})->Unit(benchmark::kMillisecond)->UseRealTime();

// What every fractal program does: z*z + c in double, |z| > 2, on the same
// pixel values and the same number of threads, no periodicity check.
void BM_PicturePlainDouble(benchmark::State& state)
{
    const int side = static_cast<int>(state.range(0));
    const int nmax = static_cast<int>(state.range(1));
    const TPictureRequest request = Overview(u"z^2+c", side, nmax);
    std::vector<double> re, im;
    for (const auto& t : request.Grid.Columns) re.push_back(Store(ParseReal(t)));
    for (const auto& t : request.Grid.Rows) im.push_back(Store(ParseReal(t)));
    const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    std::vector<int> steps(static_cast<std::size_t>(side) * side);
    for (auto _ : state) {
        std::vector<std::thread> pool;
        for (unsigned t = 0; t < threads; ++t) {
            pool.emplace_back([&, t] {
                for (int y = static_cast<int>(t); y < side; y += static_cast<int>(threads)) {
                    for (int x = 0; x < side; ++x) {
                        const std::complex<double> c(re[x], im[y]);
                        std::complex<double> z = 0;
                        int n = 1;
                        for (; n <= nmax; ++n) {
                            z = z * z + c;
                            if (std::norm(z) > 4) break;
                        }
                        steps[static_cast<std::size_t>(y) * side + x] = n;
                    }
                }
            });
        }
        for (auto& t : pool) t.join();
        benchmark::DoNotOptimize(steps.data());
    }
}
BENCHMARK(BM_PicturePlainDouble)
    ->Args({800, 1000})->Args({400, 100})->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// Wheel steps: each job is replaced by the next once its first tile has come,
// the last one runs to its end. "fresh" makes a renderer per job and lets the
// old one stop on a thread of its own (the host must not wait); "reused" keeps
// one renderer and its workers. The counter "host_ms" is the time the host
// spent starting jobs, per step.
void BM_PictureJobsInARow(benchmark::State& state, bool reused)
{
    const TPictureRequest request = Overview(u"z^2+c", 400, 300);
    constexpr int kSteps = 20;
    double hostSeconds = 0;
    for (auto _ : state) {
        std::atomic<std::uint64_t> latest{0};  // the newest job that delivered a tile
        auto onTile = [&](std::uint64_t job, const TTile&) {
            std::uint64_t seen = latest.load();
            while (seen < job && !latest.compare_exchange_weak(seen, job)) {
            }
        };
        std::vector<std::future<void>> stopping;
        std::unique_ptr<TEscapeRenderer> renderer = std::make_unique<TEscapeRenderer>();
        for (int step = 0; step < kSteps; ++step) {
            const auto before = std::chrono::steady_clock::now();
            if (!reused && step > 0) {
                stopping.push_back(std::async(std::launch::async, [old = std::move(renderer)]() mutable { old.reset(); }));
                renderer = std::make_unique<TEscapeRenderer>();
            }
            const std::uint64_t job = renderer->Start(request, onTile);
            hostSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count();
            if (step + 1 < kSteps) {
                while (latest.load() < job) std::this_thread::yield();
            }
        }
        renderer->Wait();
        for (auto& s : stopping) s.wait();
    }
    state.counters["host_ms"] = benchmark::Counter(hostSeconds * 1e3 / kSteps, benchmark::Counter::kAvgIterations);
}
BENCHMARK_CAPTURE(BM_PictureJobsInARow, fresh, false)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(BM_PictureJobsInARow, reused, true)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// Many small pictures, each to its end: the cost of starting the workers.
void BM_PictureSmallJobs(benchmark::State& state, bool reused)
{
    const TPictureRequest request = Overview(u"z^2+c", 16, 20);
    TEscapeRenderer renderer;
    for (auto _ : state) {
        if (reused) {
            renderer.Start(request);
            renderer.Wait();
        } else {
            benchmark::DoNotOptimize(RenderPicture(request));
        }
    }
}
BENCHMARK_CAPTURE(BM_PictureSmallJobs, fresh, false)->Unit(benchmark::kMicrosecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(BM_PictureSmallJobs, reused, true)->Unit(benchmark::kMicrosecond)->UseRealTime()->MeasureProcessCPUTime();

// One member written with 15 digits and read back: the texts, and without them.
std::vector<double> OrbitValues()
{
    std::vector<double> v;
    double x = 0.1234567890123456;
    for (int i = 0; i < 1024; ++i) {
        x = 3.9 * x * (1 - x);
        v.push_back(4 * x - 2);
    }
    return v;
}

void BM_RoundTripComposition(benchmark::State& state)
{
    SetDecimalSeparator(u',');
    const std::vector<double> values = OrbitValues();
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(Store(ParseReal(FormatReal(values[i++ & 1023]))));
}
BENCHMARK(BM_RoundTripComposition);

void BM_RoundTripFused(benchmark::State& state)
{
    const std::vector<double> values = OrbitValues();
    std::size_t i = 0;
    double out = 0;
    for (auto _ : state) {
        RoundTripThroughText(values[i++ & 1023], out);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_RoundTripFused);

}  // namespace
