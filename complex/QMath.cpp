/*
 * Implements the complex operations declared in QMath.h: parts are formed in extended with Arith's
 * checked steps and rounded to double by Store. Unguarded operations let ArithmeticError escape.
 * CDiv, CExp and CLn catch it, report the answer to NoteGuard (kept only while a TGuardWatch
 * lives) and write their fixed value instead. CSqrt and CPower work in polar form through CArg and
 * CAbs; CPower also hands b = 2 to CSqr and complex exponents to CLn, CMul and CExp.
 */
#include "complex/QMath.h"

#include "complex/GuardNote.h"

namespace orbitula {

namespace {

constexpr Ext kPiE = 0xc.90fdaa22168c235p-2L;     // pi rounded to extended
constexpr Ext kHalfPiE = 0xc.90fdaa22168c235p-3L; // pi/2 rounded to extended
constexpr double kPiD = 3.141592653589793;

}  // namespace

void CAdd(const TComplex& a, const TComplex& b, TComplex& result)
{
    result.Re = Store(Add(a.Re, b.Re));
    result.Im = Store(Add(a.Im, b.Im));
}

void CSub(const TComplex& a, const TComplex& b, TComplex& result)
{
    result.Re = Store(Sub(a.Re, b.Re));
    result.Im = Store(Sub(a.Im, b.Im));
}

void CMul(const TComplex& a, const TComplex& b, TComplex& result)
{
    result.Re = Store(Sub(Mul(a.Re, b.Re), Mul(a.Im, b.Im)));
    result.Im = Store(Add(Mul(a.Im, b.Re), Mul(a.Re, b.Im)));
}

void CDiv(const TComplex& a, const TComplex& b, TComplex& result)
{
    // Squares of doubles neither overflow nor vanish in extended.
    const Ext n = Ext(b.Re) * b.Re + Ext(b.Im) * b.Im;
    // A zero divisor is answered without an exception: noted as DivisionByZero, with the result
    // ComplexOverflow.
    if (n == 0) {
        NoteGuard(TGuard::Division, Fault::DivisionByZero);
        result = ComplexOverflow;
        return;
    }
    try {
        // a times the conjugate of b, over |b|^2. For example, a = 1 and b = i give n = 1, Re = 0
        // and Im = -1, so the quotient is -i.
        result.Re = Store(Div(Add(Mul(a.Re, b.Re), Mul(a.Im, b.Im)), n));
        result.Im = Store(Div(Sub(Mul(a.Im, b.Re), Mul(a.Re, b.Im)), n));
    } catch (const ArithmeticError& e) {
        NoteGuard(TGuard::Division, e.kind());
        result = ComplexOverflow;
    }
}

void CRe(const TComplex& z, TComplex& result)
{
    result.Re = z.Re;
    result.Im = 0.0;
}

void CIm(const TComplex& z, TComplex& result)
{
    result.Re = 0.0;
    result.Im = z.Im;
}

void CConj(const TComplex& z, TComplex& result)
{
    result.Re = z.Re;
    result.Im = -z.Im;
}

void CAbs(const TComplex& z, TComplex& result)
{
    // The squares use plain extended arithmetic; only the root goes through the checked Sqrt.
    result.Re = Store(Sqrt(Ext(z.Re) * z.Re + Ext(z.Im) * z.Im));
    result.Im = 0.0;
}

void CArg(const TComplex& z, TComplex& result)
{
    const double x = z.Re;
    const double y = z.Im;
    // The steps run in order; a later one overrides what an earlier one set.
    double phi = 0.0;
    double t = 0.0;
    if (x != 0)
        t = static_cast<double>(Atan(Abs(Ext(y) / x)));
    else if (y != 0)
        phi = static_cast<double>(y < 0 ? -kHalfPiE : kHalfPiE);
    if (y == 0) phi = x > 0 ? 0.0 : kPiD;
    if (x > 0) {
        if (y > 0) phi = t;
        else if (y < 0) phi = -t;
    }
    if (x < 0) {
        if (y > 0) phi = static_cast<double>(kPiE - t);
        else if (y < 0) phi = static_cast<double>(t - kPiE);
    }
    if (x == 0 && y == 0) phi = 0.0;
    result.Re = phi;
    result.Im = 0.0;
}

void CSqr(const TComplex& z, TComplex& result)
{
    const Ext x = z.Re;
    const Ext y = z.Im;
    result.Re = Store(Sub(Mul(x, x), Mul(y, y)));
    result.Im = Store(Mul(2 * x, y));
}

void CSqrt(const TComplex& z, TComplex& result)
{
    TComplex arg;
    CArg(z, arg);
    // Half the argument lies in (-pi/2, pi/2], so the root has a non-negative real part.
    const Ext theta = Ext(arg.Re) * 0.5L;
    Ext s, c;
    SinCos(theta, s, c);
    TComplex modulus;
    CAbs(z, modulus);
    // The root of the modulus is rounded to double before it scales the cosine and sine.
    const double r = Store(Sqrt(modulus.Re));
    result.Re = Store(Mul(c, r));
    result.Im = Store(Mul(s, r));
}

void CExp(const TComplex& z, TComplex& result)
{
    try {
        Ext s, c;
        SinCos(z.Im, s, c);
        // exp of the real part is rounded to double; an overflow for a large real part lands in
        // the catch.
        const double g = Store(Exp(z.Re));
        result.Re = Store(Mul(c, g));
        result.Im = Store(Mul(s, g));
    } catch (const ArithmeticError& e) {
        NoteGuard(TGuard::Exp, e.kind());
        result = ComplexOverflow;
    }
}

void CLn(const TComplex& z, TComplex& result)
{
    try {
        TComplex modulus;
        CAbs(z, modulus);
        // A fault of Ln or CAbs gives (0, 0) through the catch below.
        result.Re = Store(Ln(modulus.Re));
        TComplex arg;
        CArg(z, arg);
        result.Im = arg.Re;
    } catch (const ArithmeticError& e) {
        NoteGuard(TGuard::Ln, e.kind());
        result = TComplex{0.0, 0.0};
    }
}

void CPower(const TComplex& a, const TComplex& b, TComplex& result)
{
    // Only an exact 2 + 0i takes CSqr, so z^2 matches z*z bit for bit.
    if (b.Re == 2 && b.Im == 0) {
        CSqr(a, result);
        return;
    }
    // A complex exponent goes through exp(b ln a), where CLn and CExp answer their own faults and
    // CMul does not.
    if (b.Im != 0) {
        TComplex logA, product;
        CLn(a, logA);
        CMul(b, logA, product);
        CExp(product, result);
        return;
    }
    const double p = b.Re;
    TComplex arg;
    CArg(a, arg);
    const Ext theta = Mul(arg.Re, p);
    Ext s, c;
    SinCos(theta, s, c);
    TComplex modulus;
    CAbs(a, modulus);
    // A real exponent scales the angle by p and raises the modulus to p. For example, a = -4 and b
    // = 0.5 give theta = pi/2 and r = 2, so the result is about 2i.
    const double r = Store(RealPower(modulus.Re, p));
    result.Re = Store(Mul(c, r));
    result.Im = Store(Mul(s, r));
}

}  // namespace orbitula
