// The Folge view with a million members: a whole redraw (the runs are kept
// up to date on append, so it costs the runs and the columns, not the
// members), one more member followed by a redraw, as a transfer does, and
// the first look at a million members.
#include <benchmark/benchmark.h>

#include <cmath>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include "pictures/SequencePlot.h"

namespace {

using namespace orbitula;

constexpr int kWidth = 800;
constexpr int kHeight = 240;

// A million members of z^2+c for c = -0,12 + 0,75i (a 3-cycle), then
// escaping ones, so the |z| axis spans many decades.
TPoints& Members(bool escaping)
{
    static TPoints cycling, running;
    TPoints& points = escaping ? running : cycling;
    if (points.empty()) {
        Ext re = 0, im = 0;
        for (int n = 0; n < 1000000; ++n) {
            points.push_back({re, im});
            if (escaping && n % 997 == 0) {
                re = 1e-30L * (n + 1);  // far below and far above: the logarithmic axis
                im = 1e20L;
                continue;
            }
            const Ext nextRe = re * re - im * im - 0.12L;
            im = 2 * re * im + 0.75L;
            re = nextRe;
            if (std::fabs(re) > 4 || std::fabs(im) > 4) re = im = 0;
        }
    }
    return points;
}

void BM_SequenceRedrawMillion(benchmark::State& state)
{
    TSequencePlot plot(nullptr);
    plot.resize(kWidth, kHeight);
    plot.SetParts(state.range(1) != 0);
    plot.Follow(Members(state.range(0) != 0), 1);
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&image);
        plot.Paint(painter, image.rect());
    }
    state.SetLabel(plot.Logarithmic() ? "logarithmic" : "linear");
}
BENCHMARK(BM_SequenceRedrawMillion)
    ->ArgNames({"escaping", "parts"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Unit(benchmark::kMillisecond);

void BM_SequenceAppendAndRedrawMillion(benchmark::State& state)
{
    TPoints points;
    for (std::size_t n = 0; n < 1000000; ++n) points.push_back(Members(false)[n]);
    TSequencePlot plot(nullptr);
    plot.resize(kWidth, kHeight);
    plot.Follow(points, 1);
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    std::size_t n = 0;
    for (auto _ : state) {
        points.push_back(Members(false)[n++ % 1000000]);
        plot.Follow(points, 1);
        QPainter painter(&image);
        plot.Paint(painter, image.rect());
    }
}
BENCHMARK(BM_SequenceAppendAndRedrawMillion)->Unit(benchmark::kMillisecond);

// Lists replaced by a million members at once (a session opened): every
// member is read once into the runs.
void BM_SequenceFirstFollowMillion(benchmark::State& state)
{
    const TPoints& points = Members(false);
    std::uint64_t generation = 0;
    TSequencePlot plot(nullptr);
    plot.resize(kWidth, kHeight);
    for (auto _ : state) plot.Follow(points, ++generation);
}
BENCHMARK(BM_SequenceFirstFollowMillion)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    // Widgets need an application; no display is needed to draw into an image.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
