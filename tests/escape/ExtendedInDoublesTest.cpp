// The extended roundings done in doubles against the extended type itself,
// with and without the fused multiply-add: sums put on and next to the
// midpoints between doubles, products and differences of products at random
// and with heavy cancellation, and the ends of the ranges. Where a function
// gives up, the caller's extended way is the answer, so only its own answers
// are checked, and that it does answer nearly always.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <random>

#include "../Support.h"
#include "escape/ExtendedInDoubles.h"
#include "runtime/Arith.h"

namespace orbitula {
namespace {

using test::Bits;
using namespace in_doubles;

// The stored extended result, or infinity where the store raises.
template <class F>
double Reference(F f)
{
    try {
        return Store(f());
    } catch (const ArithmeticError&) {
        return INFINITY;
    }
}

struct Tally {
    long answered = 0;
    long asked = 0;
};

template <bool kWithFma>
void CheckSum(double a, double b, Tally& tally)
{
    double r = 0;
    ++tally.asked;
    if (!StoredSum(a, b, r)) return;
    ++tally.answered;
    ASSERT_EQ(Bits(r), Bits(Reference([&] { return static_cast<Ext>(a) + b; }))) << std::hexfloat << a << " + " << b;
}

template <bool kWithFma>
void CheckProducts(double a, double b, double c, double d, Tally& tally)
{
    double r = 0;
    tally.asked += 2;
    if (StoredProduct<kWithFma>(a, b, r)) {
        ++tally.answered;
        ASSERT_EQ(Bits(r), Bits(Reference([&] { return static_cast<Ext>(a) * b; })))
            << kWithFma << std::hexfloat << ' ' << a << " * " << b;
    }
    if (StoredDifferenceOfProducts<kWithFma>(a, b, c, d, r)) {
        ++tally.answered;
        ASSERT_EQ(Bits(r), Bits(Reference([&] { return static_cast<Ext>(a) * b - static_cast<Ext>(c) * d; })))
            << kWithFma << std::hexfloat << ' ' << a << " * " << b << " - " << c << " * " << d;
    }
}

template <bool kWithFma>
void RunAll()
{
    std::mt19937_64 random(kWithFma ? 1 : 2);
    std::uniform_real_distribution<double> unit(-2.5, 2.5);
    std::uniform_int_distribution<int> scale(-60, 60);
    Tally sums, products;

    // Sums whose extended rounding lands on, or just misses, the midpoint
    // between two doubles: b is half a place of a, nudged by a few extended
    // places either way.
    for (int i = 0; i < 20000; ++i) {
        const double a = std::ldexp(unit(random), scale(random));
        const double half = std::ldexp(std::fabs(a), -53);
        for (double nudge : {0.0, 0x1p-12, -0x1p-12, 0x1p-11, -0x1p-11, 0x1p-10, -0x1p-10, 0x1p-30}) {
            CheckSum<kWithFma>(a, half * (1 + nudge), sums);
            CheckSum<kWithFma>(a, -half * (1 + nudge), sums);
        }
        CheckSum<kWithFma>(a, unit(random), sums);
        CheckSum<kWithFma>(a, std::ldexp(unit(random), scale(random)), sums);
        if (::testing::Test::HasFailure()) return;
    }
    // Products at random, and differences of nearly equal products.
    for (int i = 0; i < 200000; ++i) {
        const double a = std::ldexp(unit(random), scale(random) / 4);
        const double b = std::ldexp(unit(random), scale(random) / 4);
        CheckProducts<kWithFma>(a, b, unit(random), unit(random), products);
        CheckProducts<kWithFma>(a, a, b, b, products);
        CheckProducts<kWithFma>(a, b, std::nextafter(a, 0.0), b, products);
        CheckProducts<kWithFma>(a, b, a * (1 + 0x1p-40), b, products);
        if (::testing::Test::HasFailure()) return;
    }
    // The ends of the ranges: overflow, ties at the largest double, tiny
    // and zero operands.
    const double edges[] = {DBL_MAX, -DBL_MAX, std::nextafter(DBL_MAX, 0.0), 0x1p1023, 0x1p-1022, 0x1p-1074,
                            0x1p-537, 0x1p-470, 0x1p520, 0.0, -0.0, 1.0, -1.0};
    for (double a : edges) {
        for (double b : edges) {
            CheckSum<kWithFma>(a, b, sums);
            CheckSum<kWithFma>(a, std::ldexp(b, -53), sums);
            CheckProducts<kWithFma>(a, b, b, a, products);
            CheckProducts<kWithFma>(a, 0.5, b, 2.0, products);
        }
    }
    EXPECT_GT(sums.answered, sums.asked * 9 / 10);
    EXPECT_GT(products.answered, products.asked * 9 / 10);
}

TEST(ExtendedInDoubles, AgreeWithTheExtendedTypeWithTheFusedMultiplyAdd) { RunAll<true>(); }

TEST(ExtendedInDoubles, AgreeWithTheExtendedTypeWithDekkersSplitting) { RunAll<false>(); }

}  // namespace
}  // namespace orbitula
