#include "escape/TextRoundTrip.h"

#include <array>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <iterator>

#include "runtime/NumText.h"
#include "runtime/Pow10.h"

namespace orbitula {

namespace {

// The decimal exponent of a normal double, exactly, from two table look-ups:
// the binary exponent of a fixes its decade up to one, and the smallest
// double at or above the next power of ten settles it.
class DecadeTable {
public:
    DecadeTable()
    {
        for (int k = kLowestPower; k <= kHighestPower; ++k) m_threshold[Index(k)] = SmallestDoubleAtLeast(k);
        for (int b = -1022; b <= 1023; ++b) m_decadeOf[static_cast<std::size_t>(b + 1022)] = DecimalExponent(Ldexp(Ext(1), b));
    }

    /// e with 10^(e-1) <= a < 10^e, for a normal positive double a.
    int Of(double a) const
    {
        const int b = static_cast<int>(std::bit_cast<std::uint64_t>(a) >> 52) - 1023;
        const int e = m_decadeOf[static_cast<std::size_t>(b + 1022)];  // the decade of 2^b
        return a >= m_threshold[Index(e)] ? e + 1 : e;                 // 2^(b+1) is at most one decade up
    }

private:
    static constexpr int kLowestPower = -308;  // the decades of the normal doubles
    static constexpr int kHighestPower = 309;
    static std::size_t Index(int k) { return static_cast<std::size_t>(k - kLowestPower); }

    static double SmallestDoubleAtLeast(int k)
    {
        if (k > 308) return INFINITY;
        // A guess within a few units in the last place, made exact by
        // DecimalExponent, which compares with the exact power of ten.
        double t = static_cast<double>(std::pow(10.0L, k));
        while (DecimalExponent(t) <= k) t = std::nextafter(t, INFINITY);
        for (double below = std::nextafter(t, 0.0); below > 0 && DecimalExponent(below) > k;
             below = std::nextafter(t, 0.0)) {
            t = below;
        }
        return t;
    }

    std::array<double, kHighestPower - kLowestPower + 1> m_threshold{};
    std::array<short, 2046> m_decadeOf{};
};

// Built when the program loads (a millisecond), so no step pays for a guard.
const DecadeTable kDecades;

const DecadeTable& Decades() { return kDecades; }

// 10^0 .. 10^22, exact as doubles: the same operands as the extended table's,
// loaded in a fraction of the time an extended load takes.
constexpr double kExactPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                  1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

Ext PowerOfTen(int k)
{
    return k < static_cast<int>(std::size(kExactPow10)) ? kExactPow10[k] : kPow10Small[k];
}

/// The integer nearest to the extended product a x power (below 2^63), as
/// FormatReal rounds it, ties to even: the FPU's own conversion, in the same
/// rounding to nearest as the product itself.
std::uint64_t NearestIntegerOfProduct(double a, Ext power)
{
    const Ext product = static_cast<Ext>(a) * power;
#ifdef ORBITULA_SOFT_EXT
    return static_cast<std::uint64_t>(NearestInteger(product));
#else
    long long nearest;
    asm("fistpll %0" : "=m"(nearest) : "t"(product) : "st");
    return static_cast<std::uint64_t>(nearest);
#endif
}

}  // namespace

bool RoundTripThroughText(double x, double& out) noexcept
{
    // FormatReal writes 0.d x 10^e in one of three layouts; in each of them
    // ParseReal reads the digits d as one whole number N (a padding zero
    // before the separator only where no scaling follows) and scales N by
    // 10^(e - count). So the value read back is that scaling of d itself.
    if (x == 0) {
        out = 0.0;  // "0", for -0 too
        return true;
    }
    const double a = std::fabs(x);
    if (a >= 1e-13) {
        // The common decades, 1e-13 up to 1e14: FormatReal's scaling is one
        // product with a power from the table, and the read-back one quotient
        // by an exact power; the FPU does both as the texts' functions do. The
        // quotient of the 15 digits with their trailing zeros is the same
        // rounded quotient as that of the digits without them, since both
        // powers are exact; so no trimming is needed.
        int e = Decades().Of(a);
        if (e <= 14) {
            std::uint64_t digits18 = NearestIntegerOfProduct(a, PowerOfTen(18 - e));
            if (digits18 < 1000000000000000000ull) {
                std::uint64_t digits15 = digits18 / 1000 + static_cast<std::uint64_t>(digits18 % 1000 >= 500);
                if (digits15 == 1000000000000000ull) {
                    digits15 = 100000000000000ull;
                    ++e;
                }
                double stored;
                if (e == 15) stored = static_cast<double>(digits15);  // a whole number, exact
                else stored = static_cast<double>(static_cast<Ext>(digits15) / PowerOfTen(15 - e));
                out = std::bit_cast<double>(std::bit_cast<std::uint64_t>(stored) |
                                            (std::bit_cast<std::uint64_t>(x) & (std::uint64_t{1} << 63)));
                return true;
            }
        }
    }
    const TFifteenDigits digits = a >= DBL_MIN ? FifteenDigitsInDecade(a, Decades().Of(a)) : FifteenDigits(a);
    const int scale = digits.Exponent - digits.Count;
    const Ext magnitude = ScaleByPowerOfTen(static_cast<Ext>(digits.Digits), scale);
    const double stored = static_cast<double>(magnitude);
    if (std::isinf(stored)) return false;
    out = x < 0 ? -stored : stored;
    return true;
}

bool IsPlainSeparator(char16_t separator) noexcept
{
    const bool digit = separator >= u'0' && separator <= u'9';
    return !digit && separator != u'E' && separator != u'e' && separator != u'+' && separator != u'-' &&
           separator != u' ' && separator != u'\0';
}

}  // namespace orbitula
