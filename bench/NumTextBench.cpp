/*
 * Times the text conversions of runtime/NumText on the extended type Ext: parsing of two shapes of
 * text and formatting of fixed and varied values. Every benchmark sets the comma as decimal
 * separator before its loop, since the texts here write their decimals with a comma. Each
 * iteration reloads the input through DoNotOptimize, so the compiler cannot compute the call once
 * outside the loop.
 */
#include <benchmark/benchmark.h>

#include <array>
#include <string>

#include "runtime/NumText.h"

namespace {

using orbitula::Ext;

void BM_ParseReal17Digits(benchmark::State& state)
{
    orbitula::SetDecimalSeparator(u',');
    // Seventeen significant digits, so the digit loop runs over more digits than a double holds.
    const std::u16string text = u"1,2345678901234567";
    for (auto _ : state) {
        std::u16string_view view = text;
        benchmark::DoNotOptimize(view);
        benchmark::DoNotOptimize(orbitula::ParseReal(view));
    }
}
BENCHMARK(BM_ParseReal17Digits);

void BM_ParseRealExponent(benchmark::State& state)
{
    orbitula::SetDecimalSeparator(u',');
    // Blanks on both sides, a sign and an exponent, so the timing covers more than the digits.
    const std::u16string text = u"  -6,02214076E-23 ";
    for (auto _ : state) {
        std::u16string_view view = text;
        benchmark::DoNotOptimize(view);
        benchmark::DoNotOptimize(orbitula::ParseReal(view));
    }
}
BENCHMARK(BM_ParseRealExponent);

// Cycles through doubles of every layout so that no branch is always taken.
void BM_FormatRealDouble(benchmark::State& state)
{
    orbitula::SetDecimalSeparator(u',');
    const std::array<double, 8> values = {3.141592653589793, 0.30000000000000004, -1234.5, 1.967657742215285,
                                          6.02214076e23,     -1.5e-7,             2.0 / 3, 123456789012345678.0};
    std::size_t i = 0;
    for (auto _ : state) {
        // The index wraps with % 8 over the eight values, and each double widens to Ext on
        // assignment.
        Ext value = values[i++ % values.size()];
        benchmark::DoNotOptimize(value);
        benchmark::DoNotOptimize(orbitula::FormatReal(value));
    }
}
BENCHMARK(BM_FormatRealDouble);

void BM_FormatRealPi(benchmark::State& state)
{
    orbitula::SetDecimalSeparator(u',');
    for (auto _ : state) {
        // One value every time, unlike BM_FormatRealDouble, so branches stay predictable.
        Ext value = 3.141592653589793;
        benchmark::DoNotOptimize(value);
        benchmark::DoNotOptimize(orbitula::FormatReal(value));
    }
}
BENCHMARK(BM_FormatRealPi);

// The rare path: an extended value within rounding distance of a power of
// ten far from 1, decided by exact big-integer comparison.
void BM_FormatRealNearPowerOfTen(benchmark::State& state)
{
    orbitula::SetDecimalSeparator(u',');
    // Parsed once before the loop, so only FormatReal is timed.
    const Ext near = orbitula::ParseReal(u"1E-300");
    for (auto _ : state) {
        Ext value = near;
        benchmark::DoNotOptimize(value);
        benchmark::DoNotOptimize(orbitula::FormatReal(value));
    }
}
BENCHMARK(BM_FormatRealNearPowerOfTen);

}  // namespace
