// The computation path against the plain evaluation, for a formula as long as
// the formula field holds: both compile and evaluate; the path also records
// every step (values only, texts are made when a row is shown).
#include <benchmark/benchmark.h>

#include <string>

#include "parser/CQParser.h"
#include "tests/LongFormulas.h"
#include "workbench/ComputationPath.h"
#include "workbench/Workbench.h"

namespace {

using namespace orbitula;

const std::u16string& LongFormula()
{
    static const std::u16string text = test::Fill(u"z", u"*z+c-sin(z)/2", u"");
    return text;
}

void BM_LongFormulaUntraced(benchmark::State& state)
{
    TCQParser parser;
    parser.Z = {0.1, 0.2};
    parser.C = {0.2, 0.8};
    TComplex r{};
    for (auto _ : state) {
        if (!TryEvaluate(parser, LongFormula(), r)) state.SkipWithError("the formula failed");
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_LongFormulaUntraced)->Unit(benchmark::kMicrosecond);

void BM_LongFormulaTraced(benchmark::State& state)
{
    std::size_t steps = 0;
    for (auto _ : state) {
        const TComputationPath path = TracePath(LongFormula(), {0.1, 0.2}, {0.2, 0.8});
        if (path.End != TPathEnd::Result) state.SkipWithError("the formula failed");
        steps = path.Steps.size();
        benchmark::DoNotOptimize(path.Result);
    }
    state.counters["steps"] = static_cast<double>(steps);
}
BENCHMARK(BM_LongFormulaTraced)->Unit(benchmark::kMicrosecond);

}  // namespace
