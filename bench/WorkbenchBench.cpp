// The workbench commands at the speed a user can feel: one transfer, the
// automatic generation of a short escaping sequence, and the longest run the
// automatic generation allows.
#include <benchmark/benchmark.h>

#include <string>

#include "runtime/NumText.h"
#include "workbench/Workbench.h"

namespace {

using namespace orbitula;

// A started workbench with comma numbers and a silent notice.
struct Bench {
    explicit Bench(std::u16string_view cRe, std::u16string_view cIm)
    {
        SetDecimalSeparator(u',');
        wb.OnNotice = [](const std::u16string&) {};
        wb.Start();
        wb.EditField(TField::Edit3, std::u16string(cRe));
        wb.EditField(TField::Edit4, std::u16string(cIm));
    }
    TWorkbench wb{400};
};

// Compute, format, append both entries, set the banner, write z back. The
// result fields are refilled first, as a compute would; c = -1 keeps z
// cycling between 0 and -1, so every transfer does the same work.
void BM_TransferZ2PlusC(benchmark::State& state)
{
    Bench b(u"-1", u"0");
    std::size_t sinceClear = 0;
    for (auto _ : state) {
        b.wb.WriteField(TField::Edit5, u"0");
        b.wb.WriteField(TField::Edit6, u"0");
        b.wb.Transfer();
        if (++sinceClear == 4096) {
            state.PauseTiming();
            b.wb.EditField(TField::Edit7, u"z^2+c");  // empties the lists
            sinceClear = 0;
            state.ResumeTiming();
        }
    }
    benchmark::DoNotOptimize(b.wb.View().Lists.Size());
}
BENCHMARK(BM_TransferZ2PlusC);

// z = 0, c = 1: eight passes up to 4.4e22. The edit of Edit1 restarts the
// lists, so every run starts from the same state.
void BM_AutoGenerateZ0C1(benchmark::State& state)
{
    Bench b(u"1", u"0");
    for (auto _ : state) {
        b.wb.EditField(TField::Edit1, u"0");
        b.wb.EditField(TField::Edit1, u"0");  // the first only clears a flag left by the last run
        b.wb.AutoGenerate();
    }
    if (b.wb.View().Lists.Size() != 9) state.SkipWithError("expected z0 ... z8");
}
BENCHMARK(BM_AutoGenerateZ0C1)->Unit(benchmark::kMicrosecond);

// z = 0, c = 0 never escapes: the run ends at the pass limit.
void BM_AutoGenerateBounded(benchmark::State& state)
{
    Bench b(u"0", u"0");
    for (auto _ : state) {
        b.wb.EditField(TField::Edit1, u"0");
        b.wb.EditField(TField::Edit1, u"0");
        b.wb.AutoGenerate();
    }
    if (b.wb.View().Lists.Size() != 1 + static_cast<std::size_t>(TWorkbench::MaxAutoPasses))
        state.SkipWithError("expected the pass limit");
}
BENCHMARK(BM_AutoGenerateBounded)->Unit(benchmark::kMillisecond);

}  // namespace
