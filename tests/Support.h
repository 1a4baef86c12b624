// tests/Support.h: helpers shared by the tests.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "complex/QMath.h"
#include "runtime/NumText.h"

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
    ExtBits b{};
    std::memcpy(&b.mantissa, &x, 8);
    std::memcpy(&b.signExp, reinterpret_cast<const char*>(&x) + 8, 2);
    return b;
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
