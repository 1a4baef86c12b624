// view/ExtMath.h: the few functions of the C library the pictures' scales
// need on extended values. On the x87 they are the C library's own, so the
// desktop draws what it always drew; the software type (arm64, the
// WebAssembly module) gets them from the program's own real functions.
#pragma once

#include <cmath>
#include <cstdint>

#include "runtime/Arith.h"
#ifdef ORBITULA_SOFT_EXT
#include "runtime/RealFunctions.h"
#endif

namespace orbitula {

#ifdef ORBITULA_SOFT_EXT
inline Ext Log10(Ext x)
{
    static const Ext ln10 = real::Ln(10);
    return real::Ln(x) / ln10;
}

inline Ext Floor(Ext x)
{
    // From 2^62 on every extended value is whole.
    if (!IsFinite(x) || Abs(x) >= Ext(std::int64_t{1} << 62)) return x;
    const std::int64_t n = NearestInteger(x);
    return Ext(n) > x ? Ext(n - 1) : Ext(n);
}

inline Ext Ceil(Ext x) { return -Floor(-x); }

inline long RoundToLong(Ext x) { return static_cast<long>(NearestInteger(x)); }

inline Ext Hypot(Ext a, Ext b)
{
    a = Abs(a);
    b = Abs(b);
    if (IsInf(a) || IsInf(b)) return Ext::Infinity(false);
    const Ext large = a > b ? a : b;
    if (large == 0) return large;
    const Ext r = (a > b ? b : a) / large;
    return large * RawSqrt(1 + r * r);
}
#else
inline Ext Log10(Ext x) { return std::log10(x); }
inline Ext Floor(Ext x) { return std::floor(x); }
inline Ext Ceil(Ext x) { return std::ceil(x); }
inline long RoundToLong(Ext x) { return std::lround(x); }
inline Ext Hypot(Ext a, Ext b) { return std::hypot(a, b); }
#endif

}  // namespace orbitula
