// runtime/Fixed128.h: fixed-point arithmetic on 128-bit integers for the real
// functions, and the one rounding of a wide result to an extended value.
//
// A Qn value is the integer v standing for v / 2^n. Products are truncated
// toward zero; the callers keep every intermediate about 2^-120 exact.
#pragma once

#include <bit>
#include <cstdint>

#include "runtime/ExtParts.h"

namespace orbitula::real {

__extension__ typedef unsigned __int128 U128;
__extension__ typedef __int128 I128;

struct TU256 {
    U128 Hi = 0;
    U128 Lo = 0;
};

inline TU256 MulWide(U128 a, U128 b)
{
    const auto a0 = static_cast<std::uint64_t>(a);
    const auto a1 = static_cast<std::uint64_t>(a >> 64);
    const auto b0 = static_cast<std::uint64_t>(b);
    const auto b1 = static_cast<std::uint64_t>(b >> 64);
    const U128 p00 = U128(a0) * b0;
    const U128 p01 = U128(a0) * b1;
    const U128 p10 = U128(a1) * b0;
    const U128 p11 = U128(a1) * b1;
    const U128 mid = (p00 >> 64) + static_cast<std::uint64_t>(p01) + static_cast<std::uint64_t>(p10);
    return {p11 + (p01 >> 64) + (p10 >> 64) + (mid >> 64), (mid << 64) | static_cast<std::uint64_t>(p00)};
}

/// a * b / 2^q, truncated; 0 < q < 256 and the quotient must fit.
inline U128 MulShift(U128 a, U128 b, int q)
{
    const TU256 p = MulWide(a, b);
    if (q >= 128) return p.Hi >> (q - 128);
    return (p.Hi << (128 - q)) | (p.Lo >> q);
}

inline U128 Magnitude(I128 v) { return v < 0 ? -static_cast<U128>(v) : static_cast<U128>(v); }

inline I128 MulShiftSigned(I128 a, I128 b, int q)
{
    const auto r = static_cast<I128>(MulShift(Magnitude(a), Magnitude(b), q));
    return (a < 0) != (b < 0) ? -r : r;
}

/// a * b / 2^127 for signed Q127 operands, within 3 units: the unsigned product
/// of the two's complement patterns without its lowest partial product, its
/// high half corrected for the signs.
inline I128 MulQ127(I128 a, I128 b)
{
    const auto ua = static_cast<U128>(a);
    const auto ub = static_cast<U128>(b);
    const auto a0 = static_cast<std::uint64_t>(ua);
    const auto a1 = static_cast<std::uint64_t>(ua >> 64);
    const auto b0 = static_cast<std::uint64_t>(ub);
    const auto b1 = static_cast<std::uint64_t>(ub >> 64);
    const U128 cross = ((U128(a0) * b1) >> 1) + ((U128(a1) * b0) >> 1);
    const U128 signs = (ub & static_cast<U128>(a >> 127)) + (ua & static_cast<U128>(b >> 127));
    return static_cast<I128>(((U128(a1) * b1 - signs) << 1) + (cross >> 62));
}

inline int LeadingZeros(U128 v)
{
    const auto hi = static_cast<std::uint64_t>(v >> 64);
    return hi != 0 ? std::countl_zero(hi) : 64 + std::countl_zero(static_cast<std::uint64_t>(v));
}

/// (-1)^Negative * Mant * 2^Exp, the unrounded result of a real function;
/// Sticky: plus something below one unit of Mant.
struct TWide {
    bool Negative = false;
    U128 Mant = 0;
    int Exp = 0;
    bool Sticky = false;
};

inline TWide FromFixed(I128 v, int q) { return {v < 0, Magnitude(v), -q}; }

inline TU256 Add(TU256 a, TU256 b)
{
    const U128 lo = a.Lo + b.Lo;
    return {a.Hi + b.Hi + (lo < a.Lo ? 1 : 0), lo};
}

inline TU256 Sub(TU256 a, TU256 b)
{
    return {a.Hi - b.Hi - (a.Lo < b.Lo ? 1 : 0), a.Lo - b.Lo};
}

/// (-1)^negative * v * 2^exp, its leading 128 bits and whether any below are set.
inline TWide FromU256(bool negative, TU256 v, int exp)
{
    if (v.Hi == 0) return {negative, v.Lo, exp};
    const int lz = LeadingZeros(v.Hi);
    const U128 mant = lz == 0 ? v.Hi : (v.Hi << lz) | (v.Lo >> (128 - lz));
    const U128 dropped = v.Lo << lz;
    return {negative, mant, exp + 128 - lz, dropped != 0};
}

inline TWide Negated(TWide w)
{
    w.Negative = !w.Negative;
    return w;
}

/// Rounds to the nearest extended value, ties to even, subnormals included;
/// beyond the range gives an infinity.
inline Ext RoundToExt(const TWide& w)
{
    constexpr std::uint64_t kTop = std::uint64_t{1} << 63;
    if (w.Mant == 0) return FromParts({w.Negative, 0, 0});
    const int lz = LeadingZeros(w.Mant);
    const U128 m = w.Mant << lz;
    // Biased exponent of the leading bit: m's top bit stands for 2^(127 + Exp - lz).
    const long biased = 127L + w.Exp - lz + kExtBias;
    if (biased >= 0x7FFF) return FromParts({w.Negative, 0x7FFF, kTop});
    if (biased >= 1) {
        auto sig = static_cast<std::uint64_t>(m >> 64);
        const auto rest = static_cast<std::uint64_t>(m);
        auto exponent = static_cast<std::uint16_t>(biased);
        if (rest > kTop || (rest == kTop && (w.Sticky || (sig & 1) != 0))) {
            if (++sig == 0) {
                sig = kTop;
                if (++exponent == 0x7FFF) return FromParts({w.Negative, 0x7FFF, kTop});
            }
        }
        return FromParts({w.Negative, exponent, sig});
    }
    // Subnormal: the significand counts units of 2^-16445 and m is shifted right by 65 or more.
    const long shift = 64 + 1 - biased;
    if (shift > 128) return FromParts({w.Negative, 0, 0});
    const U128 half = U128(1) << (shift - 1);
    const U128 below = m & ((half << 1) - 1);
    auto sig = static_cast<std::uint64_t>(shift == 128 ? 0 : m >> shift);
    if (below > half || (below == half && (w.Sticky || (sig & 1) != 0))) ++sig;
    return FromParts({w.Negative, static_cast<std::uint16_t>(sig >> 63), sig});
}

}  // namespace orbitula::real
