// tests/Support.h: helpers shared by the tests.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include <ostream>

#include "complex/QMath.h"
#include "runtime/ExtParts.h"
#include "runtime/NumText.h"

#ifdef ORBITULA_SOFT_EXT
namespace orbitula {
// So that the tests' messages show software extended values too.
inline std::ostream& operator<<(std::ostream& out, SoftExt x)
{
    const TExtParts p = PartsOf(x);
    return out << static_cast<double>(x) << " [" << std::hex << (p.Negative ? 0x8000u : 0u) + p.Exponent << ':'
               << p.Significand << std::dec << ']';
}
}  // namespace orbitula
#endif

namespace orbitula::test {

inline std::uint64_t Bits(double d) { return std::bit_cast<std::uint64_t>(d); }

/// The 80 significant bits of an extended value, as sign/exponent and significand.
struct ExtBits {
    std::uint16_t signExp;
    std::uint64_t mantissa;
    bool operator==(const ExtBits&) const = default;
};
inline ExtBits BitsOf(Ext x)
{
    const TExtParts p = PartsOf(x);
    return {static_cast<std::uint16_t>((p.Negative ? 0x8000u : 0u) | p.Exponent), p.Significand};
}

/// The neighbour of a positive finite x toward zero or away from it.
inline Ext NextDown(Ext x)
{
    TExtParts p = PartsOf(x);
    if (p.Significand == (std::uint64_t{1} << 63) && p.Exponent > 1) {
        p.Significand = ~std::uint64_t{0};
        --p.Exponent;
    } else {
        --p.Significand;
        if (p.Exponent == 1 && !(p.Significand >> 63)) p.Exponent = 0;
    }
    return FromParts(p);
}
inline Ext NextUp(Ext x)
{
    TExtParts p = PartsOf(x);
    if (++p.Significand == 0) {
        p.Significand = std::uint64_t{1} << 63;
        ++p.Exponent;
    } else if (p.Exponent == 0 && (p.Significand >> 63)) {
        p.Exponent = 1;
    }
    return FromParts(p);
}

/// Pins the decimal separator for one test and restores it afterwards.
class SeparatorScope {
public:
    explicit SeparatorScope(char16_t separator) : m_saved(DecimalSeparator()) { SetDecimalSeparator(separator); }
    ~SeparatorScope() { SetDecimalSeparator(m_saved); }
    SeparatorScope(const SeparatorScope&) = delete;
    SeparatorScope& operator=(const SeparatorScope&) = delete;

private:
    char16_t m_saved;
};

inline std::string U8(std::u16string_view s) { return ToUtf8(s); }

}  // namespace orbitula::test
