// fuzz/FuzzInput.h: how the fuzz targets read their bytes, and how they fail.
//
// An input is UTF-8 (malformed bytes become U+FFFD). For the number and
// formula targets its first UTF-16 code unit is the decimal separator and the
// rest is the text, so a seed reads as it is: ",1,5E3" is "1,5E3" under ",".
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "runtime/NumText.h"

namespace orbitula::fuzz {

/// Reports a broken promise with the text that broke it and aborts, so that
/// libFuzzer keeps the input as a crash.
[[noreturn]] inline void Fail(const char* what, std::u16string_view text = {})
{
    std::fprintf(stderr, "\nbroken: %s\ntext (UTF-8, %zu code units): \"%s\"\n", what, text.size(),
                 ToUtf8(text.substr(0, 300)).c_str());
    std::abort();
}

inline std::u16string Decode(const std::uint8_t* data, std::size_t size)
{
    return FromUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
}

/// Characters the number grammar itself uses cannot be the separator; an input
/// starting with one of them gets ",".
inline char16_t SeparatorFrom(char16_t c)
{
    const bool grammar = c == u'\0' || c == u' ' || c == u'+' || c == u'-' || c == u'E' || c == u'e' ||
                         (c >= u'0' && c <= u'9');
    return grammar ? u',' : c;
}

struct SeparatedText {
    char16_t separator;
    std::u16string text;
};

/// Splits off the separator; the text is cut to maxUnits code units.
inline SeparatedText SplitInput(const std::uint8_t* data, std::size_t size, std::size_t maxUnits)
{
    std::u16string all = Decode(data, size);
    if (all.empty()) return {u',', {}};
    SeparatedText in{SeparatorFrom(all[0]), all.substr(1, maxUnits)};
    return in;
}

}  // namespace orbitula::fuzz
