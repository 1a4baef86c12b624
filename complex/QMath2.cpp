#include "complex/QMath2.h"

namespace orbitula {

namespace {

constexpr double kSinhCoshFailure = 1e11;

// The shape shared by all eight: sine and cosine first, then SinhCosh; the
// caller combines them. Any fault anywhere makes the result ComplexOverflow.
template <typename Body>
void Guarded(TComplex& result, Body body)
{
    try {
        body();
    } catch (const ArithmeticError&) {
        result = ComplexOverflow;
    }
}

}  // namespace

void SinhCosh(double t, double& sinh, double& cosh)
{
    try {
        const double a = Store(Mul(Exp(t), 0.5L));
        if (a == 0) {
            sinh = cosh = kSinhCoshFailure;
            return;
        }
        const double b = Store(Div(1, Mul(4, a)));
        sinh = Store(Sub(a, b));
        cosh = Store(Add(a, b));
    } catch (const ArithmeticError&) {
        sinh = cosh = kSinhCoshFailure;
    }
}

void CSin(const TComplex& z, TComplex& result)
{
    Guarded(result, [&] {
        Ext s, c;
        SinCos(z.Re, s, c);
        double sh, ch;
        SinhCosh(z.Im, sh, ch);
        result.Re = Store(Mul(s, ch));
        result.Im = Store(Mul(c, sh));
    });
}

void CCos(const TComplex& z, TComplex& result)
{
    Guarded(result, [&] {
        Ext s, c;
        SinCos(z.Re, s, c);
        double sh, ch;
        SinhCosh(z.Im, sh, ch);
        result.Re = Store(Mul(c, ch));
        result.Im = -Store(Mul(s, sh));
    });
}

void CTan(const TComplex& z, TComplex& result)
{
    Guarded(result, [&] {
        Ext s, c;
        SinCos(2 * Ext(z.Re), s, c);
        double sh, ch;
        SinhCosh(Store(2 * Ext(z.Im)), sh, ch);
        const double d = Store(Add(c, ch));
        result.Re = Store(Div(s, d));
        result.Im = Store(Div(sh, d));
    });
}

void CCotan(const TComplex& z, TComplex& result)
{
    Guarded(result, [&] {
        Ext s, c;
        SinCos(2 * Ext(z.Re), s, c);
        double sh, ch;
        SinhCosh(Store(2 * Ext(z.Im)), sh, ch);
        const double d = Store(Sub(ch, c));
        result.Re = Store(Div(s, d));
        result.Im = -Store(Div(sh, d));
    });
}

void CSinh(const TComplex& z, TComplex& result)
{
    Guarded(result, [&] {
        Ext s, c;
        SinCos(z.Im, s, c);
        double sh, ch;
        SinhCosh(z.Re, sh, ch);
        result.Re = Store(Mul(c, sh));
        result.Im = Store(Mul(s, ch));
    });
}

void CCosh(const TComplex& z, TComplex& result)
{
    Guarded(result, [&] {
        Ext s, c;
        SinCos(z.Im, s, c);
        double sh, ch;
        SinhCosh(z.Re, sh, ch);
        result.Re = Store(Mul(c, ch));
        result.Im = Store(Mul(s, sh));
    });
}

void CTanh(const TComplex& z, TComplex& result)
{
    Guarded(result, [&] {
        Ext s, c;
        SinCos(2 * Ext(z.Im), s, c);
        double sh, ch;
        SinhCosh(Store(2 * Ext(z.Re)), sh, ch);
        const double d = Store(Add(c, ch));
        result.Re = Store(Div(sh, d));
        result.Im = Store(Div(s, d));
    });
}

void CCotanh(const TComplex& z, TComplex& result)
{
    Guarded(result, [&] {
        Ext s, c;
        SinCos(2 * Ext(z.Im), s, c);
        double sh, ch;
        SinhCosh(Store(2 * Ext(z.Re)), sh, ch);
        const double d = Store(Sub(ch, c));
        result.Re = Store(Div(sh, d));
        result.Im = -Store(Div(s, d));
    });
}

}  // namespace orbitula
