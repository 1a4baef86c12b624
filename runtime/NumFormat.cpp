#include "runtime/NumText.h"

#include <cstdint>
#include <vector>

#include "runtime/ExtParts.h"
#include "runtime/Pow10.h"

namespace orbitula {

namespace {

std::uint64_t SignificandOf(Ext x) { return PartsOf(x).Significand; }

unsigned SignExponentOf(Ext x)
{
    const TExtParts p = PartsOf(x);
    return (p.Negative ? 0x8000u : 0u) | p.Exponent;
}

/// The integer nearest to x (0 <= x < 2^63), ties to even. Read from the bits,
/// so the rounding mode of the FPU does not matter.
std::uint64_t RoundToInteger(Ext x)
{
    const std::uint64_t m = SignificandOf(x);
    const int biased = static_cast<int>(SignExponentOf(x) & 0x7FFF);
    if (biased == 0) return 0;
    const int shift = kExtBias + 63 - biased;  // x = m * 2^-shift
    if (shift <= 0) return m << -shift;
    if (shift > 64) return 0;                  // below 1/2
    if (shift == 64) return m > (std::uint64_t{1} << 63) ? 1 : 0;  // [1/2, 1): exactly 1/2 goes to 0
    std::uint64_t q = m >> shift;
    const std::uint64_t rest = m & ((std::uint64_t{1} << shift) - 1);
    const std::uint64_t half = std::uint64_t{1} << (shift - 1);
    if (rest > half || (rest == half && (q & 1))) ++q;
    return q;
}

// A natural number of any size, only for the rare exact comparison with a
// power of ten; little-endian 64-bit limbs.
class BigNat {
public:
    explicit BigNat(std::uint64_t v) : m_limbs{v} {}

    void MulSmall(std::uint64_t f)
    {
        std::uint64_t carry = 0;
        for (std::uint64_t& limb : m_limbs) {
            const unsigned __int128 t = static_cast<unsigned __int128>(limb) * f + carry;
            limb = static_cast<std::uint64_t>(t);
            carry = static_cast<std::uint64_t>(t >> 64);
        }
        if (carry) m_limbs.push_back(carry);
    }

    void MulPow5(unsigned k)
    {
        constexpr std::uint64_t kPow5To27 = 7450580596923828125ull;
        for (; k >= 27; k -= 27) MulSmall(kPow5To27);
        std::uint64_t f = 1;
        for (; k > 0; --k) f *= 5;
        MulSmall(f);
    }

    void ShiftLeft(unsigned bits)
    {
        const unsigned whole = bits / 64, part = bits % 64;
        if (part) {
            std::uint64_t carry = 0;
            for (std::uint64_t& limb : m_limbs) {
                const std::uint64_t next = limb >> (64 - part);
                limb = (limb << part) | carry;
                carry = next;
            }
            if (carry) m_limbs.push_back(carry);
        }
        m_limbs.insert(m_limbs.begin(), whole, 0u);
    }

    friend int Compare(const BigNat& a, const BigNat& b)
    {
        if (a.m_limbs.size() != b.m_limbs.size()) return a.m_limbs.size() < b.m_limbs.size() ? -1 : 1;
        for (std::size_t i = a.m_limbs.size(); i-- > 0;) {
            if (a.m_limbs[i] != b.m_limbs[i]) return a.m_limbs[i] < b.m_limbs[i] ? -1 : 1;
        }
        return 0;
    }

private:
    std::vector<std::uint64_t> m_limbs;  // never has a zero top limb, as no value is zero
};

/// Whether m * 2^e2 >= 10^k exactly (m > 0).
bool AtLeastPowerOfTen(std::uint64_t m, int e2, int k)
{
    if (k >= 0 && k <= 27) {
        // These powers are exact in extended, so the value compares directly.
        return Ldexp(static_cast<Ext>(m), e2) >= kPow10Small[k];
    }
    // 10^k = 5^k * 2^k: compare m * 2^(e2 - k) with 5^k, or, for k < 0,
    // m * 5^-k * 2^(e2 - k) with 1.
    BigNat lhs(m), rhs(1);
    if (k >= 0) rhs.MulPow5(static_cast<unsigned>(k));
    else lhs.MulPow5(static_cast<unsigned>(-k));
    const long shift = static_cast<long>(e2) - k;
    if (shift >= 0) lhs.ShiftLeft(static_cast<unsigned>(shift));
    else rhs.ShiftLeft(static_cast<unsigned>(-shift));
    return Compare(lhs, rhs) >= 0;
}

// The scaling's error is below 6 roundings (three factors, three products),
// about 3.3e-19 relative, so these margins around 10^17 and 10^18 decide the
// exponent safely; only values inside them need the exact comparison.
constexpr Ext kLowSure = 1e17L + 0.25L;
constexpr Ext kLowOut = 1e17L - 0.25L;
constexpr Ext kHighSure = 1e18L - 2.0L;
constexpr Ext kHighOut = 1e18L + 2.0L;

struct Scaled {
    int e;     // 10^(e-1) <= a < 10^e
    Ext value; // a scaled by 10^(18-e)
};

/// Finds the decimal exponent of a normal, finite, positive a against the
/// exact powers of ten, with a scaled by 10^(18-e) as a by-product.
Scaled ScaleToEighteenDigits(Ext a)
{
    const std::uint64_t m = SignificandOf(a);
    const int b = static_cast<int>(SignExponentOf(a) & 0x7FFF) - kExtBias;  // 2^b <= a < 2^(b+1)
    // log2(1 + f) >= f on [0, 1): the estimate is low by at most 0.03 decades.
    const double fraction = static_cast<double>(m & ~(std::uint64_t{1} << 63)) * 0x1p-63;
    // Roughly floor(log10 a) + 1 without a library call; the checks below
    // correct an estimate that is one off either way.
    const double estimate = (b + fraction) * 0.30102999566398120;
    const int e0 = static_cast<int>(estimate) - (estimate < 0 ? 1 : 0);
    int e = e0 + 1;
    Ext s = ScaleByPowerOfTen(a, 18 - e);
    for (int tries = 0; tries < 4; ++tries) {
        if (s < kLowOut) --e;
        else if (s >= kHighOut) ++e;
        else break;
        s = ScaleByPowerOfTen(a, 18 - e);
    }
    if (s < kLowSure) {
        if (!AtLeastPowerOfTen(m, b - 63, e - 1)) {
            --e;
            s = ScaleByPowerOfTen(a, 18 - e);
        }
    } else if (s >= kHighSure) {
        if (AtLeastPowerOfTen(m, b - 63, e)) {
            ++e;
            s = ScaleByPowerOfTen(a, 18 - e);
        }
    }
    return {e, s};
}

char16_t* WriteDigits(char16_t* out, std::uint32_t v)
{
    char16_t tmp[10];
    int n = 0;
    do {
        tmp[n++] = static_cast<char16_t>(u'0' + v % 10);
        v /= 10;
    } while (v != 0);
    while (n > 0) *out++ = tmp[--n];
    return out;
}

// D, the 18 leading digits, from a scaled by 10^(18 - e); cut to 15 as FormatReal cuts them.
TFifteenDigits CutToFifteen(int e, Ext scaled)
{
    std::uint64_t digits18 = RoundToInteger(scaled);
    if (digits18 >= 1000000000000000000ull) {
        digits18 = RoundToInteger(static_cast<Ext>(digits18) / 10);
        ++e;
    }
    std::uint64_t digits15 = digits18 / 1000;
    if (digits18 % 1000 >= 500 && ++digits15 == 1000000000000000ull) {
        digits15 = 100000000000000ull;
        ++e;
    }
    int count = 15;
    while (count > 1 && digits15 % 10 == 0) {
        digits15 /= 10;
        --count;
    }
    return {digits15, count, e};
}

}  // namespace

TFifteenDigits FifteenDigits(Ext value)
{
    const auto [e, scaled] = ScaleToEighteenDigits(Abs(value));
    return CutToFifteen(e, scaled);
}

TFifteenDigits FifteenDigitsInDecade(Ext magnitude, int e)
{
    return CutToFifteen(e, ScaleByPowerOfTen(magnitude, 18 - e));
}

int DecimalExponent(Ext value)
{
    return ScaleToEighteenDigits(Abs(value)).e;
}

std::u16string LayOutDigits(bool negative, std::u16string_view d, int e)
{
    return LayOutDigits(negative, d, e, DecimalSeparator());
}

std::u16string LayOutDigits(bool negative, std::u16string_view d, int e, char16_t separator)
{
    const int len = static_cast<int>(d.size());
    char16_t buf[48];
    char16_t* out = buf;
    if (negative) *out++ = u'-';
    if (e >= 1 && e <= 15) {
        for (int k = 0; k < e; ++k) *out++ = k < len ? d[k] : u'0';
        if (len > e) {
            *out++ = separator;
            for (int k = e; k < len; ++k) *out++ = d[k];
        }
    } else if (e >= -3 && e <= 0) {
        *out++ = u'0';
        *out++ = separator;
        for (int k = 0; k < -e; ++k) *out++ = u'0';
        for (int k = 0; k < len; ++k) *out++ = d[k];
    } else {
        *out++ = d[0];
        if (len > 1) {
            *out++ = separator;
            for (int k = 1; k < len; ++k) *out++ = d[k];
        }
        *out++ = u'E';
        const int shown = e - 1;
        if (shown < 0) *out++ = u'-';
        out = WriteDigits(out, static_cast<std::uint32_t>(shown < 0 ? -shown : shown));
    }
    return std::u16string(buf, out);
}

std::u16string FormatReal(Ext value) { return FormatReal(value, DecimalSeparator()); }

std::u16string FormatReal(Ext value, char16_t separator)
{
    const unsigned signExponent = SignExponentOf(value);
    const std::uint64_t significand = SignificandOf(value);
    const bool negative = (signExponent & 0x8000) != 0;
    const unsigned biased = signExponent & 0x7FFF;
    if (biased == 0x7FFF || (biased != 0 && !(significand >> 63))) {
        // Unreachable under the arithmetic model; an unnormal is an invalid operand.
        if ((significand << 1) == 0 && biased == 0x7FFF) return negative ? u"-INF" : u"INF";
        return u"NAN";
    }
    if (biased == 0) return u"0";  // zero, or below the normal extended range

    const TFifteenDigits digits = FifteenDigits(value);
    const int e = digits.Exponent;
    const int len = digits.Count;
    char16_t d[15];
    std::uint64_t rest = digits.Digits;
    for (int k = len - 1; k >= 0; --k, rest /= 10) d[k] = static_cast<char16_t>(u'0' + rest % 10);

    return LayOutDigits(negative, std::u16string_view(d, static_cast<std::size_t>(len)), e, separator);
}

Ext ReadBackFormatted(Ext value)
{
    const unsigned signExponent = SignExponentOf(value);
    const std::uint64_t significand = SignificandOf(value);
    const unsigned biased = signExponent & 0x7FFF;
    if (biased == 0x7FFF || (biased != 0 && !(significand >> 63))) return ParseReal(FormatReal(value));
    if (biased == 0) return 0;  // written "0"

    // The text's mantissa N and scale, as ParseReal takes them apart: fixed
    // notation without a fraction writes the digits' trailing zeros into N.
    const TFifteenDigits d = FifteenDigits(value);
    Ext magnitude;
    if (d.Exponent >= 1 && d.Exponent <= 15 && d.Count <= d.Exponent) {
        std::uint64_t n = d.Digits;
        for (int k = d.Count; k < d.Exponent; ++k) n *= 10;
        magnitude = static_cast<Ext>(n);
    } else {
        magnitude = ScaleByPowerOfTen(static_cast<Ext>(d.Digits), d.Exponent - d.Count);
        if (IsInf(magnitude)) return ParseReal(FormatReal(value));
    }
    return (signExponent & 0x8000) != 0 ? -magnitude : magnitude;
}

std::u16string FormatInt(std::int32_t value)
{
    char16_t buf[12];
    char16_t* out = buf;
    std::uint32_t magnitude = static_cast<std::uint32_t>(value);
    if (value < 0) {
        *out++ = u'-';
        magnitude = 0u - magnitude;
    }
    out = WriteDigits(out, magnitude);
    return std::u16string(buf, out);
}

}  // namespace orbitula
