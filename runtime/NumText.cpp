#include "runtime/NumText.h"

#include <langinfo.h>
#include <locale.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <vector>

#include "runtime/ExtParts.h"
#include "runtime/Pow10.h"

namespace orbitula {

namespace {

// Set once at start (and where the locale changes), read by the picture
// engine's threads through every text they write: atomic, so those reads
// never race with a write.
std::atomic<char16_t> g_separator{u'.'};

char16_t Separator() noexcept { return g_separator.load(std::memory_order_relaxed); }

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

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

[[noreturn]] void ThrowNotANumber(std::u16string_view text)
{
    throw ConversionError("'" + ToUtf8(text) + "' ist kein gültiger Gleitkommawert");
}

}  // namespace

char16_t DecimalSeparator() noexcept { return Separator(); }

void SetDecimalSeparator(char16_t separator) noexcept { g_separator.store(separator, std::memory_order_relaxed); }

char16_t SystemDecimalSeparator()
{
#ifndef __GLIBC__
    // Without glibc's locales (the WebAssembly module) the host passes the
    // separator of its language on.
    return u'.';
#else
    const locale_t numeric = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
    if (numeric == static_cast<locale_t>(nullptr)) return u'.';
    const char* radix = nl_langinfo_l(RADIXCHAR, numeric);
    const std::string text = radix ? radix : "";
    // The radix is encoded in the numeric locale's own character set, which
    // may differ from that of LC_CTYPE: decode it under a locale of that name.
    const char* name = nl_langinfo_l(_NL_LOCALE_NAME(LC_NUMERIC), numeric);
    const locale_t ctype = newlocale(LC_CTYPE_MASK, name ? name : "", static_cast<locale_t>(nullptr));
    freelocale(numeric);

    char16_t result = u'.';
    if (text.size() == 1 && static_cast<unsigned char>(text[0]) < 0x80) {
        result = static_cast<char16_t>(text[0]);
    } else if (!text.empty() && ctype != static_cast<locale_t>(nullptr)) {
        const locale_t previous = uselocale(ctype);
        std::mbstate_t state{};
        wchar_t wc = 0;
        const std::size_t used = std::mbrtowc(&wc, text.data(), text.size(), &state);
        uselocale(previous);
        const auto cp = static_cast<std::uint32_t>(wc);
        if (used == text.size() && cp != 0 && cp < 0x10000 && (cp < 0xD800 || cp > 0xDFFF)) {
            result = static_cast<char16_t>(cp);
        }
    }
    if (ctype != static_cast<locale_t>(nullptr)) freelocale(ctype);
    return result;
#endif
}

Ext ScaleByPowerOfTen(Ext x, int n)
{
    if (n == 0) return x;
    if (n <= -5120) return 0;
    const unsigned m = n < 0 ? 0u - static_cast<unsigned>(n) : static_cast<unsigned>(n);
    const unsigned mid = (m / 32) % 16;
    unsigned large = m / 512;
    if (n > 0) {
        x *= kPow10Small[m % 32];
        if (mid != 0) x *= kPow10Mid[mid];
        // Beyond 10^5119 (never asked for by the conversions) the largest
        // factor repeats; two of them already overflow any non-zero value.
        for (; large > 9 && x != 0 && !IsInf(x); large -= 9) x *= kPow10Large[9];
        if (large > 9) return x;
        if (large != 0) x *= kPow10Large[large];
    } else {
        x /= kPow10Small[m % 32];
        if (mid != 0) x /= kPow10Mid[mid];
        if (large != 0) x /= kPow10Large[large];
    }
    return x;
}

Ext ParseReal(std::u16string_view text)
{
    const std::size_t nul = text.find(u'\0');
    if (nul != std::u16string_view::npos) text = text.substr(0, nul);
    const std::size_t n = text.size();
    const char16_t separator = Separator();
    std::size_t i = 0;

    while (i < n && text[i] == u' ') ++i;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';

    // N is exact in 64-bit integers as long as it fits; every step of the
    // extended build is exact there too, so the switch changes nothing.
    std::uint64_t small = 0;
    Ext wide = 0;
    bool isWide = false;
    bool overflow = false;
    auto takeDigit = [&](unsigned d) {
        if (!isWide) {
            if (small <= (UINT64_MAX - 9) / 10) {
                small = small * 10 + d;
                return;
            }
            wide = static_cast<Ext>(small);
            isWide = true;
        }
        wide = wide * 10;
        wide = wide + d;
        if (IsInf(wide)) overflow = true;
    };

    bool mantissa = false;
    for (; i < n && IsDigit(text[i]) && !overflow; ++i, mantissa = true) takeDigit(text[i] - u'0');
    long long fractionDigits = 0;
    if (!overflow && i < n && text[i] == separator) {
        ++i;
        mantissa = true;
        for (; i < n && IsDigit(text[i]) && !overflow; ++i, ++fractionDigits) takeDigit(text[i] - u'0');
    }
    if (overflow || !mantissa) ThrowNotANumber(text);

    int exponent = 0;
    if (i < n && (text[i] == u'E' || text[i] == u'e')) {
        ++i;
        bool negativeExponent = false;
        if (i < n && (text[i] == u'+' || text[i] == u'-')) negativeExponent = text[i++] == u'-';
        for (; i < n && IsDigit(text[i]) && exponent < 500; ++i) exponent = exponent * 10 + (text[i] - u'0');
        if (negativeExponent) exponent = -exponent;
    }
    while (i < n && text[i] == u' ') ++i;
    if (i != n) ThrowNotANumber(text);

    const Ext number = isWide ? wide : static_cast<Ext>(small);
    const long long scale = exponent - fractionDigits;
    Ext magnitude = 0;
    if (scale > -5120) {
        magnitude = ScaleByPowerOfTen(number, static_cast<int>(scale));
        if (IsInf(magnitude)) ThrowNotANumber(text);
    }
    return negative ? -magnitude : magnitude;
}

namespace {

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
    return LayOutDigits(negative, d, e, Separator());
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

std::u16string FormatReal(Ext value) { return FormatReal(value, Separator()); }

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

std::string ToUtf8(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::u16string FromUtf8(std::string_view text)
{
    // Each maximal ill-formed subsequence becomes one U+FFFD.
    std::u16string out;
    out.reserve(text.size());
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        const auto b0 = static_cast<unsigned char>(text[i]);
        if (b0 < 0x80) {
            out += static_cast<char16_t>(b0);
            ++i;
            continue;
        }
        int need;
        unsigned lo = 0x80, hi = 0xBF;
        char32_t cp;
        if (b0 >= 0xC2 && b0 <= 0xDF) {
            need = 1;
            cp = b0 & 0x1F;
        } else if (b0 >= 0xE0 && b0 <= 0xEF) {
            need = 2;
            cp = b0 & 0x0F;
            if (b0 == 0xE0) lo = 0xA0;        // no overlong forms
            else if (b0 == 0xED) hi = 0x9F;   // no surrogates
        } else if (b0 >= 0xF0 && b0 <= 0xF4) {
            need = 3;
            cp = b0 & 0x07;
            if (b0 == 0xF0) lo = 0x90;
            else if (b0 == 0xF4) hi = 0x8F;   // nothing above U+10FFFF
        } else {
            out += u'\uFFFD';
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        bool complete = true;
        for (int k = 0; k < need; ++k, ++j) {
            const auto b = j < n ? static_cast<unsigned char>(text[j]) : 0u;
            if (j >= n || b < lo || b > hi) {
                complete = false;
                break;
            }
            cp = (cp << 6) | (b & 0x3F);
            lo = 0x80;
            hi = 0xBF;
        }
        i = j;
        if (!complete) {
            out += u'\uFFFD';
        } else if (cp >= 0x10000) {
            out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

}  // namespace orbitula
