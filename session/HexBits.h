// session/HexBits.h: values as the hexadecimal digits of their bits, so a
// session keeps every number exactly whatever the texts show.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/Arith.h"

namespace orbitula {

void AppendHex(std::string& out, std::uint64_t bits, int digits);
std::optional<std::uint64_t> ParseHex(std::string_view text);

/// 16 digits.
std::string DoubleHex(double value);
/// Sign and exponent (4 digits), then the 64-bit significand (16 digits).
std::string ExtHex(Ext value);

/// Finite doubles only.
std::optional<double> HexDouble(std::string_view text);
/// Finite extended values in canonical form (the integer bit set exactly for
/// normal numbers), as number texts give them.
std::optional<Ext> HexExt(std::string_view text);

}  // namespace orbitula
