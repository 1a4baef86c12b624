// The software extended type's cost per operation, and per step of z^2+c as
// the workbench computes it (squares, difference, product, sums, each rounded
// to double where stored). Built whatever type the build computes with.
#include <benchmark/benchmark.h>

#include <bit>
#include <cstdint>

#include "runtime/SoftExt.h"

namespace {

using orbitula::SoftExt;

template <class Op>
void RunBinary(benchmark::State& state, Op op)
{
    SoftExt a = SoftExt(1.0000001), b = SoftExt(0.9999999);
    for (auto _ : state) {
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(b);
        SoftExt r = op(a, b);
        benchmark::DoNotOptimize(r);
    }
}

void BM_SoftAdd(benchmark::State& state) { RunBinary(state, [](SoftExt a, SoftExt b) { return a + b; }); }
void BM_SoftSub(benchmark::State& state) { RunBinary(state, [](SoftExt a, SoftExt b) { return a - b; }); }
void BM_SoftMul(benchmark::State& state) { RunBinary(state, [](SoftExt a, SoftExt b) { return a * b; }); }
void BM_SoftDiv(benchmark::State& state) { RunBinary(state, [](SoftExt a, SoftExt b) { return a / b; }); }
void BM_SoftSqrt(benchmark::State& state) { RunBinary(state, [](SoftExt a, SoftExt) { return SoftExt::SquareRoot(a); }); }
BENCHMARK(BM_SoftAdd);
BENCHMARK(BM_SoftSub);
BENCHMARK(BM_SoftMul);
BENCHMARK(BM_SoftDiv);
BENCHMARK(BM_SoftSqrt);

void BM_SoftToDouble(benchmark::State& state)
{
    SoftExt a = SoftExt(1.0000001) / SoftExt(3);
    for (auto _ : state) {
        benchmark::DoNotOptimize(a);
        double d = static_cast<double>(a);
        benchmark::DoNotOptimize(d);
    }
}
BENCHMARK(BM_SoftToDouble);

// One step z <- z^2 + c near the boundary of the Mandelbrot set, in the
// workbench's order: re = x*x - y*y, im = 2x*y, each stored, then + c, stored.
void BM_SoftStepSquarePlusC(benchmark::State& state)
{
    double x = 0.0, y = 0.0;
    const double cRe = -0.7453, cIm = 0.1127;
    for (auto _ : state) {
        const SoftExt sx = x, sy = y;
        const double re = static_cast<double>(sx * sx - sy * sy);
        const double im = static_cast<double>(SoftExt(2) * sx * sy);
        x = static_cast<double>(SoftExt(re) + SoftExt(cRe));
        y = static_cast<double>(SoftExt(im) + SoftExt(cIm));
        if (x * x + y * y > 4) x = y = 0;
        benchmark::DoNotOptimize(x);
    }
}
BENCHMARK(BM_SoftStepSquarePlusC);

}  // namespace
