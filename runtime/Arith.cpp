#include "runtime/Arith.h"

#include <cstdint>

namespace orbitula {

Ext Sqrt(Ext t)
{
    if (t < 0) throw ArithmeticError(Fault::InvalidOperation);
    return sqrtl(t);
}

Ext Ln(Ext t)
{
    if (t == 0) throw ArithmeticError(Fault::DivisionByZero);
    if (t < 0) throw ArithmeticError(Fault::InvalidOperation);
    return Checked(logl(t));
}

Ext Exp(Ext t) { return Checked(expl(t)); }

Ext Atan(Ext t) { return atanl(t); }

void SinCos(Ext theta, Ext& s, Ext& c)
{
    // The x87 sine and cosine are defined only below 2^63.
    if (fabsl(theta) >= 0x1p63L) throw ArithmeticError(Fault::InvalidOperation);
    s = sinl(theta);
    c = cosl(theta);
}

Ext RealPower(Ext m, double p)
{
    if (p == std::trunc(p) && std::fabs(p) <= 2147483647.0) {
        if (p == 0) return 1;
        auto bits = static_cast<std::uint32_t>(std::fabs(p));
        Ext result = 1;
        Ext square = m;
        // Lowest bit first; square only while bits remain, so no needless overflow.
        for (;;) {
            if (bits & 1u) result = Mul(result, square);
            bits >>= 1;
            if (bits == 0) break;
            square = Mul(square, square);
        }
        return p < 0 ? Div(1, result) : result;
    }
    if (m == 0) return 0;
    return Checked(exp2l(Mul(p, log2l(m))));
}

}  // namespace orbitula
