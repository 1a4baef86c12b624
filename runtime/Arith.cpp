#include "runtime/Arith.h"

#include <cstdint>

#include "runtime/RealFunctions.h"

namespace orbitula {

Ext Sqrt(Ext t)
{
    if (t < 0) throw ArithmeticError(Fault::InvalidOperation);
    return RawSqrt(t);
}

Ext Ln(Ext t)
{
    if (t == 0) throw ArithmeticError(Fault::DivisionByZero);
    if (t < 0) throw ArithmeticError(Fault::InvalidOperation);
    return Checked(real::Ln(t));
}

Ext Exp(Ext t) { return Checked(real::Exp(t)); }

Ext Atan(Ext t) { return real::Atan(t); }

void SinCos(Ext theta, Ext& s, Ext& c)
{
    // Angles of 2^63 and more are an invalid operation, as for the x87 instructions.
    if (Abs(theta) >= 0x1p63L) throw ArithmeticError(Fault::InvalidOperation);
    real::SinCos(theta, s, c);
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
    return Checked(real::Exp2(Mul(p, real::Log2(m))));
}

}  // namespace orbitula
