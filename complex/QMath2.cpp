/*
 * Computes the complex sine, cosine, tangent and cotangent and their hyperbolic counterparts from
 * the real sine and cosine of one part of z and SinhCosh of the other. Each function runs its body
 * through Guarded, which turns any ArithmeticError into a guard note and a ComplexOverflow result.
 * SinhCosh guards itself instead, so its failure value reaches the callers as an ordinary number.
 * The tangent-like functions use doubled arguments, so that one division by a shared denominator
 * gives both parts.
 */
#include "complex/QMath2.h"

#include "complex/GuardNote.h"

namespace orbitula {

namespace {

constexpr double kSinhCoshFailure = 1e11;

// All eight are guarded alike: any fault makes the whole result ComplexOverflow.
template <typename Body>
void Guarded(TComplex& result, Body body)
{
    try {
        body();
    } catch (const ArithmeticError& e) {
        NoteGuard(TGuard::Circular, e.kind());
        // The whole result is replaced, so a real part written before a fault in the imaginary
        // part does not survive.
        result = ComplexOverflow;
    }
}

struct TParts {
    Ext s, c;       // sine and cosine of the angle, unrounded
    double sh, ch;  // SinhCosh of the hyperbolic argument
};

// The four values all eight combine, sine and cosine always before SinhCosh.
TParts Parts(Ext angle, double hyperbolic)
{
    TParts p{};
    SinCos(angle, p.s, p.c);
    SinhCosh(hyperbolic, p.sh, p.ch);
    return p;
}

}  // namespace

void SinhCosh(double t, double& sinh, double& cosh)
{
    try {
        // With a = e^t/2, the value 1/(4a) equals e^-t/2, so sinh = a - b and cosh = a + b; for t
        // = 0, a = b = 0.5, giving 0 and 1.
        const double a = Store(Mul(Exp(t), 0.5L));
        // e^t/2 rounds to zero for a large negative t, and the next step would then divide by
        // zero.
        if (a == 0) {
            NoteGuard(TGuard::SinhCosh, std::nullopt);
            sinh = cosh = kSinhCoshFailure;
            return;
        }
        const double b = Store(Div(1, Mul(4, a)));
        sinh = Store(Sub(a, b));
        cosh = Store(Add(a, b));
    } catch (const ArithmeticError& e) {
        NoteGuard(TGuard::SinhCosh, e.kind());
        sinh = cosh = kSinhCoshFailure;
    }
}

void CSin(const TComplex& z, TComplex& result)
{
    Guarded(result, [&] {
        // sin(x+iy) = sin x cosh y + i cos x sinh y.
        const TParts p = Parts(z.Re, z.Im);
        result.Re = Store(Mul(p.s, p.ch));
        result.Im = Store(Mul(p.c, p.sh));
    });
}

void CCos(const TComplex& z, TComplex& result)
{
    Guarded(result, [&] {
        const TParts p = Parts(z.Re, z.Im);
        result.Re = Store(Mul(p.c, p.ch));
        // cos(x+iy) = cos x cosh y - i sin x sinh y.
        result.Im = -Store(Mul(p.s, p.sh));
    });
}

void CTan(const TComplex& z, TComplex& result)
{
    Guarded(result, [&] {
        // tan(x+iy) = (sin 2x + i sinh 2y) / (cos 2x + cosh 2y); the doubled imaginary part is
        // stored because SinhCosh takes a double, while the angle stays extended.
        const TParts p = Parts(2 * Ext(z.Re), Store(2 * Ext(z.Im)));
        const double d = Store(Add(p.c, p.ch));
        result.Re = Store(Div(p.s, d));
        result.Im = Store(Div(p.sh, d));
    });
}

void CCotan(const TComplex& z, TComplex& result)
{
    Guarded(result, [&] {
        const TParts p = Parts(2 * Ext(z.Re), Store(2 * Ext(z.Im)));
        // cot(x+iy) = (sin 2x - i sinh 2y) / (cosh 2y - cos 2x).
        const double d = Store(Sub(p.ch, p.c));
        result.Re = Store(Div(p.s, d));
        result.Im = -Store(Div(p.sh, d));
    });
}

void CSinh(const TComplex& z, TComplex& result)
{
    Guarded(result, [&] {
        // For the hyperbolic functions the roles swap: the angle is Im and the hyperbolic argument
        // is Re, as in sinh(x+iy) = sinh x cos y + i cosh x sin y.
        const TParts p = Parts(z.Im, z.Re);
        result.Re = Store(Mul(p.c, p.sh));
        result.Im = Store(Mul(p.s, p.ch));
    });
}

void CCosh(const TComplex& z, TComplex& result)
{
    Guarded(result, [&] {
        const TParts p = Parts(z.Im, z.Re);
        result.Re = Store(Mul(p.c, p.ch));
        result.Im = Store(Mul(p.s, p.sh));
    });
}

void CTanh(const TComplex& z, TComplex& result)
{
    Guarded(result, [&] {
        // tanh(x+iy) = (sinh 2x + i sin 2y) / (cosh 2x + cos 2y).
        const TParts p = Parts(2 * Ext(z.Im), Store(2 * Ext(z.Re)));
        const double d = Store(Add(p.c, p.ch));
        result.Re = Store(Div(p.sh, d));
        result.Im = Store(Div(p.s, d));
    });
}

void CCotanh(const TComplex& z, TComplex& result)
{
    Guarded(result, [&] {
        const TParts p = Parts(2 * Ext(z.Im), Store(2 * Ext(z.Re)));
        // coth(x+iy) = (sinh 2x - i sin 2y) / (cosh 2x - cos 2y).
        const double d = Store(Sub(p.ch, p.c));
        result.Re = Store(Div(p.sh, d));
        result.Im = -Store(Div(p.s, d));
    });
}

}  // namespace orbitula
