#include "escape/TextRoundTrip.h"

#include <array>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <iterator>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "escape/ExtendedInDoubles.h"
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

    /// The decade of 2^b; a double of that binade lies in it or, from
    /// Threshold of it on, in the next.
    int OfPowerOfTwo(int b) const { return m_decadeOf[static_cast<std::size_t>(b + 1022)]; }
    /// The smallest double at or above 10^e.
    double Threshold(int e) const { return m_threshold[Index(e)]; }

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

// The decades 1e-8 up to 1e14 the short way, in doubles alone: both
// scalings there use one power of ten that is an exact double, so a product
// and a quotient taken apart exactly into two doubles show how the extended
// format rounds them. This saves the FPU's slow loads and stores, and it is
// the only fast way where the extended type is software.

/// For the binary exponents of those decades: where the decade changes, and
/// 10^(15 - e) for the decade e below and at or above that point.
class ShortWayTable {
public:
    struct TEntry {
        double Threshold;
        double PowerBelow;
        double PowerAbove;
    };
    static constexpr int kLowest = -26;  // 2^-26 lies above 1e-8
    static constexpr int kHighest = 45;  // 2^46 lies below 1e14

    ShortWayTable()
    {
        for (int b = kLowest; b <= kHighest; ++b) {
            const int e = Decades().OfPowerOfTwo(b);
            m_entries[static_cast<std::size_t>(b - kLowest)] = {Decades().Threshold(e), kExactPow10[15 - e],
                                                                kExactPow10[14 - e]};
        }
    }

    /// The entry for a positive normal double, or null outside those decades.
    const TEntry* Find(double a) const
    {
        const int b = static_cast<int>(std::bit_cast<std::uint64_t>(a) >> 52) - 1023;
        if (static_cast<unsigned>(b - kLowest) > static_cast<unsigned>(kHighest - kLowest)) return nullptr;
        return &m_entries[static_cast<std::size_t>(b - kLowest)];
    }

private:
    std::array<TEntry, kHighest - kLowest + 1> m_entries{};
};

const ShortWayTable kShortWay;

using in_doubles::ExactProduct;
using in_doubles::HalfPlace;
using in_doubles::RoundToEven;

/// The read-back value of a positive a in the short way's decades, or false
/// where only the 18 digits settle FormatReal's rounding to 15.
template <bool kWithFma>
ORBITULA_ALWAYS_INLINE bool ShortWay(double a, double& magnitude)
{
    const ShortWayTable::TEntry* entry = kShortWay.Find(a);
    if (!entry) return false;
    const double power = a >= entry->Threshold ? entry->PowerAbove : entry->PowerBelow;  // 10^(15 - e)
    // FormatReal rounds a x 10^(18 - e) to a whole number and that half up
    // to 15 digits: the 15 digits are a x 10^(15 - e) rounded half up unless
    // that lies within about a thousandth of a half, where the first
    // rounding may decide.
    double hi, lo;
    ExactProduct<kWithFma>(a, power, hi, lo);  // below 10^15, so hi's places reach 2^-3
    const double whole = RoundToEven(hi);
    const double fraction = (hi - whole) + lo;  // hi - whole is exact
    if (std::fabs(std::fabs(fraction) - 0.5) < 0x1p-9) return false;
    const int carry = static_cast<int>(fraction > 0.5) - static_cast<int>(fraction < -0.5);
    const double digits = whole + carry;
    // ParseReal divides the digits by the same power in extended precision,
    // and the store rounds that to a double: the quotient rounded once,
    // unless the extended quotient lies on a midpoint between two doubles,
    // where the tie goes to the even one. (15 digits with a carry, 10^15,
    // give the same quotient as the 10^14 FormatReal writes.)
    const double q = digits / power;
    double qHi, qLo;
    ExactProduct<kWithFma>(q, power, qHi, qLo);
    const double remainder = (digits - qHi) - qLo;  // exact: at most half a last place of q, times power
    const std::uint64_t qBits = std::bit_cast<std::uint64_t>(q);
    const double halfPlace = power * HalfPlace(q);
    // The extended quotient rounds onto the midpoint within 2^-11 of half a
    // place (the subtraction is exact wherever the comparison is close).
    const bool onMidpoint = halfPlace - std::fabs(remainder) <= halfPlace * 0x1p-11;
    magnitude = q;
    if (onMidpoint & ((qBits & 1) != 0)) magnitude = std::bit_cast<double>(remainder > 0 ? qBits + 1 : qBits - 1);
    return true;
}

template <bool kWithFma>
ORBITULA_ALWAYS_INLINE bool RoundTrip(double x, double& out)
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
    double shortWay;
    if (ShortWay<kWithFma>(a, shortWay)) {
        out = std::copysign(shortWay, x);
        return true;
    }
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

}  // namespace

#if defined(__x86_64__)
namespace {

__attribute__((target("fma"))) bool RoundTripWithFma(double x, double& out) { return RoundTrip<true>(x, out); }

// Both parts of a member the short way at once, in the two halves of a
// vector register: the same operations as ShortWay, half the instructions.
// Anything out of the ordinary (a part outside the decades, near a half in
// the 18 digits or near a midpoint in the quotient) goes the single way.
__attribute__((target("fma"))) void RoundTripBothWithFma(double re, double im, double& outRe, double& outIm)
{
    const ShortWayTable::TEntry* forRe = kShortWay.Find(std::fabs(re));
    const ShortWayTable::TEntry* forIm = kShortWay.Find(std::fabs(im));
    if (forRe && forIm) {
        const __m128d sign = _mm_set1_pd(-0.0);
        const __m128d x = _mm_set_pd(im, re);
        const __m128d a = _mm_andnot_pd(sign, x);
        const __m128d threshold = _mm_set_pd(forIm->Threshold, forRe->Threshold);
        const __m128d power = _mm_blendv_pd(_mm_set_pd(forIm->PowerBelow, forRe->PowerBelow),
                                            _mm_set_pd(forIm->PowerAbove, forRe->PowerAbove),
                                            _mm_cmpge_pd(a, threshold));
        const __m128d hi = _mm_mul_pd(a, power);
        const __m128d lo = _mm_fmsub_pd(a, power, hi);
        const __m128d shifter = _mm_set1_pd(0x1.8p52);
        const __m128d whole = _mm_sub_pd(_mm_add_pd(hi, shifter), shifter);
        const __m128d fraction = _mm_add_pd(_mm_sub_pd(hi, whole), lo);
        const __m128d half = _mm_set1_pd(0.5);
        const __m128d nearHalf = _mm_cmplt_pd(_mm_andnot_pd(sign, _mm_sub_pd(_mm_andnot_pd(sign, fraction), half)),
                                              _mm_set1_pd(0x1p-9));
        const __m128d one = _mm_set1_pd(1.0);
        const __m128d carry = _mm_sub_pd(_mm_and_pd(_mm_cmpgt_pd(fraction, half), one),
                                         _mm_and_pd(_mm_cmplt_pd(fraction, _mm_set1_pd(-0.5)), one));
        const __m128d digits = _mm_add_pd(whole, carry);
        const __m128d q = _mm_div_pd(digits, power);
        const __m128d remainder = _mm_fnmadd_pd(q, power, digits);
        const __m128d exponent = _mm_and_pd(q, _mm_castsi128_pd(_mm_set1_epi64x(0x7FF0000000000000)));
        const __m128d halfPlace = _mm_mul_pd(power, _mm_mul_pd(exponent, _mm_set1_pd(0x1p-53)));
        const __m128d nearMidpoint = _mm_cmple_pd(_mm_sub_pd(halfPlace, _mm_andnot_pd(sign, remainder)),
                                                  _mm_mul_pd(halfPlace, _mm_set1_pd(0x1p-11)));
        if (_mm_movemask_pd(_mm_or_pd(nearHalf, nearMidpoint)) == 0) {
            const __m128d stored = _mm_or_pd(q, _mm_and_pd(sign, x));
            outRe = _mm_cvtsd_f64(stored);
            outIm = _mm_cvtsd_f64(_mm_unpackhi_pd(stored, stored));
            return;
        }
    }
    RoundTrip<true>(re, outRe);
    RoundTrip<true>(im, outIm);
}

}  // namespace

bool RoundTripThroughText(double x, double& out) noexcept
{
    return in_doubles::kHasFma ? RoundTripWithFma(x, out) : RoundTrip<false>(x, out);
}

void RoundTripBothThroughText(double re, double im, double& outRe, double& outIm) noexcept
{
    if (in_doubles::kHasFma) {
        RoundTripBothWithFma(re, im, outRe, outIm);
    } else {
        RoundTrip<false>(re, outRe);
        RoundTrip<false>(im, outIm);
    }
}
#else
bool RoundTripThroughText(double x, double& out) noexcept { return RoundTrip<in_doubles::kHasFma>(x, out); }

void RoundTripBothThroughText(double re, double im, double& outRe, double& outIm) noexcept
{
    RoundTrip<in_doubles::kHasFma>(re, outRe);
    RoundTrip<in_doubles::kHasFma>(im, outIm);
}
#endif

bool IsPlainSeparator(char16_t separator) noexcept
{
    const bool digit = separator >= u'0' && separator <= u'9';
    return !digit && separator != u'E' && separator != u'e' && separator != u'+' && separator != u'-' &&
           separator != u' ' && separator != u'\0';
}

}  // namespace orbitula
