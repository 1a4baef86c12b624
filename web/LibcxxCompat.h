// web/LibcxxCompat.h: what emscripten 3.1's libc++ lacks of C++20, given to
// every file of the WebAssembly build (-include).
#pragma once

#include <bit>

#if !defined(__cpp_lib_bit_cast)
namespace std {
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept
{
    return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif

#include <charconv>
#if !defined(__cpp_lib_to_chars)
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace std {
// For the decimal texts the core reads (digits, sign, point, exponent): the C
// library's strtod, which reads them the same way in the "C" locale.
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format = chars_format::general)
{
    const string text(first, last);
    char* stop = nullptr;
    errno = 0;
    const double read = strtod(text.c_str(), &stop);
    if (stop == text.c_str()) return {first, errc::invalid_argument};
    const char* end = first + (stop - text.c_str());
    if (errno == ERANGE) return {end, errc::result_out_of_range};
    value = read;
    return {end, errc()};
}

// The shortest text that reads back as the value, fixed or scientific,
// whichever is shorter (fixed on a tie), as the standard's to_chars writes it.
inline to_chars_result to_chars(char* first, char* last, double value)
{
    char sci[40];
    for (int digits = 1; digits <= 17; ++digits) {
        snprintf(sci, sizeof sci, "%.*e", digits - 1, value);
        if (strtod(sci, nullptr) == value || value != value) break;
    }
    string text = sci;
    if (value == value && value - value == 0) {  // finite: also the fixed form of the same digits
        const size_t e = text.find('e');
        const int exponent = atoi(text.c_str() + e + 1);
        string mantissa = text.substr(0, e);
        const bool negative = mantissa[0] == '-';
        string digits;
        for (char c : mantissa) if (c >= '0' && c <= '9') digits += c;
        string fixed;
        if (exponent >= 0) {
            const size_t whole = static_cast<size_t>(exponent) + 1;
            fixed = digits.size() > whole ? digits.substr(0, whole) + "." + digits.substr(whole)
                                          : digits + string(whole - digits.size(), '0');
        } else {
            fixed = "0." + string(static_cast<size_t>(-exponent - 1), '0') + digits;
        }
        if (negative) fixed = "-" + fixed;
        char expText[8];
        snprintf(expText, sizeof expText, "e%c%02d", exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
        const string scientific = mantissa + expText;
        text = fixed.size() <= scientific.size() ? fixed : scientific;
    }
    if (text.size() > static_cast<size_t>(last - first)) return {last, errc::value_too_large};
    memcpy(first, text.data(), text.size());
    return {first + text.size(), errc()};
}
}  // namespace std
#endif
