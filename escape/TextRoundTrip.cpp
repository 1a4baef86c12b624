#include "escape/TextRoundTrip.h"

#include <cmath>

#include "runtime/NumText.h"

namespace orbitula {

bool RoundTripThroughText(double x, double& out) noexcept
{
    // FormatReal writes 0.d x 10^e in one of three layouts; in each of them
    // ParseReal reads the digits d as one whole number N (a padding zero
    // before the separator only where no scaling follows) and scales N by
    // 10^(e - count). So the value read back is that scaling of d itself.
    if (x == 0) {
        out = 0.0;  // "0", for -0 too
        return true;
    }
    const TFifteenDigits digits = FifteenDigits(x);
    const Ext magnitude = ScaleByPowerOfTen(static_cast<Ext>(digits.Digits), digits.Exponent - digits.Count);
    const double stored = static_cast<double>(magnitude);
    if (std::isinf(stored)) return false;
    out = x < 0 ? -stored : stored;
    return true;
}

bool IsPlainSeparator(char16_t separator) noexcept
{
    const bool digit = separator >= u'0' && separator <= u'9';
    return !digit && separator != u'E' && separator != u'e' && separator != u'+' && separator != u'-' &&
           separator != u' ' && separator != u'\0';
}

}  // namespace orbitula
