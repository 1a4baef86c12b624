/*
 * Turns doubles and extended values into fixed-width lowercase hex of their bit patterns and back
 * again. Doubles copy their 8 bytes directly. Extended values go through PartsOf and FromParts,
 * using a 4-digit sign-and-exponent field and a 16-digit significand. The readers accept either
 * case and reject a wrong length, a non-finite value and a non-canonical extended value.
 */
#include "session/HexBits.h"

#include <cmath>
#include <cstring>

#include "runtime/ExtParts.h"

namespace orbitula {

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

}  // namespace

void AppendHex(std::string& out, std::uint64_t bits, int digits)
{
    // Digits are written most significant first: bits 0x3FF with 4 digits gives "03ff". A shorter
    // width drops the high digits.
    for (int i = digits - 1; i >= 0; --i) out += kHexDigits[(bits >> (4 * i)) & 0xF];
}

std::optional<std::uint64_t> ParseHex(std::string_view text)
{
    std::uint64_t bits = 0;
    for (const char ch : text) {
        int d;
        if (ch >= '0' && ch <= '9') d = ch - '0';
        else if (ch >= 'a' && ch <= 'f') d = ch - 'a' + 10;
        else if (ch >= 'A' && ch <= 'F') d = ch - 'A' + 10;
        else return std::nullopt;
        // Past 16 digits, the high bits shift out without error, so callers check the length
        // first. Empty text gives 0.
        bits = bits << 4 | static_cast<std::uint64_t>(d);
    }
    return bits;
}

std::string DoubleHex(double value)
{
    std::uint64_t bits;
    std::memcpy(&bits, &value, 8);
    std::string s;
    AppendHex(s, bits, 16);
    return s;
}

// Sign and exponent (4 digits), then the 64-bit significand (16 digits).
std::string ExtHex(Ext value)
{
    const TExtParts parts = PartsOf(value);
    // The sign goes in bit 15 above the exponent, so a negative value with exponent 0x3FFF gives
    // "bfff".
    const std::uint64_t top = (parts.Negative ? 0x8000u : 0u) | parts.Exponent;
    std::string s;
    AppendHex(s, top, 4);
    AppendHex(s, parts.Significand, 16);
    return s;
}

std::optional<double> HexDouble(std::string_view text)
{
    if (text.size() != 16) return std::nullopt;
    const auto bits = ParseHex(text);
    if (!bits) return std::nullopt;
    double value;
    std::memcpy(&value, &*bits, 8);
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<Ext> HexExt(std::string_view text)
{
    // The length is 4 exponent digits plus 16 significand digits.
    if (text.size() != 20) return std::nullopt;
    const auto top = ParseHex(text.substr(0, 4));
    const auto significand = ParseHex(text.substr(4));
    if (!top || !significand) return std::nullopt;
    const std::uint64_t exponent = *top & 0x7FFF;
    const bool integerBit = (*significand >> 63) != 0;
    // Exponent 0x7FFF holds infinities and NaNs. Otherwise the integer bit must be set exactly
    // when the exponent is non-zero: clear for zero and subnormals, set for normals.
    if (exponent == 0x7FFF || integerBit != (exponent != 0)) return std::nullopt;
    TExtParts parts;
    parts.Negative = (*top & 0x8000) != 0;
    parts.Exponent = static_cast<std::uint16_t>(exponent);
    parts.Significand = *significand;
    return FromParts(parts);
}

}  // namespace orbitula
