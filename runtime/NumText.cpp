// TEMPORARY stand-in until the exact conversions land: strtold/snprintf based.
#include "runtime/NumText.h"

#include <cstdio>
#include <cstdlib>

namespace orbitula {

namespace {
char16_t g_separator = u'.';
}

char16_t DecimalSeparator() noexcept { return g_separator; }
void SetDecimalSeparator(char16_t separator) noexcept { g_separator = separator; }
char16_t SystemDecimalSeparator() { return u'.'; }

std::string ToUtf8(std::u16string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        if (c < 0x80) out += static_cast<char>(c);
        else if (c < 0x800) { out += static_cast<char>(0xC0 | (c >> 6)); out += static_cast<char>(0x80 | (c & 0x3F)); }
        else if (c < 0x10000) { out += static_cast<char>(0xE0 | (c >> 12)); out += static_cast<char>(0x80 | ((c >> 6) & 0x3F)); out += static_cast<char>(0x80 | (c & 0x3F)); }
        else { out += static_cast<char>(0xF0 | (c >> 18)); out += static_cast<char>(0x80 | ((c >> 12) & 0x3F)); out += static_cast<char>(0x80 | ((c >> 6) & 0x3F)); out += static_cast<char>(0x80 | (c & 0x3F)); }
    }
    return out;
}

std::u16string FromUtf8(std::string_view text)
{
    std::u16string out;
    for (unsigned char ch : text) out += static_cast<char16_t>(ch < 0x80 ? ch : 0xFFFD);
    return out;
}

Ext ParseReal(std::u16string_view text)
{
    std::string s;
    for (char16_t c : text) s += c == g_separator ? '.' : static_cast<char>(c < 0x80 ? c : '?');
    char* end = nullptr;
    Ext v = std::strtold(s.c_str(), &end);
    while (end && *end == ' ') ++end;
    if (s.empty() || !end || *end) throw ConversionError("'" + ToUtf8(text) + "' ist kein gültiger Gleitkommawert");
    return v;
}

std::u16string FormatReal(Ext value)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15Lg", value);
    std::u16string out;
    for (char* p = buf; *p; ++p) out += *p == '.' ? g_separator : static_cast<char16_t>(*p);
    return out;
}

std::u16string FormatInt(std::int32_t value)
{
    std::string s = std::to_string(value);
    return std::u16string(s.begin(), s.end());
}

Ext ScaleByPowerOfTen(Ext x, int n) { return x * powl(10, n); }

}  // namespace orbitula
