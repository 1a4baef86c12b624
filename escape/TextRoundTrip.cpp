#include "escape/TextRoundTrip.h"

#include "runtime/NumText.h"

namespace orbitula {

bool RoundTripThroughText(double x, double& out) noexcept
{
    // First version: the composition itself.
    try {
        out = Store(ParseReal(FormatReal(x)));
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace orbitula
