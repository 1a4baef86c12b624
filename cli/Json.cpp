#include "cli/Json.h"

#include <cstdint>
#include <cstdio>

#include "runtime/NumText.h"

namespace orbitula::cli {

namespace {

void AppendCodePoint(std::string& out, char32_t c)
{
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) {
        switch (c) {
        case U'\b': out += "\\b"; return;
        case U'\f': out += "\\f"; return;
        case U'\n': out += "\\n"; return;
        case U'\r': out += "\\r"; return;
        case U'\t': out += "\\t"; return;
        default: {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04X", static_cast<unsigned>(c));
            out += buf;
            return;
        }
        }
    }
    if (c == U'"') { out += "\\\""; return; }
    if (c == U'\\') { out += "\\\\"; return; }
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// One code point from s at i, advancing i; U+FFFD and one byte for anything
// malformed (bad lead, short, overlong, surrogate, beyond U+10FFFF).
char32_t DecodeUtf8(std::string_view s, std::size_t& i)
{
    const auto lead = static_cast<unsigned char>(s[i++]);
    if (lead < 0x80) return lead;
    int extra = 0;
    char32_t c = 0;
    char32_t least = 0;
    if ((lead & 0xE0) == 0xC0) { extra = 1; c = lead & 0x1F; least = 0x80; }
    else if ((lead & 0xF0) == 0xE0) { extra = 2; c = lead & 0x0F; least = 0x800; }
    else if ((lead & 0xF8) == 0xF0) { extra = 3; c = lead & 0x07; least = 0x10000; }
    else return 0xFFFD;
    if (s.size() - i < static_cast<std::size_t>(extra)) return 0xFFFD;
    for (int k = 0; k < extra; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) return 0xFFFD;
        c = (c << 6) | (b & 0x3F);
    }
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0xFFFD;
    i += extra;
    return c;
}

}  // namespace

std::string JsonString(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size() + 2);
    out += '"';
    for (std::size_t i = 0; i < utf8.size();) AppendCodePoint(out, DecodeUtf8(utf8, i));
    out += '"';
    return out;
}

std::string JsonString(std::u16string_view text) { return JsonString(ToUtf8(text)); }

std::string BoxText(std::string_view message)
{
    std::string out(message);
    // In UTF-8 a last byte above '.' is either a higher ASCII character or
    // part of a character beyond ASCII: both get the full stop.
    if (!out.empty() && static_cast<unsigned char>(out.back()) > static_cast<unsigned char>('.')) out += '.';
    return out;
}

}  // namespace orbitula::cli
