// complex/QMath.h: complex values and the algebraic and exponential operations.
//
// Every operation has one of the two shapes TUnaryFunc / TBinaryFunc: operands
// by reference, never modified, and the result written into a separate record
// of the caller's. Parts are formed in extended and rounded to double when
// stored. "Unguarded" operations let ArithmeticError escape; guarded ones
// return their failure value instead.
#pragma once

#include <type_traits>

#include "runtime/Arith.h"

namespace orbitula {

struct TComplex {
    double Re = 0.0;
    double Im = 0.0;
};
static_assert(std::is_trivially_copyable_v<TComplex> && sizeof(TComplex) == 16);

/// What guarded operations return in place of a result: 1e11 + 1e11i.
inline constexpr TComplex ComplexOverflow{1e11, 1e11};

using TUnaryFunc = void (*)(const TComplex& z, TComplex& result);
using TBinaryFunc = void (*)(const TComplex& a, const TComplex& b, TComplex& result);

void CAdd(const TComplex& a, const TComplex& b, TComplex& result);    // unguarded
void CSub(const TComplex& a, const TComplex& b, TComplex& result);    // unguarded
void CMul(const TComplex& a, const TComplex& b, TComplex& result);    // unguarded
/// ComplexOverflow for a zero divisor and for any fault of the quotient.
void CDiv(const TComplex& a, const TComplex& b, TComplex& result);
/// a^b: CSqr for b = 2, exp(b ln a) for complex b, else the polar form (unguarded).
void CPower(const TComplex& a, const TComplex& b, TComplex& result);

void CRe(const TComplex& z, TComplex& result);     // (x, 0)
void CIm(const TComplex& z, TComplex& result);     // (0, y)
void CConj(const TComplex& z, TComplex& result);   // (x, -y)
void CAbs(const TComplex& z, TComplex& result);    // (|z|, 0), unguarded
void CArg(const TComplex& z, TComplex& result);    // (arg z in (-pi, pi], 0), never fails
void CSqr(const TComplex& z, TComplex& result);    // z*z, unguarded; equals CMul(z, z) bit for bit
void CSqrt(const TComplex& z, TComplex& result);   // principal root, unguarded
void CExp(const TComplex& z, TComplex& result);    // ComplexOverflow on any fault
void CLn(const TComplex& z, TComplex& result);     // (0, 0) on any fault

}  // namespace orbitula
