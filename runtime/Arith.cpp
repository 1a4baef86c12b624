#include "runtime/Arith.h"

#include <cfloat>
#include <cstdint>

namespace orbitula {

#ifdef ORBITULA_SOFT_EXT
// TEMPORARY, until the portable real functions replace these bodies: the
// software build borrows the C library's functions. Where long double is the
// x87 format the results are the x87 build's to the bit; elsewhere they are
// double approximations (not yet the same bits on every CPU).
namespace {
#if LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384
using Host = long double;
Host ToHost(Ext x) { return static_cast<long double>(x); }
Ext FromHost(Host x) { return Ext(x); }
Host HostLog(Host x) { return logl(x); }
Host HostExp(Host x) { return expl(x); }
Host HostAtan(Host x) { return atanl(x); }
Host HostSin(Host x) { return sinl(x); }
Host HostCos(Host x) { return cosl(x); }
Host HostExp2(Host x) { return exp2l(x); }
Host HostLog2(Host x) { return log2l(x); }
#else
using Host = double;
Host ToHost(Ext x) { return static_cast<double>(x); }
Ext FromHost(Host x) { return Ext(x); }
Host HostLog(Host x) { return std::log(x); }
Host HostExp(Host x) { return std::exp(x); }
Host HostAtan(Host x) { return std::atan(x); }
Host HostSin(Host x) { return std::sin(x); }
Host HostCos(Host x) { return std::cos(x); }
Host HostExp2(Host x) { return std::exp2(x); }
Host HostLog2(Host x) { return std::log2(x); }
#endif
Ext logl_(Ext x) { return FromHost(HostLog(ToHost(x))); }
Ext expl_(Ext x) { return FromHost(HostExp(ToHost(x))); }
Ext atanl_(Ext x) { return FromHost(HostAtan(ToHost(x))); }
Ext sinl_(Ext x) { return FromHost(HostSin(ToHost(x))); }
Ext cosl_(Ext x) { return FromHost(HostCos(ToHost(x))); }
Ext exp2l_(Ext x) { return FromHost(HostExp2(ToHost(x))); }
Ext log2l_(Ext x) { return FromHost(HostLog2(ToHost(x))); }
}  // namespace
#define logl logl_
#define expl expl_
#define atanl atanl_
#define sinl sinl_
#define cosl cosl_
#define exp2l exp2l_
#define log2l log2l_
#endif

Ext Sqrt(Ext t)
{
    if (t < 0) throw ArithmeticError(Fault::InvalidOperation);
    return RawSqrt(t);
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
    if (Abs(theta) >= 0x1p63L) throw ArithmeticError(Fault::InvalidOperation);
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
