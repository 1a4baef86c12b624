// runtime/ExtParts.h: an extended value as its fields (sign, 15-bit biased
// exponent, 64-bit significand with the explicit integer bit), the same on
// every CPU, for code that must read or build values bit by bit.
#pragma once

#include <cstdint>
#include <cstring>

#include "runtime/Arith.h"

namespace orbitula {

struct TExtParts {
    bool Negative = false;
    std::uint16_t Exponent = 0;      // biased by 16383; 0: zero or subnormal; 0x7FFF: infinity or NaN
    std::uint64_t Significand = 0;   // bit 63 is the integer bit
};

constexpr int kExtBias = 16383;

#ifdef ORBITULA_SOFT_EXT
inline TExtParts PartsOf(Ext x)
{
    return {x.Negative(), static_cast<std::uint16_t>(x.Biased()), x.Significand};
}

inline Ext FromParts(const TExtParts& p) { return Ext::Make(p.Negative, p.Exponent, p.Significand); }
#else
inline TExtParts PartsOf(Ext x)
{
    unsigned char raw[16] = {};
    std::memcpy(raw, &x, 10);
    TExtParts p;
    std::memcpy(&p.Significand, raw, 8);
    std::uint16_t se;
    std::memcpy(&se, raw + 8, 2);
    p.Negative = (se & 0x8000u) != 0;
    p.Exponent = static_cast<std::uint16_t>(se & 0x7FFFu);
    return p;
}

inline Ext FromParts(const TExtParts& p)
{
    unsigned char raw[sizeof(Ext)] = {};
    std::memcpy(raw, &p.Significand, 8);
    const auto se = static_cast<std::uint16_t>((p.Negative ? 0x8000u : 0u) | (p.Exponent & 0x7FFFu));
    std::memcpy(raw + 8, &se, 2);
    Ext x;
    std::memcpy(&x, raw, sizeof x);
    return x;
}
#endif

/// The ten bytes of the x87's memory image (significand, then sign and
/// exponent, little-endian), for compact storage.
inline void StoreTenBytes(Ext x, unsigned char out[10])
{
#ifdef ORBITULA_SOFT_EXT
    const TExtParts p = PartsOf(x);
    for (int i = 0; i < 8; ++i) out[i] = static_cast<unsigned char>(p.Significand >> (8 * i));
    const unsigned top = (p.Negative ? 0x8000u : 0u) | p.Exponent;
    out[8] = static_cast<unsigned char>(top);
    out[9] = static_cast<unsigned char>(top >> 8);
#else
    std::memcpy(out, &x, 10);
#endif
}

inline Ext LoadTenBytes(const unsigned char in[10])
{
#ifdef ORBITULA_SOFT_EXT
    TExtParts p;
    for (int i = 0; i < 8; ++i) p.Significand |= std::uint64_t{in[i]} << (8 * i);
    p.Exponent = static_cast<std::uint16_t>((in[8] | in[9] << 8) & 0x7FFF);
    p.Negative = (in[9] & 0x80) != 0;
    return FromParts(p);
#else
    Ext x = 0;
    std::memcpy(&x, in, 10);
    return x;
#endif
}

}  // namespace orbitula
