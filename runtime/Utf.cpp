/*
 * Converts text between UTF-16 and UTF-8 in both directions and never fails: malformed input
 * becomes U+FFFD. ToUtf8 first joins each surrogate pair into one code point and then writes one
 * to four bytes chosen by its range. FromUtf8 reads a lead byte and narrows the allowed range of
 * the first continuation byte, so overlong forms, surrogates and values above U+10FFFF are
 * rejected. It then splits code points above the basic plane back into a surrogate pair. Neither
 * function keeps state between calls.
 */
#include "runtime/NumText.h"

#include <string>

namespace orbitula {

std::string ToUtf8(std::u16string_view text)
{
    std::string out;
    // The reservation is a lower bound, because each UTF-16 unit produces at least one byte.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // A high surrogate followed by a low one forms one code point: D83D DE00 gives 0x10000 +
        // (0x3D << 10) + 0x200 = 0x1F600, and i then skips the low unit.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            // A lone surrogate cannot be encoded, so it becomes U+FFFD.
            c = 0xFFFD;
        }
        // The largest surrogate pair gives 0x10FFFF, so c always fits the four-byte form.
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
    return out;
}

std::u16string FromUtf8(std::string_view text)
{
    // Each maximal ill-formed subsequence becomes one U+FFFD.
    std::u16string out;
    out.reserve(text.size());
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        const auto b0 = static_cast<unsigned char>(text[i]);
        if (b0 < 0x80) {
            out += static_cast<char16_t>(b0);
            ++i;
            continue;
        }
        // The bounds lo and hi apply only to the first continuation byte, and the loop resets them
        // to 0x80..0xBF for the bytes after it.
        int need;
        unsigned lo = 0x80, hi = 0xBF;
        char32_t cp;
        if (b0 >= 0xC2 && b0 <= 0xDF) {
            need = 1;
            cp = b0 & 0x1F;
        } else if (b0 >= 0xE0 && b0 <= 0xEF) {
            need = 2;
            cp = b0 & 0x0F;
            if (b0 == 0xE0) lo = 0xA0;        // no overlong forms
            else if (b0 == 0xED) hi = 0x9F;   // no surrogates
        } else if (b0 >= 0xF0 && b0 <= 0xF4) {
            need = 3;
            cp = b0 & 0x07;
            if (b0 == 0xF0) lo = 0x90;
            else if (b0 == 0xF4) hi = 0x8F;   // nothing above U+10FFFF
        } else {
            // Lead bytes C0, C1 and F5..FF, and stray continuation bytes 80..BF, each produce one
            // U+FFFD.
            out += u'\uFFFD';
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        bool complete = true;
        for (int k = 0; k < need; ++k, ++j) {
            // Past the end b is 0, and the j >= n test ends the sequence as incomplete.
            const auto b = j < n ? static_cast<unsigned char>(text[j]) : 0u;
            if (j >= n || b < lo || b > hi) {
                complete = false;
                break;
            }
            cp = (cp << 6) | (b & 0x3F);
            lo = 0x80;
            hi = 0xBF;
        }
        // The accepted bytes are consumed but the offending byte is not, so E2 82 'A' yields one
        // U+FFFD and then 'A'.
        i = j;
        if (!complete) {
            out += u'\uFFFD';
        } else if (cp >= 0x10000) {
            // 0x1F600 - 0x10000 = 0xF600, which gives high 0xD83D and low 0xDE00.
            out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

}  // namespace orbitula
