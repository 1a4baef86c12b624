/*
 * Builds a tick label from the integer digits of multiple times mantissa and moves the decimal
 * separator by the exponent, rather than formatting a floating value, except far from 1.
 */
#include "view/TickText.h"

#include <cstdlib>

#include "runtime/NumText.h"

namespace orbitula {

std::u16string TickNumber(std::int64_t multiple, int mantissa, int exponent)
{
    const char16_t separator = DecimalSeparator();
    // Without this, zero with exponent 2 would come out as "000".
    if (multiple == 0) return u"0";
    if (exponent > 15 || exponent < -20) {
        // Far from 1 the 15 digits of the number text are plenty.
        return FormatReal(ScaleByPowerOfTen(static_cast<Ext>(multiple) * mantissa, exponent));
    }
    const bool negative = multiple < 0;
    const auto magnitude = static_cast<unsigned long long>(std::llabs(multiple)) * static_cast<unsigned>(mantissa);
    std::u16string digits = FromUtf8(std::to_string(magnitude));
    if (exponent >= 0) {
        digits.append(static_cast<std::size_t>(exponent), u'0');
    } else {
        const auto decimals = static_cast<std::size_t>(-exponent);
        // Pads so that a digit comes before the separator: 15 with exponent -3 becomes "0015",
        // then "0,015".
        if (digits.size() <= decimals) digits.insert(0, decimals - digits.size() + 1, u'0');
        digits.insert(digits.size() - decimals, 1, separator);
        while (digits.back() == u'0') digits.pop_back();
        // For 4 x 5 x 10^-1, "2,0" loses its zero above and its separator here, leaving "2".
        if (digits.back() == separator) digits.pop_back();
    }
    return negative ? u'-' + digits : digits;
}

}  // namespace orbitula
