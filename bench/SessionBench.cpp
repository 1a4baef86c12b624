// Saving and opening a session of a million members (the lists of 1000
// automatic generations), as text in memory, without the disk.
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

#include "runtime/NumText.h"
#include "session/Session.h"

namespace orbitula {
namespace {

const TWorkbench& Million()
{
    static TWorkbench* wb = [] {
        SetDecimalSeparator(u',');
        auto* w = new TWorkbench(400);
        w->Start();
        w->EditField(TField::Edit3, u"-0,5");  // inside the cardioid: the orbit never leaves
        w->EditField(TField::Edit4, u"0,3");
        for (int i = 0; i < 1000; ++i) w->AutoGenerate();
        return w;
    }();
    return *wb;
}

const std::string& MillionText()
{
    static const std::string text = [] {
        std::ostringstream out;
        WriteSession(out, Million());
        return out.str();
    }();
    return text;
}

void BM_SessionSaveMillion(benchmark::State& state)
{
    const TWorkbench& wb = Million();
    for (auto _ : state) {
        std::ostringstream out;
        WriteSession(out, wb);
        benchmark::DoNotOptimize(out.tellp());
    }
    state.counters["members"] = static_cast<double>(wb.View().Lists.Size());
}
BENCHMARK(BM_SessionSaveMillion)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_SessionOpenMillion(benchmark::State& state)
{
    const std::string& text = MillionText();
    for (auto _ : state) {
        TSession session = ReadSession(text);
        benchmark::DoNotOptimize(session.State.View.Lists.Size());
    }
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_SessionOpenMillion)->Unit(benchmark::kMillisecond)->Iterations(2);

// The recovery copy's one cost on the window's thread: the copy of the lists.
void BM_SessionCopyMillion(benchmark::State& state)
{
    const TWorkbench& wb = Million();
    for (auto _ : state) {
        TSession copy = SessionOf(wb);
        benchmark::DoNotOptimize(copy.State.View.Lists.Size());
    }
}
BENCHMARK(BM_SessionCopyMillion)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace orbitula
