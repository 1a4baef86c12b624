// The fused round trip against the composition it replaces, on the values
// where FormatReal's choices are closest: layout boundaries, 15-digit ties,
// the ends of the double range, and random bit patterns.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <bit>
#include <random>

#include "../Support.h"
#include "escape/TextRoundTrip.h"
#include "runtime/ExtParts.h"
#include "runtime/NumText.h"

namespace orbitula {
namespace {

using test::Bits;
using test::SeparatorScope;

// What the workbench does: the text written, then read and stored.
bool Composition(double x, double& out)
{
    try {
        out = Store(ParseReal(FormatReal(x)));
        return true;
    } catch (const ArithmeticError&) {
        return false;
    }
}

void ExpectSame(double x)
{
    if (!std::isfinite(x)) return;
    double fused = 12345, composed = 12345;
    const bool fusedOk = RoundTripThroughText(x, fused);
    const bool composedOk = Composition(x, composed);
    ASSERT_EQ(fusedOk, composedOk) << std::hexfloat << x;
    if (composedOk) {
        EXPECT_EQ(Bits(fused), Bits(composed)) << std::hexfloat << x;
    }
    // Both parts of a member at once, beside an everyday part and alone.
    if (std::fabs(x) < 1e308) {
        double re = 0, im = 0;
        RoundTripBothThroughText(x, 0.3, re, im);
        EXPECT_EQ(Bits(re), Bits(composed)) << std::hexfloat << x;
        RoundTripBothThroughText(-1.25, x, re, im);
        EXPECT_EQ(Bits(im), Bits(composed)) << std::hexfloat << x;
    }
}

TEST(TextRoundTrip, AgreesWithWritingAndReading)
{
    const double special[] = {
        0.0, -0.0, 1.0, -1.0, 0.1, 0.30000000000000004, 2.0 / 3, 1e15, 999999999999999.9, 999999999999999.0,
        1e-4, 9.999999999999999e-5, 1e-5, 1e21, 123456789012345678.0, 1.967657742215285, 4.4e22,
        std::numeric_limits<double>::denorm_min(), DBL_MIN, std::nextafter(DBL_MIN, 0.0),
        DBL_MAX, -DBL_MAX, std::nextafter(DBL_MAX, 0.0), 1.797693134862315e308, 1.7976931348623e308,
    };
    for (char16_t separator : {u',', u'.', u'\u066B'}) {
        SeparatorScope scope(separator);
        for (double x : special) ExpectSame(x);
        // Around every power of ten, where the layout and the digit count change.
        for (int e = -330; e <= 310; ++e) {
            const double p = std::pow(10.0, e);
            for (double x : {p, std::nextafter(p, 0.0), std::nextafter(p, INFINITY), p * (1 - 5e-16), -p}) ExpectSame(x);
        }
    }
    SeparatorScope comma(u',');
    std::mt19937_64 random(20261217);
    for (int i = 0; i < 200000; ++i) {
        const double x = std::bit_cast<double>(random());
        ExpectSame(x);
    }
    // Values of a typical orbit: modest magnitudes with all 17 digits in use;
    // then every decade the short way through the digits covers, and values
    // with few digits, whose quotients come out exact or on a tie.
    std::uniform_real_distribution<double> orbit(-2.5, 2.5), exponent(-14, 16);
    for (int i = 0; i < 200000; ++i) ExpectSame(orbit(random));
    for (int i = 0; i < 200000; ++i) ExpectSame(std::pow(10.0, exponent(random)));
    std::uniform_int_distribution<int> digits(1, 99999), scale(-16, 16);
    for (int i = 0; i < 100000; ++i) ExpectSame(digits(random) * std::pow(2.0, scale(random)));
}

// Where the way through doubles must give up or settle a tie: values whose
// 15 digits end in a half that only the 18 digits decide, and 15 digits whose
// extended quotient by their power of ten lies on a midpoint between doubles.
TEST(TextRoundTrip, HalvesAndMidpointsOfTheWayThroughDoubles)
{
    SeparatorScope comma(u',');
    std::mt19937_64 random(20261217);
    std::uniform_int_distribution<std::uint64_t> fifteen(100000000000000ull, 999999999999999ull);
    std::uniform_int_distribution<int> decade(-9, 15);
    int ties = 0;
    for (int i = 0; i < 100000; ++i) {
        const std::uint64_t d = fifteen(random);
        const int e = decade(random);
        const Ext power = ScaleByPowerOfTen(1, 15 - e);
        const double half = Store((static_cast<Ext>(d) + 0.5L) / power);
        for (double x : {half, std::nextafter(half, 0.0), std::nextafter(half, INFINITY)}) ExpectSame(x);
        const Ext quotient = static_cast<Ext>(d) / power;
        ties += (PartsOf(quotient).Significand & 0x7FF) == 0x400;
        ExpectSame(Store(quotient));
        if (HasFailure()) return;
    }
    EXPECT_GT(ties, 10);  // the fixture reaches the ties it is meant for
}

TEST(TextRoundTrip, ReadBackBeyondTheDoubleRangeIsReported)
{
    // "1,79769313486232E308" lies above the largest double: the store overflows.
    double out = 7;
    EXPECT_FALSE(RoundTripThroughText(DBL_MAX, out));
    EXPECT_FALSE(RoundTripThroughText(-DBL_MAX, out));
    EXPECT_EQ(out, 7);
    EXPECT_TRUE(RoundTripThroughText(1.7976931348623e308, out));
}

TEST(TextRoundTrip, PlainSeparators)
{
    for (char16_t s : {u',', u'.', u'\u066B', u'x'}) EXPECT_TRUE(IsPlainSeparator(s));
    for (char16_t s : {u'0', u'9', u'E', u'e', u'+', u'-', u' ', u'\0'}) EXPECT_FALSE(IsPlainSeparator(s));
}

}  // namespace
}  // namespace orbitula
