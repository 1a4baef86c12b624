// runtime/SoftExt.h: the 80-bit extended format computed on 64-bit integers,
// for CPUs without an x87. Every operation rounds to nearest (ties to even)
// once, with gradual underflow, signed zeros, infinities and the x87's
// default NaN, so each gives the bits the x87 gives in extended precision.
#pragma once

#include <bit>
#include <cfloat>
#include <concepts>
#include <cstdint>
#include <limits>

namespace orbitula {

// Keeps the x87 bit layout and does arithmetic on it. Each operation sorts out NaNs first, then
// infinities, then zeros. It then uses Unpack to get sign, exponent and a significand with bit 63
// set, and builds a 128-bit significand that is exact or carries a sticky low bit. RoundPack
// rounds that once to nearest, ties to even.
class SoftExt {
public:
    // Unlike double, the integer bit is stored. A value with a nonzero biased exponent and this
    // bit clear counts as a NaN in IsNaN.
    std::uint64_t Significand = 0;  // bit 63 is the integer bit
    std::uint16_t SignExponent = 0; // sign bit, then the 15-bit biased exponent

    constexpr SoftExt() = default;

    // The magnitude is taken as 0 - unsigned(v), so the lowest int64 also works: 0 - 2^63 wraps to
    // 2^63. FromInteger is exact because 64 significand bits hold any 64-bit integer. Zero becomes
    // +0.
    template <std::integral I>
    constexpr SoftExt(I v)  // NOLINT: converts like a built-in type
    {
        if constexpr (std::is_signed_v<I>) {
            const bool negative = v < 0;
            const std::uint64_t magnitude =
                negative ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
            *this = FromInteger(negative, magnitude);
        } else {
            *this = FromInteger(false, static_cast<std::uint64_t>(v));
        }
    }

    // Exact, since 53 bits fit in 64. Shifting the 52 fraction bits left by 11 puts them just
    // under the integer bit at 63.
    constexpr SoftExt(double d)  // NOLINT
    {
        const auto bits = std::bit_cast<std::uint64_t>(d);
        const bool negative = (bits >> 63) != 0;
        const int biased = static_cast<int>((bits >> 52) & 0x7FF);
        std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
        // An infinity keeps fraction 0. Any NaN gets the quiet bit, so a signalling double NaN
        // arrives quiet with its payload moved up.
        if (biased == 0x7FF) {
            *this = Make(negative, 0x7FFF, (std::uint64_t{1} << 63) | (fraction << 11) | (fraction ? kQuietBit : 0));
        } else if (biased == 0) {
            // A subnormal double is fraction * 2^-1074. For fraction 1, lz is 63, so the exponent
            // is 63 - 63 - 1074 = -1074 and the significand is 1 << 63.
            if (fraction == 0) *this = Make(negative, 0, 0);
            else {
                // fraction * 2^-1074, its top bit moved to bit 63
                const int lz = std::countl_zero(fraction);
                *this = Make(negative, static_cast<std::uint16_t>(63 - lz - 1074 + kBias), fraction << lz);
            }
        } else {
            *this = Make(negative, static_cast<std::uint16_t>(biased - 1023 + kBias),
                         (std::uint64_t{1} << 63) | (fraction << 11));
        }
    }

    // float to double is exact, so this goes through the double constructor.
    constexpr SoftExt(float f) : SoftExt(static_cast<double>(f)) {}  // NOLINT

#if LDBL_MANT_DIG >= 64
    /// Exact where long double has at least the extended precision (x87,
    /// binary128); rounded to nearest otherwise. Lets literals stay literals.
    constexpr SoftExt(long double x)  // NOLINT
    {
        // copysignl keeps the sign of -0 and of a NaN, which a comparison with 0 would lose.
        const bool negative = __builtin_copysignl(1.0L, x) < 0;
        // Only a NaN differs from itself. Its payload is dropped for the default NaN, but its sign
        // is kept.
        if (x != x) {
            *this = Make(negative, 0x7FFF, kIndefinite);
            return;
        }
        long double a = negative ? -x : x;
        // Only an infinity is above LDBL_MAX here.
        if (a > LDBL_MAX) {
            *this = Make(negative, 0x7FFF, std::uint64_t{1} << 63);
            return;
        }
        if (a == 0) {
            *this = Make(negative, 0, 0);
            return;
        }
        // Multiplying by powers of two is exact, so a * 2^e stays the original value. For a = 3,
        // one halving gives a = 1.5 and e = 1.
        int e = 0;  // a * 2^e stays the value; brought into [1, 2)
        while (a >= 0x1p+1000L) a *= 0x1p-1000L, e += 1000;
        while (a >= 0x1p+32L) a *= 0x1p-32L, e += 32;
        while (a >= 2) a *= 0.5L, e += 1;
        while (a < 0x1p-1000L) a *= 0x1p+1000L, e -= 1000;
        while (a < 0x1p-32L) a *= 0x1p+32L, e -= 32;
        while (a < 1) a *= 2, e -= 1;
        // top lies in [2^63, 2^64). high is its integer part and low the next 64 bits. With
        // binary128, low carries the bits past 64 for RoundPack to round. The 128-bit value is a *
        // 2^127, which matches RoundPack's m * 2^(e - 127).
        const long double top = a * 0x1p63L;
        const auto high = static_cast<std::uint64_t>(top);
        const auto low = static_cast<std::uint64_t>((top - static_cast<long double>(high)) * 0x1p64L);
        *this = RoundPack(negative, e, (static_cast<unsigned __int128>(high) << 64) | low);
    }
    // Builds the value by repeated doubling or halving of the significand as a long double. A NaN
    // comes back without sign or payload, and an infinity stays infinite through the loops.
    explicit operator long double() const
    {
        if (IsNaN()) return __builtin_nanl("");
        const int biased = Biased();
        long double m = static_cast<long double>(Significand);
        // A biased exponent of 0 is read as 1, as the format defines subnormals, so the value is
        // Significand * 2^e.
        int e = (biased == 0 ? 1 : biased) - kBias - 63;
        if (biased == 0x7FFF) m = __builtin_infl();
        for (; e > 0; --e) m *= 2;
        for (; e < 0; ++e) m *= 0.5L;
        return Negative() ? -m : m;
    }
#endif

    // Rounded once, straight from the 64-bit significand.
    explicit constexpr operator double() const { return ToBinary<52, 1023>(); }
    // ToBinary rounds directly to float precision and returns that exact value in a double. The
    // final cast is therefore exact, and there is no double rounding through a double.
    explicit constexpr operator float() const { return static_cast<float>(ToBinary<23, 127>()); }

    /// Truncates toward zero, as the built-in conversions do; out of range
    /// gives what the x87 gives (the "integer indefinite", the lowest value).
    template <std::integral I>
    explicit constexpr operator I() const
    {
        // Infinities and NaNs give the lowest value of I.
        if (IsNaN() || Biased() == 0x7FFF) return std::numeric_limits<I>::min();
        const int e = Biased() - kBias;  // value = Significand * 2^(e - 63)
        // |value| < 1 truncates to 0.
        if (e < 0) return 0;
        if (e >= 64) return std::numeric_limits<I>::min();
        // The shift is 63 - e for e in 0..63; it drops the fraction bits toward zero.
        const std::uint64_t whole = Significand >> (63 - e);
        if constexpr (std::is_signed_v<I>) {
            if (Negative()) {
                // A magnitude of exactly 2^63 is let through, since it is the lowest int64.
                if (whole > (std::uint64_t{1} << 63)) return std::numeric_limits<I>::min();
                return static_cast<I>(0 - whole);
            }
            if (whole > static_cast<std::uint64_t>(std::numeric_limits<I>::max())) return std::numeric_limits<I>::min();
            return static_cast<I>(whole);
        } else {
            if (Negative()) return static_cast<I>(0 - whole);
            return static_cast<I>(whole);
        }
    }

    constexpr bool Negative() const { return (SignExponent & 0x8000u) != 0; }
    constexpr int Biased() const { return SignExponent & 0x7FFF; }
    constexpr bool IsNaN() const
    {
        // Unnormals (integer bit clear above the subnormal range) are invalid
        // operands to the x87, like NaNs.
        const int b = Biased();
        // The first part catches NaNs and pseudo-infinities (exponent all ones, fraction nonzero).
        // The second catches unnormals, including an all-ones exponent with the integer bit clear.
        return (b == 0x7FFF && (Significand << 1) != 0) || (b != 0 && !(Significand >> 63));
    }
    constexpr bool IsInf() const { return Biased() == 0x7FFF && (Significand << 1) == 0 && (Significand >> 63); }
    // A biased 0 with a nonzero significand is a finite value; Unpack normalises it.
    constexpr bool IsZero() const { return Biased() == 0 && Significand == 0; }

    // The exponent is masked to 15 bits, and nothing checks the integer bit.
    static constexpr SoftExt Make(bool negative, std::uint16_t biased, std::uint64_t significand)
    {
        SoftExt r;
        r.Significand = significand;
        r.SignExponent = static_cast<std::uint16_t>((negative ? 0x8000u : 0u) | (biased & 0x7FFFu));
        return r;
    }
    // The x87 default NaN: sign set, integer and quiet bits set, no payload.
    static constexpr SoftExt Indefinite() { return Make(true, 0x7FFF, kIndefinite); }
    static constexpr SoftExt Infinity(bool negative) { return Make(negative, 0x7FFF, std::uint64_t{1} << 63); }

    // Flips only the sign bit, also for zeros and NaNs, so nothing is rounded.
    friend constexpr SoftExt operator-(SoftExt a)
    {
        a.SignExponent ^= 0x8000u;
        return a;
    }
    friend constexpr SoftExt operator+(SoftExt a) { return a; }
    friend constexpr SoftExt operator+(SoftExt a, SoftExt b) { return AddSigned(a, b, false); }
    // AddSigned flips b's sign itself, so a - b is a + (-b) with one rounding.
    friend constexpr SoftExt operator-(SoftExt a, SoftExt b) { return AddSigned(a, b, true); }
    friend constexpr SoftExt operator*(SoftExt a, SoftExt b) { return Multiply(a, b); }
    friend constexpr SoftExt operator/(SoftExt a, SoftExt b) { return Divide(a, b); }
    constexpr SoftExt& operator+=(SoftExt b) { return *this = *this + b; }
    constexpr SoftExt& operator-=(SoftExt b) { return *this = *this - b; }
    constexpr SoftExt& operator*=(SoftExt b) { return *this = *this * b; }
    constexpr SoftExt& operator/=(SoftExt b) { return *this = *this / b; }

    // Compare returns 2 for NaNs, so ==, < and > are false with a NaN operand and != is true.
    friend constexpr bool operator==(SoftExt a, SoftExt b) { return Compare(a, b) == 0; }
    friend constexpr bool operator!=(SoftExt a, SoftExt b) { return Compare(a, b) != 0; }
    friend constexpr bool operator<(SoftExt a, SoftExt b) { return Compare(a, b) == -1; }
    friend constexpr bool operator>(SoftExt a, SoftExt b) { return Compare(a, b) == 1; }
    friend constexpr bool operator<=(SoftExt a, SoftExt b)
    {
        // Tests -1 and 0 explicitly, because the unordered result 2 must give false.
        const int c = Compare(a, b);
        return c == -1 || c == 0;
    }
    friend constexpr bool operator>=(SoftExt a, SoftExt b)
    {
        const int c = Compare(a, b);
        return c == 1 || c == 0;
    }

    /// The square root, rounded once; a negative operand gives the default NaN.
    static SoftExt SquareRoot(SoftExt a);

    /// a * 2^n, rounded once (gradual underflow, overflow to infinity).
    static constexpr SoftExt ScaleB(SoftExt a, int n)
    {
        // These come back unchanged; zeros keep their sign.
        if (a.IsNaN() || a.IsInf() || a.IsZero()) return a;
        const Unpacked x = Unpack(a);
        // The target is taken in long so that a large n cannot overflow. Clamping to ±20000 stays
        // beyond every finite result, including subnormals down to 2^-16445, so the clamp cannot
        // change any rounding.
        const long target = static_cast<long>(x.e) + n;
        const int e = target > 20000 ? 20000 : target < -20000 ? -20000 : static_cast<int>(target);
        // sig << 64 moves bit 63 to bit 127, as RoundPack expects; the result is exact unless it
        // leaves the range.
        return RoundPack(x.negative, e, static_cast<unsigned __int128>(x.sig) << 64);
    }

    /// The integer nearest to a, ties to even, for |a| below 2^63.
    static constexpr std::int64_t NearestInteger(SoftExt a)
    {
        // Zero gives 0. NaN, infinity and magnitudes of 2^63 or more give the lowest int64.
        if (a.IsZero() || a.IsNaN() || a.IsInf()) return a.IsZero() ? 0 : std::numeric_limits<std::int64_t>::min();
        const Unpacked x = Unpack(a);
        if (x.e >= 63) return std::numeric_limits<std::int64_t>::min();
        // x.e = -1 is [1/2, 1) and still needs rounding: 0.5 has rest equal to half with whole 0,
        // which is even, so it gives 0, while 0.75 gives 1.
        if (x.e < -1) return 0;       // below 1/2
        // The value is sig >> shift. The arithmetic is 128-bit so a shift of 64 stays defined.
        const int shift = 63 - x.e;   // 1 .. 64
        constexpr unsigned __int128 one = 1;
        const unsigned __int128 m = x.sig;
        unsigned __int128 whole = m >> shift;
        const unsigned __int128 rest = m & ((one << shift) - 1);
        const unsigned __int128 half = one << (shift - 1);
        // Ties go to even. For 2.5, e = 1 and shift = 62, so whole = 2 and rest equals half. whole
        // is even and stays 2.
        if (rest > half || (rest == half && (whole & 1))) ++whole;
        const auto magnitude = static_cast<std::uint64_t>(whole);
        return static_cast<std::int64_t>(x.negative ? 0 - magnitude : magnitude);
    }

    static constexpr int kBias = 16383;
    static constexpr std::uint64_t kQuietBit = std::uint64_t{1} << 62;
    // Integer bit plus quiet bit: the significand of the default NaN.
    static constexpr std::uint64_t kIndefinite = std::uint64_t{3} << 62;

    /// m * 2^(e - 127), m with bit 127 set (its lowest bit may stand for
    /// anything below it), rounded to the format.
    static constexpr SoftExt RoundPack(bool negative, int e, unsigned __int128 m)
    {
        int biased = e + kBias;
        // The exponent is below the normal range. Shifting right by 1 - biased keeps the exponent
        // at the subnormal minimum, and each bit shifted out is ORed into bit 0 as sticky.
        if (biased < 1) {
            // Below the normal range: fewer significant bits, the rest sticky.
            const int shift = 1 - biased;
            // Every bit lies below the smallest subnormal; only whether anything was there is
            // kept.
            if (shift >= 128) m = m != 0 ? 1 : 0;
            else {
                const bool sticky = (m & ((static_cast<unsigned __int128>(1) << shift) - 1)) != 0;
                m = (m >> shift) | (sticky ? 1 : 0);
            }
            biased = 0;
        }
        // sig holds the kept 64 bits and rest the dropped ones. Because sticky bits sit in the
        // lowest position, rest equals half only at a true tie.
        std::uint64_t sig = static_cast<std::uint64_t>(m >> 64);
        const auto rest = static_cast<std::uint64_t>(m);
        constexpr std::uint64_t half = std::uint64_t{1} << 63;
        if (rest > half || (rest == half && (sig & 1))) {
            // Rounding all ones up wraps to 0. The significand then becomes 2^63 and the exponent
            // grows by one.
            if (++sig == 0) {
                sig = half;
                ++biased;
            }
        }
        // A subnormal that rounded up to bit 63 becomes the smallest normal. Biased 0 and 1 share
        // the same scale, so the value is unchanged.
        if (biased == 0 && (sig >> 63)) biased = 1;  // rounded up into the normal range
        // Overflow under round-to-nearest gives an infinity of the result's sign.
        if (biased >= 0x7FFF) return Infinity(negative);
        return Make(negative, static_cast<std::uint16_t>(biased), sig);
    }

private:
    struct Unpacked {
        bool negative;
        int e;                  // value = sig * 2^(e - 63)
        std::uint64_t sig;      // bit 63 set
    };

    // A finite non-zero value with its significand normalised.
    static constexpr Unpacked Unpack(SoftExt a)
    {
        const int biased = a.Biased();
        if (biased != 0) return {a.Negative(), biased - kBias, a.Significand};
        const int lz = std::countl_zero(a.Significand);
        // A subnormal is sig * 2^(1 - kBias - 63). Shifting left by lz lowers e by the same
        // amount, so the value is unchanged.
        return {a.Negative(), 1 - kBias - lz, a.Significand << lz};
    }

    static constexpr SoftExt FromInteger(bool negative, std::uint64_t magnitude)
    {
        // Zero becomes +0 even if negative is set.
        if (magnitude == 0) return Make(false, 0, 0);
        const int lz = std::countl_zero(magnitude);
        return Make(negative, static_cast<std::uint16_t>(63 - lz + kBias), magnitude << lz);
    }

    // The x87 picks the NaN with the larger significand and makes it quiet.
    static constexpr SoftExt PropagateNaN(SoftExt a, SoftExt b)
    {
        // Only a true NaN (integer bit set) counts here. An unnormal or pseudo-NaN among the
        // operands gives the default NaN.
        const bool aNaN = a.Biased() == 0x7FFF && (a.Significand >> 63) && (a.Significand << 1) != 0;
        const bool bNaN = b.Biased() == 0x7FFF && (b.Significand >> 63) && (b.Significand << 1) != 0;
        if ((a.IsNaN() && !aNaN) || (b.IsNaN() && !bNaN)) return Indefinite();
        SoftExt r = a;
        // Significands are compared with the quiet bit set, so a signalling and a quiet NaN with
        // the same payload are equal. On a tie a is kept, and a non-NaN a gives b.
        if (!aNaN || (bNaN && (b.Significand | kQuietBit) > (a.Significand | kQuietBit))) r = b;
        r.Significand |= kQuietBit;
        return r;
    }

    static constexpr SoftExt AddSigned(SoftExt a, SoftExt b, bool subtract)
    {
        if (subtract) b.SignExponent ^= 0x8000u;
        // Passes b with its original sign again, so a NaN result keeps the sign it came in with.
        if (a.IsNaN() || b.IsNaN()) return PropagateNaN(a, subtract ? -b : b);
        if (a.IsInf() || b.IsInf()) {
            // Opposite infinities cancel to the default NaN. Otherwise the infinity wins.
            if (a.IsInf() && b.IsInf() && a.Negative() != b.Negative()) return Indefinite();
            return a.IsInf() ? a : b;
        }
        if (a.IsZero() || b.IsZero()) {
            if (!a.IsZero()) return a;
            if (!b.IsZero()) return b;
            // Round to nearest gives -0 only when both zeros are negative.
            return Make(a.Negative() && b.Negative(), 0, 0);
        }
        Unpacked x = Unpack(a), y = Unpack(b);
        // x becomes the larger magnitude. Its sign is then the result's sign, and big - small
        // cannot go negative.
        if (y.e > x.e || (y.e == x.e && y.sig > x.sig)) {
            const Unpacked t = x;
            x = y;
            y = t;
        }
        const unsigned __int128 big = static_cast<unsigned __int128>(x.sig) << 64;
        unsigned __int128 small = static_cast<unsigned __int128>(y.sig) << 64;
        const int d = x.e - y.e;
        // All of y lies below the 128 bits; it is kept only as a sticky 1.
        if (d >= 128) small = 1;
        else if (d > 0) {
            const bool sticky = (small & ((static_cast<unsigned __int128>(1) << d) - 1)) != 0;
            small = (small >> d) | (sticky ? 1 : 0);
        }
        if (x.negative == y.negative) {
            unsigned __int128 sum = big + small;
            int e = x.e;
            // The sum passed 2^128. Shifting right by one keeps the lost bit as sticky and puts
            // the carry back as bit 127. For 1 + 1, both are 2^127, the sum wraps to 0, and this
            // gives 2^127 with e + 1.
            if (sum < big) {  // carried out of bit 127
                sum = (sum >> 1) | (sum & 1) | (static_cast<unsigned __int128>(1) << 127);
                ++e;
            }
            return RoundPack(x.negative, e, sum);
        }
        unsigned __int128 diff = big - small;
        // Exact cancellation gives +0 under round to nearest.
        if (diff == 0) return Make(false, 0, 0);
        const auto high = static_cast<std::uint64_t>(diff >> 64);
        // Normalises so that bit 127 is set; diff is nonzero, so lz is at most 127.
        const int lz = high ? std::countl_zero(high) : 64 + std::countl_zero(static_cast<std::uint64_t>(diff));
        return RoundPack(x.negative, x.e - lz, diff << lz);
    }

    static constexpr SoftExt Multiply(SoftExt a, SoftExt b)
    {
        if (a.IsNaN() || b.IsNaN()) return PropagateNaN(a, b);
        const bool negative = a.Negative() != b.Negative();
        if (a.IsInf() || b.IsInf()) {
            if (a.IsZero() || b.IsZero()) return Indefinite();
            return Infinity(negative);
        }
        if (a.IsZero() || b.IsZero()) return Make(negative, 0, 0);
        const Unpacked x = Unpack(a), y = Unpack(b);
        // Two significands with bit 63 set give a product in [2^126, 2^128). It is exact, so only
        // RoundPack rounds.
        unsigned __int128 p = static_cast<unsigned __int128>(x.sig) * y.sig;
        int e = x.e + y.e;
        // The value is p * 2^(x.e + y.e - 126). If bit 127 is set, RoundPack's 2^(e - 127) needs e
        // one higher; otherwise p is doubled instead.
        if (p >> 127) ++e;
        else p <<= 1;
        return RoundPack(negative, e, p);
    }

    static constexpr SoftExt Divide(SoftExt a, SoftExt b)
    {
        if (a.IsNaN() || b.IsNaN()) return PropagateNaN(a, b);
        const bool negative = a.Negative() != b.Negative();
        if (a.IsInf()) return b.IsInf() ? Indefinite() : Infinity(negative);
        if (b.IsInf()) return Make(negative, 0, 0);
        if (b.IsZero()) return a.IsZero() ? Indefinite() : Infinity(negative);
        if (a.IsZero()) return Make(negative, 0, 0);
        const Unpacked x = Unpack(a), y = Unpack(b);
        const unsigned __int128 n = static_cast<unsigned __int128>(x.sig) << 64;
        // x.sig / y.sig lies in (1/2, 2), so q1 lies in (2^63, 2^65). q2 holds the next 64
        // quotient bits, and r2 records a remainder beyond them.
        const unsigned __int128 q1 = n / y.sig;
        const unsigned __int128 r1 = n % y.sig;
        const unsigned __int128 n2 = r1 << 64;
        const unsigned __int128 q2 = n2 / y.sig;  // below 2^64
        const bool r2 = n2 % y.sig != 0;
        unsigned __int128 m;
        int e;
        // A 65-bit q1 is shifted to end at bit 127. q2 moves down one bit, and its dropped bit and
        // r2 become sticky. For 1/1, q1 = 2^64 and q2 = 0, so m = 2^127 and e = 0, which gives 1.
        if (q1 >> 64) {
            m = (q1 << 63) | (q2 >> 1) | ((q2 & 1) | (r2 ? 1 : 0));
            e = x.e - y.e;
        } else {
            m = (q1 << 64) | q2 | (r2 ? 1 : 0);
            e = x.e - y.e - 1;
        }
        return RoundPack(negative, e, m);
    }

    // -1, 0, 1, or 2 for unordered.
    static constexpr int Compare(SoftExt a, SoftExt b)
    {
        if (a.IsNaN() || b.IsNaN()) return 2;
        // Zeros of either sign compare equal.
        if (a.IsZero() && b.IsZero()) return 0;
        if (a.Negative() != b.Negative()) return a.Negative() ? -1 : 1;
        int c = 0;
        // With equal signs, the biased exponent and then the significand order magnitudes. The
        // result is reversed for negatives.
        if (a.Biased() != b.Biased()) c = a.Biased() < b.Biased() ? -1 : 1;
        else if (a.Significand != b.Significand) c = a.Significand < b.Significand ? -1 : 1;
        return a.Negative() ? -c : c;
    }

    // Rounds to a binary format with `fraction` stored bits and the given bias.
    template <int fraction, int bias>
    constexpr double ToBinary() const
    {
        using Bits = std::uint64_t;
        const bool negative = Negative();
        const double sign = negative ? -1.0 : 1.0;
        if (IsNaN()) {
            // Quiet, with the payload's top bits, as the x87 stores it.
            const Bits payload = (Significand << 1) >> (64 - fraction);
            const Bits quiet = Bits{1} << (fraction - 1);
            if constexpr (fraction == 52) {
                return std::bit_cast<double>((negative ? Bits{1} << 63 : 0) | (Bits{0x7FF} << 52) | payload | quiet);
            } else {
                return static_cast<double>(std::bit_cast<float>(static_cast<std::uint32_t>(
                    (negative ? 1u << 31 : 0u) | (0xFFu << 23) | static_cast<std::uint32_t>(payload | quiet))));
            }
        }
        if (IsInf()) return sign * std::numeric_limits<double>::infinity();
        if (IsZero()) return negative ? -0.0 : 0.0;
        const Unpacked x = Unpack(*this);
        int biased = x.e + bias;
        unsigned __int128 m = static_cast<unsigned __int128>(x.sig) << 64;
        // Denormalises with a sticky bit, as RoundPack does, but at the target's exponent range.
        if (biased < 1) {
            const int shift = 1 - biased;
            if (shift >= 128) m = 1;
            else {
                const bool sticky = (m & ((static_cast<unsigned __int128>(1) << shift) - 1)) != 0;
                m = (m >> shift) | (sticky ? 1 : 0);
            }
            biased = 0;
        }
        // m has its leading one at bit 127. After dropping 127 - fraction bits, that one sits at
        // bit fraction, as the implicit bit: drop is 75 for double and 104 for float.
        constexpr int drop = 127 - fraction;  // bits below the kept ones
        Bits sig = static_cast<Bits>(m >> drop);
        const unsigned __int128 rest = m & ((static_cast<unsigned __int128>(1) << drop) - 1);
        const unsigned __int128 half = static_cast<unsigned __int128>(1) << (drop - 1);
        if (rest > half || (rest == half && (sig & 1))) ++sig;
        // Rounding carried into bit fraction + 1, for example 2^53 for double. The low bit is then
        // 0, so the shift loses nothing.
        if (sig >> (fraction + 1)) {
            sig >>= 1;
            ++biased;
        }
        // A subnormal that rounded up to the implicit bit becomes the smallest normal.
        if (biased == 0 && (sig >> fraction)) biased = 1;
        constexpr int maxBiased = 2 * bias + 1;
        // maxBiased is 2047 for double and 255 for float; anything at or above it overflows to
        // infinity.
        if (biased >= maxBiased) return sign * std::numeric_limits<double>::infinity();
        if constexpr (fraction == 52) {
            const Bits bits = (negative ? Bits{1} << 63 : 0) | (static_cast<Bits>(biased) << 52) |
                              (sig & ((Bits{1} << 52) - 1));
            return std::bit_cast<double>(bits);
        } else {
            const auto bits = static_cast<std::uint32_t>((negative ? 1u << 31 : 0u) |
                                                         (static_cast<std::uint32_t>(biased) << fraction) |
                                                         (sig & ((Bits{1} << fraction) - 1)));
            return static_cast<double>(std::bit_cast<float>(bits));
        }
    }
};

}  // namespace orbitula

// Numeric limits for the extended format, so generic code can query it like a built-in floating
// type.
template <>
class std::numeric_limits<orbitula::SoftExt> {
    using T = orbitula::SoftExt;

public:
    static constexpr bool is_specialized = true;
    static constexpr bool is_signed = true;
    static constexpr bool is_integer = false;
    static constexpr bool is_exact = false;
    static constexpr bool has_infinity = true;
    static constexpr bool has_quiet_NaN = true;
    static constexpr bool is_iec559 = false;
    // Counts the stored integer bit, so there are 64 significand digits.
    static constexpr int digits = 64;
    static constexpr int radix = 2;
    // As the standard defines them, 2^(min_exponent - 1) = 2^-16382 is the smallest normal, and
    // 2^max_exponent is the first power of two beyond the finite range.
    static constexpr int min_exponent = -16381;
    static constexpr int max_exponent = 16384;
    static constexpr float_round_style round_style = round_to_nearest;
    // Biased 1 with the integer bit set: 2^-16382.
    static constexpr T min() noexcept { return T::Make(false, 1, std::uint64_t{1} << 63); }
    static constexpr T max() noexcept { return T::Make(false, 0x7FFE, ~std::uint64_t{0}); }
    static constexpr T lowest() noexcept { return T::Make(true, 0x7FFE, ~std::uint64_t{0}); }
    // Significand 1 at biased 0 is 1 * 2^(1 - 16383 - 63) = 2^-16445.
    static constexpr T denorm_min() noexcept { return T::Make(false, 0, 1); }
    // Biased 16383 - 63 with the integer bit set: 2^-63, the gap above 1 for a 64-bit significand.
    static constexpr T epsilon() noexcept { return T::Make(false, 16383 - 63, std::uint64_t{1} << 63); }
    static constexpr T infinity() noexcept { return T::Infinity(false); }
    // The same significand as Indefinite but with the sign clear.
    static constexpr T quiet_NaN() noexcept { return T::Make(false, 0x7FFF, std::uint64_t{3} << 62); }
};
