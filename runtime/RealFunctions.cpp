#include "runtime/RealFunctions.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

#include "runtime/ExtParts.h"
#include "runtime/Fixed128.h"
#include "runtime/RealTables.h"

namespace orbitula::real {
namespace {

constexpr std::uint64_t kTop = std::uint64_t{1} << 63;

/// Taylor coefficients as signed Q126: sign^i / denominator(i).
template <std::size_t N, typename Denominator>
constexpr std::array<I128, N> Coefficients(bool alternating, Denominator denominator)
{
    std::array<I128, N> c{};
    for (std::size_t i = 0; i < N; ++i) {
        const U128 d = denominator(i);
        const auto v = static_cast<I128>(((U128(1) << 126) + d / 2) / d);
        c[i] = alternating && (i % 2 == 1) ? -v : v;
    }
    return c;
}

constexpr U128 Factorial(std::size_t n)
{
    U128 f = 1;
    for (std::size_t k = 2; k <= n; ++k) f *= k;
    return f;
}

// e^r = sum r^i / i!; |r| <= 2^-9, so r^12 / 12! is below 2^-136.
constexpr auto kExpSeries = Coefficients<12>(false, [](std::size_t i) { return Factorial(i); });
// (e^t - 1) / t = sum t^i / (i + 1)!; |t| < 2^-9.
constexpr auto kExpM1Series = Coefficients<12>(false, [](std::size_t i) { return Factorial(i + 1); });
// ln(1 + u) / u = sum (-u)^i / (i + 1); |u| <= 2^-16.
constexpr auto kLnSeries = Coefficients<8>(true, [](std::size_t i) { return U128(i + 1); });
// (u - ln(1 + u)) / u^2 = sum (-u)^i / (i + 2).
constexpr auto kLnTailSeries = Coefficients<7>(true, [](std::size_t i) { return U128(i + 2); });
// atan(z) / z = sum (-z^2)^i / (2i + 1); |z| <= 2^-7.
constexpr auto kAtanSeries = Coefficients<9>(true, [](std::size_t i) { return U128(2 * i + 1); });
// sin(d) / d = sum (-d^2)^i / (2i + 1)!, cos(d) = sum (-d^2)^i / (2i)!; |d| <= 2^-7.
constexpr auto kSinSeries = Coefficients<8>(true, [](std::size_t i) { return Factorial(2 * i + 1); });
constexpr auto kCosSeries = Coefficients<8>(true, [](std::size_t i) { return Factorial(2 * i); });

/// c[0] + x (c[1] + x (c[2] + ...)) in Q126 for x in Q127. The terms from c[Wide]
/// on are so small at the callers' |x| that 64 bits carry them (x^Wide below 2^-64).
template <std::size_t Wide, std::size_t N>
I128 Series(I128 x, const std::array<I128, N>& c)
{
    const auto x63 = static_cast<std::int64_t>(x >> 64);
    auto narrow = static_cast<std::int64_t>(c[N - 1] >> 63);
    for (std::size_t i = N - 1; i-- > Wide;)
        narrow = static_cast<std::int64_t>(c[i] >> 63) + static_cast<std::int64_t>((I128(x63) * narrow) >> 63);
    I128 acc = I128(narrow) << 63;
    for (std::size_t i = Wide; i-- > 0;) acc = c[i] + MulQ127(x, acc);
    return acc;
}

/// An operand as sign, unbiased exponent and a significand whose top bit is
/// set (subnormals normalised); Significand 0 for a zero.
struct TOperand {
    bool Negative = false;
    bool Special = false;  // infinity or NaN
    int Exponent = 0;
    std::uint64_t Significand = 0;

    bool IsInfinity() const { return Special && Significand << 1 == 0; }
};

TOperand Unpack(Ext x)
{
    const TExtParts p = PartsOf(x);
    TOperand u{p.Negative, p.Exponent == 0x7FFF, 0, p.Significand};
    if (u.Special || p.Significand == 0) return u;
    const int lz = std::countl_zero(p.Significand);
    u.Significand <<= lz;
    u.Exponent = std::max<int>(p.Exponent, 1) - kExtBias - lz;
    return u;
}

Ext One() { return FromParts({false, kExtBias, kTop}); }
Ext Zero() { return FromParts({false, 0, 0}); }
Ext Infinity(bool negative) { return FromParts({negative, 0x7FFF, kTop}); }
Ext NotANumber() { return FromParts({true, 0x7FFF, kTop | (kTop >> 1)}); }

// ---- e^t and 2^t ---------------------------------------------------------

/// 2^(n / 256) e^r for |r| <= 2^-9 (Q127).
Ext ExpKernel(std::int64_t n, I128 r)
{
    const I128 er = Series<8>(r, kExpSeries);  // Q126
    const TU256 m = MulWide(kExp2Steps[n & 255], static_cast<U128>(er));  // Q253
    return RoundToExt({false, m.Hi, static_cast<int>(n >> 8) - 125});
}

// ---- ln and log2 -----------------------------------------------------------

/// t = 2^Exponent (1 + U) / (c1 c2) with -ln(c1 c2) = Tables; U exact.
struct TLogParts {
    int Exponent = 0;
    I128 Tables = 0;  // Q127
    I128 U = 0;       // Q127, |U| <= 2^-16
    bool Pure = false;  // Exponent 0 and c1 = c2 = 1: the logarithm is ln(1 + U) alone
};

TLogParts ReduceLog(const TOperand& t)
{
    TLogParts r;
    r.Exponent = t.Exponent;
    const auto idx = static_cast<int>((t.Significand >> 55) & 255);
    if (idx == 255) ++r.Exponent;  // c1 = 1/2: a step of the exponent
    const U128 m = U128(t.Significand) << 1;                                  // Q64, in [1, 2)
    const I128 u1 = static_cast<I128>(m * kLnFirstC[idx]) - (I128(1) << 80);  // Q80, exact
    int k = static_cast<int>((u1 + (I128(1) << 63)) >> 64);
    k = std::clamp(k, kLnSecondFirst, kLnSecondLast);
    const int row = k - kLnSecondFirst;
    const I128 u2 = static_cast<I128>(static_cast<U128>((I128(1) << 80) + u1) * kLnSecondC[row]) - (I128(1) << 96);
    r.U = u2 << 31;
    r.Tables = static_cast<I128>(kLnFirstLog[idx]) + static_cast<I128>(kLnSecondLog[row]);
    r.Pure = r.Exponent == 0 && (idx == 0 || idx == 255) && k == 0;
    return r;
}

/// ln(1 + u) for the pure case, u exact (Q127): u - u^2 (1/2 - u/3 ...) summed in
/// Q255, so that a value next to a tie of u - u^2/2 (u = -2^-63, say) rounds the right way.
TWide LogOfOnePlus(I128 u)
{
    const U128 tail = static_cast<U128>(Series<4>(u, kLnTailSeries));  // Q126, about 1/2
    const U128 mu = Magnitude(u);                                          // below 2^112
    const TU256 square = MulWide(mu, mu);                                  // Q254, exact
    const TU256 high = MulWide(square.Hi, tail);
    const TU256 low = MulWide(square.Lo, tail);
    // u^2 tail in Q255: (high 2^128 + low) / 2^125, high below 2^222.
    const TU256 correction = Add({(high.Hi << 3) | (high.Lo >> 125), high.Lo << 3}, {0, (low.Hi << 3) | (low.Lo >> 125)});
    const TU256 magnitude = u < 0 ? Add({mu, 0}, correction) : Sub({mu, 0}, correction);
    return FromU256(u < 0, magnitude, -255);
}

int BitWidth(int e) { return static_cast<int>(std::bit_width(static_cast<unsigned>(e < 0 ? -e : e))); }

// ---- atan --------------------------------------------------------------------

/// num / den as signed Q127, for |num| < den.
I128 Divide(I128 num, U128 den)
{
    U128 n = Magnitude(num);
    const int s = LeadingZeros(den);
    den <<= s;
    n <<= s;
    // y ~ 2^127 / d for d = den / 2^127 in [1, 2): 62 bits from a division, one Newton step gives the rest.
    U128 y = (((U128(1) << 127) - 1) / static_cast<std::uint64_t>(den >> 64)) << 63;
    const auto err = static_cast<I128>((U128(1) << 127) - MulShift(den, y, 127));
    y += static_cast<U128>(MulQ127(static_cast<I128>(y), err));
    const auto q = static_cast<I128>(MulShift(n, y, 127));
    return num < 0 ? -q : q;
}

/// atan(z) for |z| <= 2^-7 (Q127); Q126.
I128 AtanSmall(I128 z)
{
    const I128 w = MulQ127(z, z);
    return MulQ127(z, Series<5>(w, kAtanSeries));
}

// ---- sin and cos -------------------------------------------------------------

struct TSinCos {
    TWide Sin;
    TWide Cos;
};

/// sin and cos of r = mant 2^exp in [0, pi/4] (mant's top bit 126 or 127).
TSinCos SinCosReduced(U128 mant, int exp)
{
    const int toQ127 = -(exp + 127);
    const U128 r = toQ127 >= 128 ? 0 : mant >> toQ127;  // Q127
    const auto j = static_cast<int>((r + (U128(1) << 120)) >> 121);
    if (j == 0) {
        // r < 2^-7: sin r = r (sin r / r) keeps the relative precision of r.
        const auto w = static_cast<I128>(MulShift(r, r, 127));
        const I128 sinOverR = Series<5>(w, kSinSeries);
        const int lz = LeadingZeros(mant);
        return {{false, MulShift(mant << lz, static_cast<U128>(sinOverR), 128), exp - lz + 2},
                FromFixed(Series<5>(w, kCosSeries), 126)};
    }
    const I128 d = static_cast<I128>(r) - (I128(j) << 121);
    const I128 w = MulQ127(d, d);
    const I128 sd = MulQ127(d, Series<5>(w, kSinSeries));  // Q126
    const I128 cd = Series<5>(w, kCosSeries);              // Q126
    const auto sj = static_cast<I128>(kSinSteps[j]);
    const auto cj = static_cast<I128>(kCosSteps[j]);
    return {FromFixed(MulQ127(sj, cd) + MulQ127(cj, sd), 126),
            FromFixed(MulQ127(cj, cd) - MulQ127(sj, sd), 126)};
}

/// |theta| = S 2^(e - 63), -1 <= e <= 62, as k quarter turns plus r, |r| <= pi/4.
struct TQuarterTurns {
    std::uint64_t K = 0;
    bool Negative = false;  // the sign of r
    U128 Mant = 0;          // |r| = Mant 2^Exp
    int Exp = 0;
};

TQuarterTurns ReduceAngle(std::uint64_t significand, int e)
{
    // S times the 320 bits of 2/pi: |theta| 2/pi = P 2^(e - 383), P in 6 words, least significant first.
    std::uint64_t p[7] = {};
    U128 carry = 0;
    for (int i = 0; i < 5; ++i) {
        const U128 prod = U128(significand) * kTwoOverPi[4 - i] + carry;
        p[i] = static_cast<std::uint64_t>(prod);
        carry = prod >> 64;
    }
    p[5] = static_cast<std::uint64_t>(carry);
    // Shifted left by e + 1 the whole quarter turns are word 6, the fraction words 5 down to 0.
    const int s = e + 1;
    if (s > 0) {
        for (int i = 6; i > 0; --i) p[i] = (p[i] << s) | (p[i - 1] >> (64 - s));
        p[0] <<= s;
    }
    TQuarterTurns q;
    q.K = p[6];
    std::uint64_t f[4] = {p[2], p[3], p[4], p[5]};  // the fraction's first 256 bits, least significant first
    if ((f[3] & kTop) != 0) {
        // Nearer the next quarter turn: r is negative, |r| from 1 - fraction.
        ++q.K;
        q.Negative = true;
        std::uint64_t carry1 = 1;
        for (auto& w : f) {
            w = ~w + carry1;
            carry1 = carry1 != 0 && w == 0 ? 1 : 0;
        }
    }
    int top = 3;
    while (top > 0 && f[top] == 0) --top;
    if (f[top] == 0) return q;  // cannot happen for a non-zero angle; r = 0 then
    const int lz = std::countl_zero(f[top]);
    // 128 bits from the leading one down, taken from up to three words.
    const std::uint64_t w2 = f[top];
    const std::uint64_t w1 = top >= 1 ? f[top - 1] : 0;
    const std::uint64_t w0 = top >= 2 ? f[top - 2] : 0;
    const U128 hi = (U128(w2) << 64) | w1;
    const U128 frac = lz == 0 ? hi : (hi << lz) | (w0 >> (64 - lz));
    // fraction = frac 2^(leadBit - 383), so r = fraction pi/2 = r.Hi 2^(leadBit - 382).
    const int leadBit = 64 * top + 63 - lz;
    const TU256 r = MulWide(frac, kHalfPiQ127);
    q.Mant = r.Hi;
    q.Exp = leadBit - 382;
    return q;
}

}  // namespace

Ext Exp(Ext t)
{
    const TOperand u = Unpack(t);
    if (u.Special) return !u.IsInfinity() ? t : u.Negative ? Zero() : Infinity(false);
    if (u.Significand == 0 || u.Exponent < -66) return One();
    if (u.Exponent >= 14) return u.Negative ? Zero() : Infinity(false);
    if (u.Exponent < -9) {
        // |t| < 2^-9: 1 + t (e^t - 1)/t summed in 256 bits, so that next to a tie of
        // 1 + t (t = 2^-64, say) the value rounds the right way.
        const int e = u.Exponent;
        const U128 t127 = e >= -64 ? U128(u.Significand) << (e + 64) : U128(u.Significand >> -(e + 64));
        const I128 series = Series<8>(u.Negative ? -static_cast<I128>(t127) : static_cast<I128>(t127), kExpM1Series);
        const TU256 tq = MulWide(u.Significand, static_cast<U128>(series));  // |t| series, Q(189 - e)
        const TU256 one{U128(1) << (61 - e), 0};
        return RoundToExt(FromU256(false, u.Negative ? Sub(one, tq) : Add(one, tq), e - 189));
    }
    // n = round(t 256 / ln 2); |t| 256 / ln 2 is Q(118 - e) here, a shift of 105 to 127.
    const U128 scaled = U128(u.Significand) * kInvLn2Q63;
    const int shift = 118 - u.Exponent;
    auto n = static_cast<std::int64_t>((scaled + (U128(1) << (shift - 1))) >> shift);
    if (u.Negative) n = -n;
    // r = t - n ln2 / 256 in Q136, computed modulo 2^128: the difference is below 2^-9.
    U128 tq = U128(u.Significand) << (u.Exponent + 73);
    if (u.Negative) tq = -tq;
    const U128 an = static_cast<U128>(n < 0 ? -n : n);
    U128 nc = an * kLn2Q128 + ((an * kLn2Q128Low) >> 64);
    if (n < 0) nc = -nc;
    return ExpKernel(n, static_cast<I128>(tq - nc) >> 9);
}

Ext Exp2(Ext t)
{
    const TOperand u = Unpack(t);
    if (u.Special) return !u.IsInfinity() ? t : u.Negative ? Zero() : Infinity(false);
    if (u.Significand == 0 || u.Exponent < -66) return One();
    if (u.Exponent >= 15) return u.Negative ? Zero() : Infinity(false);
    // n = round(256 t); f = t - n / 256 in Q135, exact.
    const int shift = 55 - u.Exponent;
    auto n = static_cast<std::int64_t>((U128(u.Significand) + (U128(1) << (shift - 1))) >> shift);
    if (u.Negative) n = -n;
    U128 tq = U128(u.Significand) << (u.Exponent + 72);
    if (u.Negative) tq = -tq;
    const auto f = static_cast<I128>(tq - (static_cast<U128>(n) << 127));
    const auto r = static_cast<I128>(MulShift(Magnitude(f), kLn2Q128, 136));  // f ln 2, Q127
    return ExpKernel(n, f < 0 ? -r : r);
}

Ext Ln(Ext t)
{
    const TOperand u = Unpack(t);
    if (u.Special) return u.IsInfinity() && !u.Negative ? t : NotANumber();
    if (u.Significand == 0) return Infinity(true);
    if (u.Negative) return NotANumber();
    const TLogParts r = ReduceLog(u);
    if (r.Pure) return RoundToExt(LogOfOnePlus(r.U));
    const I128 tail = r.Tables + MulShiftSigned(r.U, Series<5>(r.U, kLnSeries), 126);  // ln of the significand, Q127
    // e ln 2 + tail in Q(126 - b), b the bit width of |e|: room for the sum, nothing lost at small e.
    const int b = BitWidth(r.Exponent);
    const auto eln2 = static_cast<I128>(MulShift(static_cast<U128>(r.Exponent < 0 ? -r.Exponent : r.Exponent),
                                                 kLn2Q128, 2 + b));
    const I128 sum = (r.Exponent < 0 ? -eln2 : eln2) + (tail >> (1 + b));
    return RoundToExt(FromFixed(sum, 126 - b));
}

Ext Log2(Ext t)
{
    const TOperand u = Unpack(t);
    if (u.Special) return u.IsInfinity() && !u.Negative ? t : NotANumber();
    if (u.Significand == 0) return Infinity(true);
    if (u.Negative) return NotANumber();
    const TLogParts r = ReduceLog(u);
    if (r.Pure) {
        // No ties here (1/ln 2 is irrational): the leading 128 bits of ln(1 + u) suffice.
        TWide w = LogOfOnePlus(r.U);
        w.Mant = MulShift(w.Mant, kLog2EQ126, 127);
        w.Exp += 1;
        w.Sticky = false;
        return RoundToExt(w);
    }
    const I128 tail = r.Tables + MulShiftSigned(r.U, Series<5>(r.U, kLnSeries), 126);
    const I128 tail2 = MulShiftSigned(tail, static_cast<I128>(kLog2EQ126), 126);  // log2 of the significand, Q127
    const int b = BitWidth(r.Exponent);
    const I128 sum = (I128(r.Exponent) << (126 - b)) + (tail2 >> (1 + b));
    return RoundToExt(FromFixed(sum, 126 - b));
}

Ext Atan(Ext t)
{
    const TOperand u = Unpack(t);
    const TWide halfPi{u.Negative, kHalfPiQ127, -127};
    if (u.Special) return u.IsInfinity() ? RoundToExt(halfPi) : t;
    // Below 2^-32 atan t = t (1 - t^2/3 ...) rounds to t; from 2^66 on, pi/2 - 1/t rounds to pi/2.
    if (u.Significand == 0 || u.Exponent < -32) return t;
    if (u.Exponent >= 66) return RoundToExt(halfPi);
    const int e = u.Exponent;
    const std::uint64_t sig = u.Significand;
    I128 sum;  // Q126
    if (e < 0) {
        // x < 1: atan x = atan(c) + atan((x - c) / (1 + x c)), c = j / 64 nearest x.
        const U128 x = U128(sig) << (e + 57);  // Q120, exact
        const auto j = static_cast<int>((x + (U128(1) << 113)) >> 114);
        if (j == 0) {
            const U128 x127 = U128(sig) << (e + 64);
            const auto w = static_cast<I128>(MulShift(x127, x127, 127));
            const I128 series = Series<5>(w, kAtanSeries);
            return RoundToExt({u.Negative, MulShift(U128(sig) << 64, static_cast<U128>(series), 128), e - 125});
        }
        const I128 num = static_cast<I128>(x) - (I128(j) << 114);
        const U128 den = (U128(1) << 120) + ((x * static_cast<unsigned>(j)) >> 6);
        sum = static_cast<I128>(kAtanSteps[j] >> 1) + AtanSmall(Divide(num, den));
    } else {
        // x >= 1: atan x = pi/2 - atan(c) - atan((1 - x c) / (x + c)), c = j / 64 nearest 1/x.
        I128 num;
        U128 den;
        int j = 0;
        if (e <= 7) {
            j = static_cast<int>(((std::uint64_t{1} << (62 - e)) / (sig >> 8) + 1) >> 1);
            const U128 x = U128(sig) << (e + 37);  // Q100
            num = (I128(1) << 100) - static_cast<I128>((x * static_cast<unsigned>(j)) >> 6);
            den = x + (U128(j) << 94);
        } else {
            num = I128(1) << 60;
            den = U128(sig) << (e - 3);  // Q60
        }
        sum = static_cast<I128>(kHalfPiQ127 >> 1) - static_cast<I128>(kAtanSteps[j] >> 1) - AtanSmall(Divide(num, den));
    }
    TWide w = FromFixed(sum, 126);
    w.Negative = u.Negative;
    return RoundToExt(w);
}

void SinCos(Ext theta, Ext& s, Ext& c)
{
    const TOperand u = Unpack(theta);
    if (u.Special || u.Exponent >= 63) {
        s = c = NotANumber();
        return;
    }
    if (u.Significand == 0 || u.Exponent < -32) {
        // sin t = t (1 - t^2/6 ...) rounds to t and cos t to 1.
        s = theta;
        c = One();
        return;
    }
    TQuarterTurns q;
    if (u.Exponent < -1) {
        q.Mant = U128(u.Significand) << 64;
        q.Exp = u.Exponent - 127;
    } else {
        q = ReduceAngle(u.Significand, u.Exponent);
    }
    TSinCos r = SinCosReduced(q.Mant, q.Exp);
    if (q.Negative) r.Sin = Negated(r.Sin);
    TWide sinTheta, cosTheta;
    switch (q.K & 3) {
    case 0: sinTheta = r.Sin; cosTheta = r.Cos; break;
    case 1: sinTheta = r.Cos; cosTheta = Negated(r.Sin); break;
    case 2: sinTheta = Negated(r.Sin); cosTheta = Negated(r.Cos); break;
    default: sinTheta = Negated(r.Cos); cosTheta = r.Sin; break;
    }
    if (u.Negative) sinTheta = Negated(sinTheta);
    s = RoundToExt(sinTheta);
    c = RoundToExt(cosTheta);
}

}  // namespace orbitula::real
