// What opening a session adds for the lists' cycle, over a million members:
// the watch rebuilt from the file's record of the search, and the search's
// start worked out from the members where an older file has no record.
#include <benchmark/benchmark.h>

#include <string>

#include "runtime/NumText.h"
#include "workbench/ChainOfMembers.h"
#include "workbench/Workbench.h"

namespace {

using namespace orbitula;

// The lists of 1000 automatic generations: 10^6 transfers, 1000 per pass.
const TWorkbench& Million(std::u16string_view cRe, std::u16string_view cIm)
{
    SetDecimalSeparator(u',');
    auto* wb = new TWorkbench(400);
    wb->OnNotice = [](const std::u16string&) {};
    wb->Start();
    wb->EditField(TField::Edit3, std::u16string(cRe));
    wb->EditField(TField::Edit4, std::u16string(cIm));
    for (int i = 0; i < 1000; ++i) wb->AutoGenerate();
    return *wb;
}

// A 2-cycle from z183: the rest of the million repeat it.
const TWorkbench& Repeating()
{
    static const TWorkbench& wb = Million(u"-0,5", u"0,3");
    return wb;
}

// A Siegel disc's orbit: no member repeats, so every one goes into the table.
const TWorkbench& NeverRepeating()
{
    static const TWorkbench& wb = Million(u"-0,390540870218399", u"-0,586787907346969");
    return wb;
}

void Resume(benchmark::State& state, const TWorkbench& wb)
{
    const TCycleChain chain = *wb.CycleChain();
    for (auto _ : state) {
        TCycleWatch watch;
        watch.Resume(wb.View().Lists, chain, wb.View().Edit7);
        benchmark::DoNotOptimize(watch.Cycle(wb.View().Lists));
    }
    state.counters["members"] = static_cast<double>(wb.View().Lists.Size());
    state.counters["repeats"] = wb.Cycle() ? 1 : 0;
}

void BM_CycleResumeRepeating(benchmark::State& state) { Resume(state, Repeating()); }
BENCHMARK(BM_CycleResumeRepeating)->Unit(benchmark::kMillisecond);

void BM_CycleResumeNeverRepeating(benchmark::State& state) { Resume(state, NeverRepeating()); }
BENCHMARK(BM_CycleResumeNeverRepeating)->Unit(benchmark::kMillisecond);

// Each member checked against the one before: up to the repeat by an
// evaluation, after it as the member a period earlier; without a repeat a
// million evaluations.
void ChainOfMembers(benchmark::State& state, const TWorkbench& wb)
{
    const TViewFields& v = wb.View();
    for (auto _ : state) benchmark::DoNotOptimize(ChainOfMembers(v.Lists, v.Edit7, v.Edit3, v.Edit4));
    state.counters["repeats"] = wb.Cycle() ? 1 : 0;
}

void BM_CycleChainOfMembersRepeating(benchmark::State& state) { ChainOfMembers(state, Repeating()); }
BENCHMARK(BM_CycleChainOfMembersRepeating)->Unit(benchmark::kMillisecond);

void BM_CycleChainOfMembersNeverRepeating(benchmark::State& state) { ChainOfMembers(state, NeverRepeating()); }
BENCHMARK(BM_CycleChainOfMembersNeverRepeating)->Unit(benchmark::kMillisecond);

}  // namespace
