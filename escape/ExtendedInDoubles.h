// escape/ExtendedInDoubles.h: the extended roundings of a step, done in
// doubles.
//
// The engine's sums, products and read-backs are extended results stored to
// doubles: rounded to 64 bits, then to 53. Taking the operands apart exactly
// into pairs of doubles (with a fused multiply-add where the processor has
// one, else by Dekker's splitting) shows both roundings without the extended
// type, whose loads and stores are slow on many processors and which is
// emulated in software on others. Where a result lies too close to a midpoint
// between two doubles to be sure, the functions say so and the caller takes
// the extended type after all: the bits are the same either way.
#pragma once

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>

#define ORBITULA_ALWAYS_INLINE inline __attribute__((always_inline))

namespace orbitula::in_doubles {

/// Whether this processor has the fused multiply-add (x86-64 does not
/// promise it): the engine's hot functions come in both kinds.
#if defined(__x86_64__)
inline const bool kHasFma = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("fma") != 0;
}();
#elif defined(__FP_FAST_FMA)
inline constexpr bool kHasFma = true;
#else
inline constexpr bool kHasFma = false;
#endif

constexpr std::uint64_t kExponentBits = std::uint64_t{0x7FF} << 52;
constexpr std::uint64_t kFractionBits = (std::uint64_t{1} << 52) - 1;

/// hi + lo = a x b exactly, hi the rounded product, while the product and
/// its remainder stay inside the normal doubles.
template <bool kWithFma>
ORBITULA_ALWAYS_INLINE void ExactProduct(double a, double b, double& hi, double& lo)
{
    hi = a * b;
    if constexpr (kWithFma) {
        lo = std::fma(a, b, -hi);
    } else {
        constexpr double kSplitter = 0x1p27 + 1;
        const double ca = kSplitter * a, cb = kSplitter * b;
        const double aHi = ca - (ca - a), aLo = a - aHi;
        const double bHi = cb - (cb - b), bLo = b - bHi;
        lo = ((aHi * bHi - hi) + aHi * bLo + aLo * bHi) + aLo * bLo;
    }
}

/// s + err = a + b exactly, s the rounded sum (no overflow).
ORBITULA_ALWAYS_INLINE void ExactSum(double a, double b, double& s, double& err)
{
    s = a + b;
    const double bPart = s - a;
    err = (a - (s - bPart)) + (b - bPart);
}

/// t rounded to a whole number, ties to even, for |t| below 2^51.
ORBITULA_ALWAYS_INLINE double RoundToEven(double t)
{
    constexpr double kShifter = 0x1.8p52;  // adding it leaves no fraction bits
    return (t + kShifter) - kShifter;
}

/// Half the last place of a normal double (0 for zero and subnormals).
ORBITULA_ALWAYS_INLINE double HalfPlace(double s)
{
    return std::bit_cast<double>(std::bit_cast<std::uint64_t>(s) & kExponentBits) * 0x1p-53;
}

/// The stored double of the extended rounding of s + err, where s is the
/// double nearest to that exact value. It is s, unless the extended rounding
/// lands on the midpoint between s and a neighbour (within 2^-11 of half a
/// place of it; the subtraction is exact wherever that comparison is close),
/// where the store's tie goes to the even one. Needs a normal s or err = 0.
ORBITULA_ALWAYS_INLINE double StoredOfRounded(double s, double err)
{
    const double half = HalfPlace(s);
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(s);
    const bool onMidpoint = (half - std::fabs(err) <= half * 0x1p-11) & (err != 0);
    if (!(onMidpoint & ((bits & 1) != 0))) return s;
    const bool away = (err > 0) == (s > 0);  // the neighbour of larger magnitude
    return std::bit_cast<double>(away ? bits + 1 : bits - 1);
}

/// Whether a x b = hi + lo may be out of the range where the remainder is
/// exact (Dekker's splitting also needs moderate operands) and where the
/// store cannot overflow.
template <bool kWithFma>
ORBITULA_ALWAYS_INLINE bool OutOfRange(double hi, double a, double b)
{
    const double m = std::fabs(hi);
    bool out = (m > DBL_MAX) | ((m < 0x1p-900) & (a != 0) & (b != 0));  // operands are finite
    if constexpr (!kWithFma) out |= (std::fabs(a) >= 0x1p500) | (std::fabs(b) >= 0x1p500);
    return out;
}

/// Store(a + b) computed in extended precision; false where it must be.
ORBITULA_ALWAYS_INLINE bool StoredSum(double a, double b, double& r)
{
    double s, err;
    ExactSum(a, b, s, err);
    if ((std::fabs(s) > DBL_MAX) | ((std::fabs(s) < 0x1p-960) & (err != 0))) return false;
    r = StoredOfRounded(s, err);
    return std::fabs(r) <= DBL_MAX;  // a tie may still round up to infinity: the store raises there
}

/// Store(a x b) computed in extended precision; false where it must be.
template <bool kWithFma>
ORBITULA_ALWAYS_INLINE bool StoredProduct(double a, double b, double& r)
{
    double hi, lo;
    ExactProduct<kWithFma>(a, b, hi, lo);
    if (OutOfRange<kWithFma>(hi, a, b)) return false;
    r = StoredOfRounded(hi, lo);
    return std::fabs(r) <= DBL_MAX;
}

/// lo rounded to the last place of the extended rounding of hi + lo (hi the
/// double nearest to that sum): hi's binade, or the one below where hi is a
/// power of two that lo lowers. hi's own part of the 64 bits is even, so the
/// tie goes as lo's rounding decides.
ORBITULA_ALWAYS_INLINE double RoundedToExtendedPlace(double hi, double lo)
{
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(hi);
    double shifter = std::bit_cast<double>(bits & kExponentBits) * 0x1.8p-11;  // 1.5 x 2^52 places
    if (((bits & kFractionBits) == 0) & (lo < 0)) shifter *= 0.5;
    return (lo + shifter) - shifter;
}

/// Store(a x b - c x d) with both products rounded to extended precision
/// and their difference too; false where it must be computed so.
template <bool kWithFma>
ORBITULA_ALWAYS_INLINE bool StoredDifferenceOfProducts(double a, double b, double c, double d, double& r)
{
    double h1, l1, h2, l2;
    ExactProduct<kWithFma>(a, b, h1, l1);
    ExactProduct<kWithFma>(c, d, h2, l2);
    if (OutOfRange<kWithFma>(h1, a, b) || OutOfRange<kWithFma>(h2, c, d)) return false;
    const double m1 = RoundedToExtendedPlace(h1, l1);
    const double m2 = RoundedToExtendedPlace(h2, l2);
    // The difference of the rounded products is d0 + e0 + m1 - m2 exactly;
    // the tail e0 + m1 - m2 is summed with an error below `slack`.
    double d0, e0;
    ExactSum(h1, -h2, d0, e0);
    if (std::fabs(d0) > DBL_MAX) return false;
    const double tail = e0 + (m1 - m2);
    const double slack = (std::fabs(e0) + std::fabs(m1) + std::fabs(m2)) * 0x1p-52;
    double s, err;
    ExactSum(d0, tail, s, err);
    if (std::fabs(s) > DBL_MAX) return false;
    // The value lies within |err| + slack of s. Unless that could reach
    // the midpoints next to s (the lower one is nearer for a power of two),
    // both roundings end at s.
    double half = HalfPlace(s);
    if ((std::bit_cast<std::uint64_t>(s) & kFractionBits) == 0) half *= 0.5;
    if (std::fabs(err) + slack > half * (1 - 0x1p-10)) return false;
    // A zero difference of zero products keeps the sign the subtraction
    // gives them; s, a sum with a zero tail, could lose it.
    r = s == 0 ? d0 : s;
    return true;
}

}  // namespace orbitula::in_doubles
