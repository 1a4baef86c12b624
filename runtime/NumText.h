// runtime/NumText.h: number texts and the process-wide decimal separator.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/Arith.h"

namespace orbitula {

/// The one decimal separator that both conversions use, read and written.
char16_t DecimalSeparator() noexcept;
void SetDecimalSeparator(char16_t separator) noexcept;

/// The separator of the user's locale for numbers (LC_ALL, LC_NUMERIC, LANG as
/// the C library resolves them); "." when that cannot be read or is not exactly
/// one UTF-16 character. Does not change the current separator.
char16_t SystemDecimalSeparator();

/// Decimal text to an extended value: [blanks][sign]mantissa[exponent][blanks],
/// blanks being U+0020 only; the text ends at its first NUL. Throws
/// ConversionError ("'<text>' ist kein gültiger Gleitkommawert", quoting the
/// text up to that NUL) and nothing else, also when the value overflows.
Ext ParseReal(std::u16string_view text);

/// The general format with 15 significant digits; never fails.
std::u16string FormatReal(Ext value);
/// ParseReal(FormatReal(value)) to the bit, without the text: the same
/// digits scaled by the same steps. Throws as ParseReal would.
Ext ReadBackFormatted(Ext value);
/// The same with a given decimal separator in place of the current one.
std::u16string FormatReal(Ext value, char16_t separator);

/// The layout of FormatReal's texts for the value (-)0.d x 10^e: fixed
/// notation from 0,0001 up to below 1E15, else one digit, the rest and an
/// exponent. digits: 1 to 18 decimal digits, the first not 0, none trailing.
std::u16string LayOutDigits(bool negative, std::u16string_view digits, int e);
std::u16string LayOutDigits(bool negative, std::u16string_view digits, int e, char16_t separator);

/// The digits FormatReal writes for a value in the normal extended range:
/// |value| rounded to 0.d x 10^Exponent, d being Count digits (1 to 15, no
/// trailing zero) whose integer is Digits.
struct TFifteenDigits {
    std::uint64_t Digits = 0;
    int Count = 0;
    int Exponent = 0;
};
TFifteenDigits FifteenDigits(Ext value);
/// The same for a positive magnitude whose decimal exponent e (10^(e-1) <=
/// magnitude < 10^e, exactly) the caller knows already.
TFifteenDigits FifteenDigitsInDecade(Ext magnitude, int e);

/// Decimal digits of a 32-bit integer, "-" before a negative one.
std::u16string FormatInt(std::int32_t value);

/// The e with 10^(e-1) <= |value| < 10^e, against the exact powers of ten, for
/// a finite value in the normal extended range.
int DecimalExponent(Ext value);

/// Multiplies x by 10^n (n > 0) or divides it by 10^-n, by the fixed steps and
/// rounded powers that both conversions share: 10^(m mod 32), then
/// 10^(32 ((m div 32) mod 16)), then 10^(512 (m div 512)), m = |n|, each
/// product or quotient rounded to nearest. n <= -5120 gives 0. Unchecked: may
/// give inf.
Ext ScaleByPowerOfTen(Ext x, int n);

/// UTF-16 to UTF-8 and back, for messages and hosts. Lone surrogates, and each
/// ill-formed UTF-8 sequence, become U+FFFD; neither ever fails.
std::string ToUtf8(std::u16string_view text);
std::u16string FromUtf8(std::string_view text);

}  // namespace orbitula
