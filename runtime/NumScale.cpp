#include "runtime/NumText.h"

#include "runtime/Pow10.h"

namespace orbitula {

Ext ScaleByPowerOfTen(Ext x, int n)
{
    if (n == 0) return x;
    if (n <= -5120) return 0;
    const unsigned m = n < 0 ? 0u - static_cast<unsigned>(n) : static_cast<unsigned>(n);
    const unsigned mid = (m / 32) % 16;
    unsigned large = m / 512;
    if (n > 0) {
        x *= kPow10Small[m % 32];
        if (mid != 0) x *= kPow10Mid[mid];
        // Beyond 10^5119 (never asked for by the conversions) the largest
        // factor repeats; two of them already overflow any non-zero value.
        for (; large > 9 && x != 0 && !IsInf(x); large -= 9) x *= kPow10Large[9];
        if (large > 9) return x;
        if (large != 0) x *= kPow10Large[large];
    } else {
        x /= kPow10Small[m % 32];
        if (mid != 0) x /= kPow10Mid[mid];
        if (large != 0) x /= kPow10Large[large];
    }
    return x;
}

}  // namespace orbitula
