/*
 * Parses UTF-16 text into an extended real: optional spaces and sign, digits with an optional
 * current DecimalSeparator part, an optional E exponent, then trailing spaces. Digits build an
 * integer mantissa N, held in 64 bits while it fits and then in extended, and N is scaled by 10 to
 * the exponent minus the count of fraction digits. Malformed or overflowing text throws
 * ConversionError.
 */
#include "runtime/NumText.h"

#include <cstdint>

namespace orbitula {

namespace {

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

[[noreturn]] void ThrowNotANumber(std::u16string_view text)
{
    throw ConversionError("'" + ToUtf8(text) + "' ist kein gültiger Gleitkommawert");
}

}  // namespace

Ext ParseReal(std::u16string_view text)
{
    // Everything from the first NUL on is ignored.
    const std::size_t nul = text.find(u'\0');
    if (nul != std::u16string_view::npos) text = text.substr(0, nul);
    const std::size_t n = text.size();
    const char16_t separator = DecimalSeparator();
    std::size_t i = 0;

    while (i < n && text[i] == u' ') ++i;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';

    // N is exact in 64-bit integers as long as it fits; every step of the
    // extended build is exact there too, so the switch changes nothing.
    std::uint64_t small = 0;
    Ext wide = 0;
    bool isWide = false;
    bool overflow = false;
    auto takeDigit = [&](unsigned d) {
        if (!isWide) {
            // This bound keeps small * 10 + 9 within 64 bits; the first digit past it moves the
            // build to extended.
            if (small <= (UINT64_MAX - 9) / 10) {
                small = small * 10 + d;
                return;
            }
            wide = static_cast<Ext>(small);
            isWide = true;
        }
        wide = wide * 10;
        wide = wide + d;
        if (IsInf(wide)) overflow = true;
    };

    bool mantissa = false;
    for (; i < n && IsDigit(text[i]) && !overflow; ++i, mantissa = true) takeDigit(text[i] - u'0');
    long long fractionDigits = 0;
    if (!overflow && i < n && text[i] == separator) {
        ++i;
        mantissa = true;
        for (; i < n && IsDigit(text[i]) && !overflow; ++i, ++fractionDigits) takeDigit(text[i] - u'0');
    }
    if (overflow || !mantissa) ThrowNotANumber(text);

    int exponent = 0;
    if (i < n && (text[i] == u'E' || text[i] == u'e')) {
        ++i;
        bool negativeExponent = false;
        if (i < n && (text[i] == u'+' || text[i] == u'-')) negativeExponent = text[i++] == u'-';
        // Reading stops once exponent reaches 500, so in "1E5000" the last "0" stays unread and
        // the check below rejects the text.
        for (; i < n && IsDigit(text[i]) && exponent < 500; ++i) exponent = exponent * 10 + (text[i] - u'0');
        if (negativeExponent) exponent = -exponent;
    }
    while (i < n && text[i] == u' ') ++i;
    if (i != n) ThrowNotANumber(text);

    const Ext number = isWide ? wide : static_cast<Ext>(small);
    // Example: "12.5E3" gives N = 125, fractionDigits = 1, scale = 2, so 12500.
    const long long scale = exponent - fractionDigits;
    Ext magnitude = 0;
    // Scales at or below -5120 give 0 without the call, which also keeps a huge fraction count out
    // of the int cast.
    if (scale > -5120) {
        magnitude = ScaleByPowerOfTen(number, static_cast<int>(scale));
        if (IsInf(magnitude)) ThrowNotANumber(text);
    }
    return negative ? -magnitude : magnitude;
}

}  // namespace orbitula
