// The real functions, the C library's long double ones (the x87 paths used
// before) beside runtime/RealFunctions, on the same 256 arguments each.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <random>

#include "runtime/RealFunctions.h"

namespace {

using orbitula::Ext;

std::array<Ext, 256> Arguments(double lo, double hi)
{
    // The fixed seed 7 gives the same 256 arguments on every run and for both members of each
    // pair, so library and own versions see identical inputs.
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> uniform(lo, hi);
    std::array<Ext, 256> a{};
    // Drawn as double and widened to Ext, so the arguments carry no bits beyond a double's.
    for (Ext& x : a) x = uniform(random);
    return a;
}

template <typename F>
void Run(benchmark::State& state, double lo, double hi, F f)
{
    const auto args = Arguments(lo, hi);
    std::size_t i = 0;
    for (auto _ : state) {
        // i & 255 keeps the index within the 256 arguments as i grows without bound; for example,
        // i = 257 reads args[1].
        benchmark::DoNotOptimize(f(args[i++ & 255]));
    }
}

// Arguments as the formulas meet them: moderate exponents, angles of a few turns.
void BM_ExpLibrary(benchmark::State& s) { Run(s, -20, 20, [](Ext x) { return expl(x); }); }
void BM_ExpOwn(benchmark::State& s) { Run(s, -20, 20, [](Ext x) { return orbitula::real::Exp(x); }); }
void BM_LnLibrary(benchmark::State& s) { Run(s, 1e-3, 1e3, [](Ext x) { return logl(x); }); }
void BM_LnOwn(benchmark::State& s) { Run(s, 1e-3, 1e3, [](Ext x) { return orbitula::real::Ln(x); }); }
void BM_AtanLibrary(benchmark::State& s) { Run(s, -10, 10, [](Ext x) { return atanl(x); }); }
void BM_AtanOwn(benchmark::State& s) { Run(s, -10, 10, [](Ext x) { return orbitula::real::Atan(x); }); }
void BM_SinCosLibrary(benchmark::State& s)
{
    // Adding sine and cosine makes one value depend on both calls, so neither can be dropped.
    Run(s, -20, 20, [](Ext x) { return sinl(x) + cosl(x); });
}
void BM_SinCosOwn(benchmark::State& s)
{
    Run(s, -20, 20, [](Ext x) {
        Ext sn, cs;
        orbitula::real::SinCos(x, sn, cs);
        return sn + cs;
    });
}
void BM_SinCosLargeLibrary(benchmark::State& s)
{
    // Arguments from 1e15 to 1e18 lie very many turns from zero, so the angle reduction weighs far
    // more here than in the range above.
    Run(s, 1e15, 1e18, [](Ext x) { return sinl(x) + cosl(x); });
}
void BM_SinCosLargeOwn(benchmark::State& s)
{
    Run(s, 1e15, 1e18, [](Ext x) {
        Ext sn, cs;
        orbitula::real::SinCos(x, sn, cs);
        return sn + cs;
    });
}
// The real power's fractional path: 2^(p log2 m) with p = 0.37.
void BM_PowerLibrary(benchmark::State& s) { Run(s, 1e-3, 1e3, [](Ext m) { return exp2l(0.37L * log2l(m)); }); }
void BM_PowerOwn(benchmark::State& s)
{
    // Exp2 of p times Log2(m) is m to the power p; for m = 8, Log2 gives 3, 0.37 * 3 = 1.11, and
    // Exp2 gives about 2.16.
    Run(s, 1e-3, 1e3, [](Ext m) { return orbitula::real::Exp2(0.37L * orbitula::real::Log2(m)); });
}

BENCHMARK(BM_ExpLibrary);
BENCHMARK(BM_ExpOwn);
BENCHMARK(BM_LnLibrary);
BENCHMARK(BM_LnOwn);
BENCHMARK(BM_AtanLibrary);
BENCHMARK(BM_AtanOwn);
BENCHMARK(BM_SinCosLibrary);
BENCHMARK(BM_SinCosOwn);
BENCHMARK(BM_SinCosLargeLibrary);
BENCHMARK(BM_SinCosLargeOwn);
BENCHMARK(BM_PowerLibrary);
BENCHMARK(BM_PowerOwn);

}  // namespace
