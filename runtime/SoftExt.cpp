#include "runtime/SoftExt.h"

#include <cmath>

namespace orbitula {

namespace {

// floor(sqrt(m)) for 2^126 <= m < 2^128: a double estimate, one Newton step,
// then exact correction.
std::uint64_t IntegerSquareRoot(unsigned __int128 m, bool& inexact)
{
    auto r = static_cast<unsigned __int128>(std::sqrt(static_cast<double>(m)));
    if (r >> 64) r = ~std::uint64_t{0};
    r = (r + m / r) >> 1;
    if (r >> 64) r = ~std::uint64_t{0};
    while (r * r > m) --r;
    // (r + 1)^2 <= m, written so that nothing overflows
    while (m - r * r >= 2 * r + 1) ++r;
    inexact = r * r != m;
    return static_cast<std::uint64_t>(r);
}

}  // namespace

SoftExt SoftExt::SquareRoot(SoftExt a)
{
    if (a.IsNaN()) return PropagateNaN(a, a);
    if (a.IsZero()) return a;
    if (a.Negative()) return Indefinite();
    if (a.IsInf()) return a;
    const Unpacked x = Unpack(a);
    // x = m * 2^(2k) with m = sig << s in [2^126, 2^128)
    const int s = ((x.e - 63 - 64) & 1) == 0 ? 64 : 63;
    const unsigned __int128 m = static_cast<unsigned __int128>(x.sig) << s;
    const int twiceK = x.e - 63 - s;
    bool inexact = false;
    std::uint64_t r = IntegerSquareRoot(m, inexact);
    // The root is irrational where inexact, so no tie: above r + 1/2 exactly
    // when m - r^2 > r.
    int e = twiceK / 2 + 63;
    if (inexact && m - static_cast<unsigned __int128>(r) * r > r) {
        if (++r == 0) {
            r = std::uint64_t{1} << 63;
            ++e;
        }
    }
    return Make(false, static_cast<std::uint16_t>(e + kBias), r);
}

}  // namespace orbitula
