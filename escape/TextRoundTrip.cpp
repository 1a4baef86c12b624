#include "escape/TextRoundTrip.h"

#include <array>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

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
        for (int b = -1022; b <= 1023; ++b) m_decadeOf[static_cast<std::size_t>(b + 1022)] = DecimalExponent(std::ldexp(1.0L, b));
        for (int k = 0; k < 32; ++k) {
            const Ext p = kPow10Small[k];
            std::uint16_t signExponent;
            std::memcpy(&m_power[k].Significand, &p, 8);
            std::memcpy(&signExponent, reinterpret_cast<const unsigned char*>(&p) + 8, 2);
            m_power[k].Exponent = (signExponent & 0x7FFF) - 16383 - 63;
        }
        unsigned __int128 power = 1;
        for (int j = 1; j < 28; ++j) {
            power *= 10;
            m_reciprocal[static_cast<std::size_t>(j)] = ReciprocalOf(power);
        }
    }

    /// ceil(2^Shift / 10^j) = Hi 2^64 + Lo, a 128-bit number, for j = 1 .. 27.
    struct TReciprocal {
        std::uint64_t Hi;
        std::uint64_t Lo;
        int Shift;
    };
    const TReciprocal& Reciprocal(int j) const { return m_reciprocal[static_cast<std::size_t>(j)]; }

    /// 10^k as FormatReal's scaling uses it: Significand x 2^Exponent.
    struct TPower {
        std::uint64_t Significand;
        int Exponent;
    };
    const TPower& Power(int k) const { return m_power[static_cast<std::size_t>(k)]; }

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

    // Long division of 2^Shift by d (below 2^91), bit by bit, Shift chosen so
    // that the quotient has 128 bits; rounded up.
    static TReciprocal ReciprocalOf(unsigned __int128 d)
    {
        int bits = 0;
        for (unsigned __int128 t = d; t > 1; t >>= 1) ++bits;  // floor(log2 d)
        const int shift = 127 + bits;
        unsigned __int128 quotient = 0, remainder = 0;
        for (int i = shift; i >= 0; --i) {
            remainder = remainder * 2 + (i == shift ? 1 : 0);
            quotient *= 2;
            if (remainder >= d) {
                remainder -= d;
                quotient += 1;
            }
        }
        if (remainder != 0) ++quotient;
        return {static_cast<std::uint64_t>(quotient >> 64), static_cast<std::uint64_t>(quotient), shift};
    }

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
    std::array<TPower, 32> m_power{};
    std::array<TReciprocal, 28> m_reciprocal{};
};

// Built when the program loads (a millisecond), so no step pays for a guard.
const DecadeTable kDecades;

const DecadeTable& Decades() { return kDecades; }

/// The integer nearest to the extended product a x 10^k (a a normal double,
/// the product below 2^63), ties to even: the product rounded to 64 bits as
/// the FPU rounds it, then to an integer as FormatReal rounds it, in integer
/// arithmetic on the exact 117-bit product.
std::uint64_t NearestIntegerOfScaled(double a, const DecadeTable::TPower& power)
{
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(a);
    const std::uint64_t m = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
    int exponent = static_cast<int>(bits >> 52) - 1075 + power.Exponent;  // product = m p 2^exponent
    const unsigned __int128 exact = static_cast<unsigned __int128>(m) * power.Significand;
    const auto high = static_cast<std::uint64_t>(exact >> 64);
    const int drop = 128 - std::countl_zero(high) - 64;  // 52 or 53: bits below the 64 kept
    std::uint64_t kept = static_cast<std::uint64_t>(exact >> drop);
    const unsigned __int128 rest = exact & ((static_cast<unsigned __int128>(1) << drop) - 1);
    const unsigned __int128 half = static_cast<unsigned __int128>(1) << (drop - 1);
    exponent += drop;
    // Half the digits round up, half down: no branch to mispredict.
    kept += static_cast<std::uint64_t>(rest > half) | (static_cast<std::uint64_t>(rest == half) & kept);
    if (kept == 0) {  // carried into a 65th bit
        kept = std::uint64_t{1} << 63;
        ++exponent;
    }
    // kept x 2^exponent with -63 < exponent < 0, as the product lies in [2^56, 2^63).
    const int shift = -exponent;
    std::uint64_t q = kept >> shift;
    const std::uint64_t low = kept & ((std::uint64_t{1} << shift) - 1);
    const std::uint64_t halfUnit = std::uint64_t{1} << (shift - 1);
    q += static_cast<std::uint64_t>(low > halfUnit) | (static_cast<std::uint64_t>(low == halfUnit) & q);
    return q;
}

/// d / 10^j (j = 1 .. 27, 10^14 <= d < 10^15) rounded to 64 bits as the FPU
/// divides, then to a double as it stores, in integer arithmetic: t below is
/// the exact quotient times 2^(Shift - 64), rounded down, or one more. False
/// where that uncertainty touches a rounding decision (the quotient is exact,
/// or within a unit of a tie); the FPU then decides.
bool ReadBack(std::uint64_t d, int j, double& out)
{
    const DecadeTable::TReciprocal& r = Decades().Reciprocal(j);
    const unsigned __int128 t =
        static_cast<unsigned __int128>(d) * r.Hi + ((static_cast<unsigned __int128>(d) * r.Lo) >> 64);
    const auto high = static_cast<std::uint64_t>(t >> 64);  // t has 110 to 114 bits
    const int drop = 64 - std::countl_zero(high);
    std::uint64_t kept = static_cast<std::uint64_t>(t >> drop);
    const unsigned __int128 rest = t & ((static_cast<unsigned __int128>(1) << drop) - 1);
    const unsigned __int128 half = static_cast<unsigned __int128>(1) << (drop - 1);
    // Rare, so predicted well; the rounding itself goes without branches.
    if (rest == 0 || rest + 1 == half || rest == half || rest == half + 1) return false;
    int exponent = drop + 64 - r.Shift;  // the quotient is kept x 2^exponent
    kept += static_cast<std::uint64_t>(rest > half);
    if (kept == 0) {  // carried into a 65th bit
        kept = std::uint64_t{1} << 63;
        ++exponent;
    }
    // The store: 64 bits to 53, ties to even.
    const std::uint64_t low = kept & 0x7FF;
    std::uint64_t m = kept >> 11;
    exponent += 11;
    m += static_cast<std::uint64_t>(low > 0x400) | (static_cast<std::uint64_t>(low == 0x400) & m);
    if (m == std::uint64_t{1} << 53) {
        m = std::uint64_t{1} << 52;
        ++exponent;
    }
    out = std::bit_cast<double>((static_cast<std::uint64_t>(exponent + 52 + 1023) << 52) |
                                (m & ((std::uint64_t{1} << 52) - 1)));
    return true;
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
        // product with an exact power, and the read-back one quotient by an
        // exact power. The quotient of the 15 digits with their trailing zeros
        // is the same correctly rounded quotient as that of the digits
        // without them, since both powers are exact; so no trimming is needed.
        int e = Decades().Of(a);
        if (e <= 14) {
            std::uint64_t digits18 = NearestIntegerOfScaled(a, Decades().Power(18 - e));
            if (digits18 < 1000000000000000000ull) {
                std::uint64_t digits15 = digits18 / 1000 + static_cast<std::uint64_t>(digits18 % 1000 >= 500);
                if (digits15 == 1000000000000000ull) {
                    digits15 = 100000000000000ull;
                    ++e;
                }
                double stored;
                if (e == 15) stored = static_cast<double>(digits15);  // a whole number, exact
                else if (!ReadBack(digits15, 15 - e, stored))
                    stored = static_cast<double>(static_cast<Ext>(digits15) / kPow10Small[15 - e]);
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
