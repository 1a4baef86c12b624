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
#include <cstdlib>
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
}  // namespace std
#endif
