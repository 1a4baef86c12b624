/*
 * Builds JSON string literals by escaping UTF-16 text and turning it back into UTF-8. The UTF-8
 * overload and BoxText first decode their input with FromUtf8, so every path ends in one ToUtf8.
 */
#include "cli/Json.h"

#include <cstdio>

#include "runtime/Errors.h"
#include "runtime/NumText.h"

namespace orbitula::cli {

namespace {

void AppendAscii(std::u16string& out, const char* text)
{
    while (*text) out += static_cast<char16_t>(*text++);
}

}  // namespace

std::string JsonString(std::u16string_view text)
{
    std::u16string out;
    // Reserves room for the text plus its two quotes; escapes can still make the string grow.
    out.reserve(text.size() + 2);
    out += u'"';
    for (const char16_t c : text) {
        switch (c) {
        case u'"': AppendAscii(out, "\\\""); continue;
        case u'\\': AppendAscii(out, "\\\\"); continue;
        case u'\b': AppendAscii(out, "\\b"); continue;
        case u'\f': AppendAscii(out, "\\f"); continue;
        case u'\n': AppendAscii(out, "\\n"); continue;
        case u'\r': AppendAscii(out, "\\r"); continue;
        case u'\t': AppendAscii(out, "\\t"); continue;
        default: break;
        }
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) {  // C0, DEL and C1
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04X", static_cast<unsigned>(c));
            AppendAscii(out, buf);
            continue;
        }
        out += c;
    }
    out += u'"';
    return ToUtf8(out);
}

// Malformed UTF-8 arrives here as U+FFFD, so the output is always UTF-8.
std::string JsonString(std::string_view utf8) { return JsonString(FromUtf8(utf8)); }

std::string BoxText(std::string_view message) { return ToUtf8(WithClosingPeriod(FromUtf8(message))); }

}  // namespace orbitula::cli
