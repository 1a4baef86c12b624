// Formula parser: everyday formula, evaluation alone, and the worst shapes of
// formulas as long as an edit field holds (32767 code units).
//
// The long shapes report the process's peak resident memory as "peak_rss_MiB";
// run one shape per process (--benchmark_filter) to read it for that shape.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <string>

#include "parser/CQParser.h"
#include "tests/LongFormulas.h"

namespace {

using orbitula::TComplex;
using orbitula::TCQParser;
using orbitula::test::Fill;
using orbitula::test::Nest;
using orbitula::test::RandomTokens;

void BM_CompileEvaluateSquarePlusC(benchmark::State& state)
{
    // Z and C are set before any Compile; both stay fixed, so every Evaluate does the same work.
    TCQParser parser;
    parser.Z = {0.1, 0.2};
    parser.C = {0.2, 0.8};
    TComplex r;
    for (auto _ : state) {
        // Compiling inside the loop makes this benchmark time compile plus evaluate;
        // BM_EvaluateSquarePlusC below subtracts the compile.
        parser.Compile(u"z^2+c");
        parser.Evaluate(r);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_CompileEvaluateSquarePlusC);

void BM_EvaluateSquarePlusC(benchmark::State& state)
{
    TCQParser parser;
    parser.Z = {0.1, 0.2};
    parser.C = {0.2, 0.8};
    // Compiled once before timing, so the loop measures Evaluate alone.
    parser.Compile(u"z^2+c");
    TComplex r;
    for (auto _ : state) {
        parser.Evaluate(r);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_EvaluateSquarePlusC);

double PeakRssMiB()
{
    // The zero-initialised rusage still holds zeros if getrusage fails.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // ru_maxrss is the peak over the process's whole life, so it also covers every benchmark run
    // earlier in the same process; dividing by 1024 turns kilobytes into MiB.
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// The text is taken by value and kept by the registration, so it is built once and compiled anew
// in each iteration.
void CompileEvaluateLong(benchmark::State& state, std::u16string text)
{
    TCQParser parser;
    parser.Z = {1, 0};
    parser.C = {0.5, 0.5};
    // r starts as zero, so DoNotOptimize reads a defined value even when Evaluate throws before
    // writing it.
    TComplex r{};
    for (auto _ : state) {
        parser.Compile(text);
        try {
            parser.Evaluate(r);
        } catch (const std::exception&) {
            // empty slots and overflows are outcomes too; only the time counts
        }
        benchmark::DoNotOptimize(r);
    }
    // Read once after the loop, so the figure is the peak reached by all iterations.
    state.counters["peak_rss_MiB"] = PeakRssMiB();
}

// BENCHMARK_CAPTURE evaluates these arguments at registration, so building the long texts is never
// timed.
BENCHMARK_CAPTURE(CompileEvaluateLong, PlusChain, Fill(u"z", u"+z", u""))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CompileEvaluateLong, MinusChain, Fill(u"z", u"-z", u""))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CompileEvaluateLong, TimesChain, Fill(u"z", u"*z", u""))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CompileEvaluateLong, DivisionChain, Fill(u"z", u"/z", u""))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CompileEvaluateLong, PowerChain, Fill(u"z", u"^z", u""))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CompileEvaluateLong, NumberChain, Fill(u"1", u"+1", u""))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CompileEvaluateLong, DeepParentheses, Nest(u"(", u"z", u")"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CompileEvaluateLong, RightNestedGroups, Nest(u"z+(", u"z", u")"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CompileEvaluateLong, ImpliedProductsOfGroups, Fill(u"", u"(z)", u""))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CompileEvaluateLong, ImpliedProductsInSum, Fill(u"2z", u"+2z", u""))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CompileEvaluateLong, KeywordRun, Fill(u"", u"sin", u"z"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CompileEvaluateLong, MinusRun, Fill(u"", u"-", u"z"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CompileEvaluateLong, RejectedNumbers, Fill(u"x", u"+x", u""))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CompileEvaluateLong, OneHugeNumber, Fill(u"", u"9", u""))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CompileEvaluateLong, RandomMix, RandomTokens(7))->Unit(benchmark::kMillisecond);

}  // namespace
