// runtime/Ext.h: the extended type and the few functions on it that the
// x87 build and the software build both provide. The x87 `long double` is the
// default on x86-64; ORBITULA_SOFT_EXT selects the software type, which gives
// the same bits on any CPU.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

#ifdef ORBITULA_SOFT_EXT
#include "runtime/SoftExt.h"
#endif

namespace orbitula {

#ifdef ORBITULA_SOFT_EXT
using Ext = SoftExt;

constexpr bool IsNan(Ext x) { return x.IsNaN(); }
constexpr bool IsInf(Ext x) { return x.IsInf(); }
constexpr bool IsFinite(Ext x) { return x.Biased() != 0x7FFF && !x.IsNaN(); }
constexpr bool SignBit(Ext x) { return x.Negative(); }
constexpr Ext Abs(Ext x) { return Ext::Make(false, static_cast<std::uint16_t>(x.Biased()), x.Significand); }
constexpr Ext Ldexp(Ext x, int n) { return SoftExt::ScaleB(x, n); }
/// The square root without the check, for code that has ruled out negatives.
inline Ext RawSqrt(Ext x) { return SoftExt::SquareRoot(x); }
#else
using Ext = long double;

inline bool IsNan(Ext x) { return std::isnan(x); }
inline bool IsInf(Ext x) { return std::isinf(x); }
inline bool IsFinite(Ext x) { return std::isfinite(x); }
inline bool SignBit(Ext x) { return std::signbit(x); }
inline Ext Abs(Ext x) { return std::fabs(x); }
inline Ext Ldexp(Ext x, int n) { return std::ldexp(x, n); }
inline Ext RawSqrt(Ext x) { return std::sqrt(x); }
#endif

static_assert(std::numeric_limits<Ext>::digits == 64 && std::numeric_limits<Ext>::max_exponent == 16384,
              "Ext must be the 80-bit extended format (64-bit significand)");

/// The integer nearest to x, ties to even, for |x| below 2^63.
inline std::int64_t NearestInteger(Ext x)
{
#ifdef ORBITULA_SOFT_EXT
    return SoftExt::NearestInteger(x);
#else
    return std::llrint(x);
#endif
}

}  // namespace orbitula
