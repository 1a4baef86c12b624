// runtime/Arith.h: the arithmetic model.
//
// Intermediates are 80-bit extended values (`Ext`), rounded to nearest. Every
// step that could fault goes through one of the checks below, so an invalid
// operation, a division by zero or an overflow raises ArithmeticError at the
// step itself and no infinity or NaN ever lives on. Underflow and inexact
// results stay silent. Checking values instead of reading the FPU status flags
// is deliberate: the compiler may move operations across flag reads.
#pragma once

#include <cmath>

#include "runtime/Errors.h"
#include "runtime/Ext.h"

namespace orbitula {

/// Passes a finite result on; a NaN is an invalid operation, an infinity an
/// overflow (operands are always finite, so no other source exists).
inline Ext Checked(Ext r)
{
    if (IsNan(r)) throw ArithmeticError(Fault::InvalidOperation);
    if (IsInf(r)) throw ArithmeticError(Fault::Overflow);
    return r;
}

inline Ext Add(Ext a, Ext b) { return Checked(a + b); }
inline Ext Sub(Ext a, Ext b) { return Checked(a - b); }
inline Ext Mul(Ext a, Ext b) { return Checked(a * b); }

/// a / b; 0/0 is an invalid operation, x/0 a division by zero.
inline Ext Div(Ext a, Ext b)
{
    if (b == 0) throw ArithmeticError(a == 0 ? Fault::InvalidOperation : Fault::DivisionByZero);
    return Checked(a / b);
}

/// Rounds to double (nearest, ties to even). Overflow is judged after rounding:
/// a value just above the largest double that rounds to it is stored.
inline double Store(Ext x)
{
    const double d = static_cast<double>(x);
    if (std::isinf(d)) throw ArithmeticError(Fault::Overflow);
    return d;
}

/// The real functions the complex operations rest on, each checked.
Ext Sqrt(Ext t);                          // t < 0: invalid operation
Ext Ln(Ext t);                            // t = 0: division by zero; t < 0: invalid
Ext Exp(Ext t);                           // beyond the extended range: overflow
Ext Atan(Ext t);                          // never fails
void SinCos(Ext theta, Ext& s, Ext& c);   // |theta| >= 2^63: invalid operation
/// m^p for m >= 0: square-and-multiply for whole |p| <= 2147483647, else 2^(p*log2 m).
Ext RealPower(Ext m, double p);

}  // namespace orbitula
