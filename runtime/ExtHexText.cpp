#include "runtime/ExtHexText.h"

#include "runtime/ExtParts.h"

namespace orbitula {

std::string ExtHexText(Ext value)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    const TExtParts p = PartsOf(value);
    std::string s = p.Negative ? "-" : "";
    if (p.Exponent == 0x7FFF) {
        s += (p.Significand << 1) == 0 ? "inf" : "nan";
        return s;
    }
    s += "0x";
    s += kDigits[p.Significand >> 60];
    std::uint64_t rest = p.Significand << 4;  // the 15 digits after the first
    if (rest != 0) {
        s += '.';
        for (; rest != 0; rest <<= 4) s += kDigits[rest >> 60];
    }
    // Three fraction bits sit in the first digit; subnormals share the
    // exponent of the smallest normal numbers.
    int exponent = 0;
    if (p.Exponent != 0) exponent = p.Exponent - kExtBias - 3;
    else if (p.Significand != 0) exponent = 1 - kExtBias - 3;
    s += 'p';
    s += exponent < 0 ? '-' : '+';
    s += std::to_string(exponent < 0 ? -exponent : exponent);
    return s;
}

}  // namespace orbitula
