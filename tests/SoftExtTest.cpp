// The software extended type against the x87, operation by operation: equal
// bits and equal faults on edge operands and on random ones.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/ExtHexText.h"
#include "runtime/SoftExt.h"
#include "tests/SoftExtCheck.h"

namespace orbitula::test {
namespace {

// Boundary operands: zeros, subnormals, the smallest normals, values around 1, 2^63 and 2^64, the
// largest finite values and infinity, plus neighbours that differ only in their last significand
// bits so that rounding ties and carries get exercised.
std::vector<long double> EdgeOperands()
{
    const long double base[] = {
        0.0L, LDBL_TRUE_MIN, 3 * LDBL_TRUE_MIN, 0x1p-16400L, 0x1.fffffffffffffffep-16383L, LDBL_MIN,
        0x1.0000000000000002p-16382L, 0x1p-16382L * 1.5L, 0x1p-8191L, 0x1p-8192L, 0x1p-64L, 0x1p-63L,
        0x1.8p-64L, 0.1L, 0.5L, 1.0L, 0x1.0000000000000002p0L, 0x1.fffffffffffffffep-1L, 0x1.fffffffffffffffep0L,
        1.5L, 2.0L, 3.0L, 10.0L, 1e17L + 0.25L, 0x1p63L, 0x1.fffffffffffffffep63L, 0x1p64L,
        0x1.fffffffffffff8p1023L, 0x1.fffffffffffff7fep1023L, 0x1.fffffffffffffp1023L, 0x1p-1074L,
        0x1p-1075L, 0x1.0000000000000002p-1075L, 0x1p-1022L, 1.0L + 0x1p-53L, 1.0L + 0x3p-53L,
        0x1.000001p0L, 0x1.0000018p0L, 0x1p-149L, 0x1p-150L, 0x1.fffffep127L, 0x1.ffffffp127L,
        0x1p8191L, 0x1p16000L, 0x1p16383L, LDBL_MAX, 0x1.fffffffffffffffcp16383L,
        0xc.90fdaa22168c235p-2L, 1e300L, 1e-300L, 9.2233720368547758075e18L,
        static_cast<long double>(INFINITY)};
    std::vector<long double> all;
    // Each base value is added together with its negation, so 0.0 also yields -0.0. The 52 base
    // values give 104 operands.
    for (const long double x : base) {
        all.push_back(x);
        all.push_back(-x);
    }
    return all;
}

// Finite values and infinities in the extended format's own encoding, half
// of them in a narrow band of exponents so that sums cancel and round.
long double RandomOperand(std::mt19937_64& random)
{
    // bits becomes the significand. From pick, the two low bits choose the exponent band, bit 2
    // gives the sign and bits 8 and up give the exponent.
    const std::uint64_t bits = random();
    const std::uint64_t pick = random();
    int exponent;
    switch (pick % 4) {
    // Any 15-bit exponent, all bands with equal weight.
    case 0: exponent = static_cast<int>(pick >> 8) & 0x7FFF; break;
    // For example, (pick >> 8) % 130 in 0..129 minus 65 gives exponents from 16318 to 16447,
    // within 65 binades of the bias.
    case 1: exponent = 16383 + static_cast<int>((pick >> 8) % 130) - 65; break;
    case 2: exponent = static_cast<int>((pick >> 8) % 140); break;             // subnormals and the smallest
    default: exponent = 0x7FFE - static_cast<int>((pick >> 8) % 70); break;  // the largest
    }
    // Only case 0 can reach the all-ones exponent. It is folded onto the largest finite exponent.
    if (exponent == 0x7FFF) exponent = 0x7FFE;
    return FromX87Parts((pick >> 2) & 1, static_cast<std::uint16_t>(exponent), bits);
}

TEST(SoftExt, EdgeOperandsGiveTheX87Bits)
{
    // Every ordered pair is checked, including a with itself: 104 × 104 = 10,816 binary checks.
    const std::vector<long double> operands = EdgeOperands();
    // Mismatches are collected as text, so a single failure shows all of them, and an empty report
    // means every bit and fault agreed.
    std::ostringstream report;
    for (const long double a : operands) {
        CheckUnary(a, report);
        for (const long double b : operands) CheckBinary(a, b, report);
    }
    EXPECT_EQ(report.str(), "");
}

TEST(SoftExt, RandomOperandsGiveTheX87Bits)
{
    // A fixed seed makes a failing operand pair reproducible.
    std::mt19937_64 random(20261217);
    std::ostringstream report;
    // The loop stops early once the report holds about 4000 characters, so a broken operation
    // doesn't flood the output.
    for (int i = 0; i < 300000 && report.tellp() < 4000; ++i) {
        const long double a = RandomOperand(random);
        long double b = RandomOperand(random);
        if (i % 3 == 0) {
            // Close to a: the cancellations and ties of sums and quotients.
            std::uint64_t step = random() % 4096;
            // b keeps a's exponent, takes a significand up to 4095 units above a's, and gets a
            // random sign, so both a + b and a - b meet near-cancellation.
            b = FromX87Parts(random() & 1, X87PartsOf(a).Exponent, X87PartsOf(a).Significand + step);
        }
        CheckUnary(a, report);
        CheckBinary(a, b, report);
    }
    EXPECT_EQ(report.str(), "");
}

TEST(SoftExt, ConversionsFromDoubleAndIntegers)
{
    std::mt19937_64 random(7);
    const double edges[] = {0.0, -0.0, 0x1p-1074, 0x1.8p-1073, 0x1p-1022, 0x1.fffffffffffffp-1023, DBL_MAX, 1.0,
                            0.1, INFINITY, -INFINITY};
    std::ostringstream report;
    for (const double d : edges) CheckFromDouble(d, report);
    for (int i = 0; i < 100000; ++i) {
        double d;
        // Random bit patterns cover every double exponent, including subnormals and infinities.
        // NaNs are skipped below.
        const std::uint64_t bits = random();
        std::memcpy(&d, &bits, 8);
        if (!std::isnan(d)) CheckFromDouble(d, report);
        // An arithmetic shift by 0 to 63 spreads magnitudes from full 64-bit values down to 0 or
        // -1.
        CheckFromInteger(static_cast<std::int64_t>(random()) >> (random() % 64), report);
    }
    // Random values rarely hit the two extremes, so they are checked explicitly.
    CheckFromInteger(INT64_MIN, report);
    CheckFromInteger(INT64_MAX, report);
    EXPECT_EQ(report.str(), "");
    // 2^64 - 1 fits the 64-bit significand exactly, so both conversions must give identical parts.
    EXPECT_TRUE(X87PartsOf(static_cast<long double>(UINT64_MAX)) == SoftParts(SoftExt(UINT64_MAX)));
}

TEST(SoftExt, LongDoubleLiteralsAreExact)
{
    // Literals reach the software type through this constructor.
    std::mt19937_64 random(11);
    for (int i = 0; i < 20000; ++i) {
        const long double x = RandomOperand(random);
        EXPECT_TRUE(X87PartsOf(x) == SoftParts(SoftExt(x))) << Hex(X87PartsOf(x));
        // The way back to long double must also reproduce the same parts.
        EXPECT_TRUE(X87PartsOf(static_cast<long double>(SoftExt(x))) == X87PartsOf(x)) << Hex(X87PartsOf(x));
    }
}

TEST(SoftExt, HexTextIsTheCLibrarys)
{
    std::mt19937_64 random(5);
    std::vector<long double> values = EdgeOperands();
    for (int i = 0; i < 20000; ++i) values.push_back(RandomOperand(random));
    for (const long double x : values) {
        // Only finite values are compared with the C library's %La text.
        if (std::isinf(x)) continue;
        char buf[64];
        std::snprintf(buf, sizeof buf, "%La", x);
        EXPECT_EQ(ExtHexText(AsExt(x)), buf);
    }
}

}  // namespace
}  // namespace orbitula::test
