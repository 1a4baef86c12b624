/*
 * Checks number text conversion and power-of-ten scaling. Exact, a small unbounded natural number,
 * serves as an exact oracle: the power tables, ScaleByPowerOfTen and DecimalExponent are compared
 * with it bit for bit. Table-driven tests pin the syntax ParseReal accepts, its rounding and its
 * ConversionError text, the layouts FormatReal chooses and the round trip through
 * ReadBackFormatted. FormatInt, UTF-8 conversion with replacement characters and reading the
 * decimal separator from the locale environment are checked as well. Tests that depend on the
 * separator fix it with SeparatorScope.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <compare>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "runtime/NumText.h"
#include "runtime/Pow10.h"
#include "tests/Support.h"

namespace orbitula::test {
namespace {

using testing::Property;
using testing::Throws;

// ---------------------------------------------------------------------------
// Exact natural numbers: the oracle for every claim about powers of ten.

class Exact {
public:
    // Splits v into 32-bit limbs, lowest first. Zero gives an empty vector, which is how Exact
    // stores 0.
    explicit Exact(std::uint64_t v = 0)
    {
        for (; v != 0; v >>= 32) m_limbs.push_back(static_cast<std::uint32_t>(v));
    }

    // Each limb times f plus the carry fits in 64 bits, since (2^32-1)^2 + (2^32-1) < 2^64. Trim
    // is needed because f == 0 would leave zero limbs.
    Exact& operator*=(std::uint32_t f)
    {
        std::uint64_t carry = 0;
        for (auto& limb : m_limbs) {
            const std::uint64_t t = std::uint64_t{limb} * f + carry;
            limb = static_cast<std::uint32_t>(t);
            carry = t >> 32;
        }
        if (carry != 0) m_limbs.push_back(static_cast<std::uint32_t>(carry));
        Trim();
        return *this;
    }

    // Adds limb by limb after widening to the longer operand. The top limb stays nonzero, because
    // a wrapped top limb pushes a carry limb, so no Trim is needed.
    Exact& operator+=(const Exact& other)
    {
        if (m_limbs.size() < other.m_limbs.size()) m_limbs.resize(other.m_limbs.size(), 0u);
        std::uint64_t carry = 0;
        for (std::size_t i = 0; i < m_limbs.size(); ++i) {
            const std::uint64_t t = std::uint64_t{m_limbs[i]} + (i < other.m_limbs.size() ? other.m_limbs[i] : 0u) + carry;
            m_limbs[i] = static_cast<std::uint32_t>(t);
            carry = t >> 32;
        }
        if (carry != 0) m_limbs.push_back(static_cast<std::uint32_t>(carry));
        return *this;
    }

    // this * 2^bits: whole limbs, then a multiplication by 2^(bits mod 32).
    Exact Shifted(int bits) const
    {
        Exact r;
        // Zero stays empty instead of gaining zero limbs.
        if (m_limbs.empty()) return r;
        // bits must not be negative. The whole limbs are inserted as zeros below the value.
        r.m_limbs.assign(static_cast<std::size_t>(bits / 32), 0u);
        r.m_limbs.insert(r.m_limbs.end(), m_limbs.begin(), m_limbs.end());
        // The remaining factor is at most 2^31, so it fits the 32-bit multiplier. For example,
        // bits=40 adds one zero limb and then multiplies by 256.
        r *= std::uint32_t{1} << (bits % 32);
        return r;
    }

    int BitLength() const
    {
        if (m_limbs.empty()) return 0;
        // 32 bits for each lower limb plus the width of the top one. For example, 2^32 is stored
        // as {0,1} and gives 33.
        return static_cast<int>(32 * (m_limbs.size() - 1)) + std::bit_width(m_limbs.back());
    }

    bool Bit(int i) const
    {
        // Out-of-range indexes read as 0, so callers may ask for bit -1 or -2.
        return i >= 0 && i < BitLength() && ((m_limbs[static_cast<std::size_t>(i / 32)] >> (i % 32)) & 1u) != 0;
    }

    friend std::strong_ordering operator<=>(const Exact& a, const Exact& b)
    {
        // Comparing limb counts first is valid only because no value has a zero top limb.
        if (a.m_limbs.size() != b.m_limbs.size()) return a.m_limbs.size() <=> b.m_limbs.size();
        for (std::size_t i = a.m_limbs.size(); i-- > 0;) {
            if (a.m_limbs[i] != b.m_limbs[i]) return a.m_limbs[i] <=> b.m_limbs[i];
        }
        return std::strong_ordering::equal;
    }

private:
    void Trim()
    {
        while (!m_limbs.empty() && m_limbs.back() == 0) m_limbs.pop_back();
    }
    std::vector<std::uint32_t> m_limbs;  // little-endian, no zero top limb
};

Exact PowerOfTen(int k)
{
    Exact v(1);
    // k multiplications by 10. A k of 0 or below gives 1.
    for (int i = 0; i < k; ++i) v *= 10;
    return v;
}

// a*m for a 64-bit m, as a*high*2^32 + a*low, because operator*= takes only 32 bits.
Exact Times(const Exact& a, std::uint64_t m)
{
    Exact hi = a, lo = a;
    hi *= static_cast<std::uint32_t>(m >> 32);
    lo *= static_cast<std::uint32_t>(m);
    Exact r = hi.Shifted(32);
    r += lo;
    return r;
}

// v rounded to a 64-bit significand, ties to even, read bit by bit.
Ext NearestExtended(const Exact& v)
{
    const int length = v.BitLength();
    // low is the number of bits cut below the top 64. For example, 10^20 has 67 bits, so low is 3,
    // and those bits are zero because 10^20 is a multiple of 8.
    const int low = length > 64 ? length - 64 : 0;
    std::uint64_t q = 0;
    for (int i = length - 1; i >= low; --i) q = (q << 1) | (v.Bit(i) ? 1u : 0u);
    bool sticky = false;
    // sticky records any set bit below the round bit. With low 0 or 1 this loop does not run.
    for (int i = low - 2; i >= 0 && !sticky; --i) sticky = v.Bit(i);
    const bool roundBit = v.Bit(low - 1);
    Ext r = static_cast<Ext>(q);                  // exact: q < 2^64
    // Rounds up on more than half, or on exactly half when q is odd, which gives ties to even. A q
    // of all ones becomes 2^64, a power of two that is still exact.
    if (roundBit && (sticky || (q & 1))) r += 1;  // q + 1 <= 2^64, exact too
    return Ldexp(r, low);
}

// Whether the positive normal x is at least 10^k; tenToAbsK is 10^|k|.
bool AtLeastPowerOfTenOracle(Ext x, int k, const Exact& tenToAbsK)
{
    const TExtParts parts = PartsOf(x);
    const std::uint64_t m = parts.Significand;
    // Subtracting the bias and 63 turns the 64-bit significand into an integer m.
    const int e = parts.Exponent - kExtBias - 63;  // x = m * 2^e
    if (k >= 0) {
        // Both sides are integers here. For e<0, 2^-e is moved across as a factor on 10^k instead
        // of a fraction.
        if (e >= 0) return Exact(m).Shifted(e) >= tenToAbsK;
        return Exact(m) >= tenToAbsK.Shifted(-e);
    }
    // m * 2^e >= 10^k  <=>  m * 10^|k| >= 2^-e  (e < 0 for every x below 1)
    return Times(tenToAbsK, m) >= Exact(1).Shifted(-e);
}

// ---------------------------------------------------------------------------
// Scaling by powers of ten

TEST(ScaleByPowerOfTen, EveryFactorIsTheNearestExtended)
{
    // The Small table holds 10^0..10^31, Mid holds 10^(32j) for j<16, and Large holds 10^(512j)
    // for j<10.
    struct Table {
        const char* name;
        const Ext* entries;
        int count;
        int step;
    };
    const Table tables[] = {{"Small", kPow10Small, 32, 1}, {"Mid", kPow10Mid, 16, 32}, {"Large", kPow10Large, 10, 512}};
    for (const Table& table : tables) {
        for (int j = 0; j < table.count; ++j) {
            const int k = j * table.step;
            SCOPED_TRACE(std::string(table.name) + " 1e" + std::to_string(k));
            // The exact power is rounded once, so this is the best extended value each table entry
            // can hold.
            const Ext nearest = NearestExtended(PowerOfTen(k));
            EXPECT_EQ(BitsOf(table.entries[j]), BitsOf(nearest));
            // and scaling 1 by a single-factor exponent yields that factor
            EXPECT_EQ(BitsOf(ScaleByPowerOfTen(1, k)), BitsOf(nearest));
        }
    }
}

TEST(ScaleByPowerOfTen, RangeEnds)
{
    // Scaling by 10^0 returns the input bit for bit, both for a negative zero and for a full
    // 64-bit significand.
    EXPECT_EQ(BitsOf(ScaleByPowerOfTen(-0.0L, 0)), BitsOf(-0.0L));
    EXPECT_EQ(BitsOf(ScaleByPowerOfTen(0x1.23456789abcdef02p-3L, 0)), BitsOf(0x1.23456789abcdef02p-3L));
    // Underflow far below the range yields positive zero, compared by bits.
    EXPECT_EQ(BitsOf(ScaleByPowerOfTen(std::numeric_limits<Ext>::max(), -5120)), BitsOf(0.0L));
    EXPECT_EQ(BitsOf(ScaleByPowerOfTen(-std::numeric_limits<Ext>::max(), -6000)), BitsOf(0.0L));
    EXPECT_GT(ScaleByPowerOfTen(std::numeric_limits<Ext>::max(), -5119), 0.0L);  // about 1e-187
    // 10^4932 still fits in extended, and 10^4933 overflows to infinity.
    EXPECT_TRUE(IsFinite(ScaleByPowerOfTen(1, 4932)));
    EXPECT_TRUE(IsInf(ScaleByPowerOfTen(1, 4933)));
}

// ---------------------------------------------------------------------------
// The decimal exponent is judged against exact powers of ten

TEST(DecimalExponent, NamedValuesNearPowersOfTen)
{
    struct Row {
        const char* name;
        Ext value;
        int e;
    };
    // The expected e is the k with 10^(k-1) <= |x| < 10^k. For example, 1 gives 1, the largest
    // double gives 309, and the smallest subnormal double gives -323. Values next to a power are
    // judged against the exact power, so the double nearest 1e23, which lies below 10^23, gives
    // 23.
    const Row rows[] = {
        {"One", 1.0L, 1},
        {"BelowOneByAnExtendedUlp", 0x1.fffffffffffffffep-1L, 0},
        {"DoubleNearest1e23IsBelow", 0x1.52d02c7e14af6p+76L, 23},
        {"NextDoubleAbove1e23", 0x1.52d02c7e14af7p+76L, 24},
        {"Exact1e22", 0x1.0f0cf064dd592p+73L, 23},
        {"DoubleNearest1e-4IsAbove", 0x1.a36e2eb1c432dp-14L, -3},
        {"DoubleBelow1e-4", 0x1.a36e2eb1c432cp-14L, -4},
        {"DoubleNearestPointOneIsAbove", 0x1.999999999999ap-4L, 0},
        {"ExtendedNearest1e28IsBelow", 0x813F3978F8940984P+30L, 28},
        {"NextExtendedAbove1e28", 0x813F3978F8940985P+30L, 29},
        {"LargestExtended", std::numeric_limits<Ext>::max(), 4933},
        {"SmallestNormalExtended", std::numeric_limits<Ext>::min(), -4931},
        {"LargestDouble", DBL_MAX, 309},
        {"SmallestSubnormalDouble", 0x1p-1074L, -323},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(DecimalExponent(row.value), row.e);
        // The sign never changes the result.
        EXPECT_EQ(DecimalExponent(-row.value), row.e);
    }
}

// Every power of ten in the normal extended range, with the extended values
// around it, against the exact comparison.
TEST(DecimalExponent, AroundEveryPowerOfTen)
{
    // Walks seven consecutive extended values, starting three steps below the nearest extended to
    // 10^k, and skips values below the smallest normal. It returns false on the first mismatch, so
    // each direction reports one failure instead of thousands.
    auto check = [](int k, const Exact& tenToAbsK) {
        // For negative k the reciprocal is rounded a second time. This is harmless, because the
        // oracle judges each x exactly and the walk only needs to start near 10^k.
        Ext x = k >= 0 ? NearestExtended(tenToAbsK) : 1 / NearestExtended(tenToAbsK);
        for (int i = 0; i < 3; ++i) x = NextDown(x);
        for (int i = 0; i < 7; ++i, x = NextUp(x)) {
            if (x < std::numeric_limits<Ext>::min()) continue;
            const int expected = AtLeastPowerOfTenOracle(x, k, tenToAbsK) ? k + 1 : k;
            if (DecimalExponent(x) != expected) {
                ADD_FAILURE() << "around 1e" << k << ", step " << i;
                return false;
            }
        }
        return true;
    };
    Exact ten(1);
    // ten is advanced by one multiplication per step, instead of recomputing each power from 1.
    for (int k = 0; k <= 4932; ++k, ten *= 10) {
        if (!check(k, ten)) break;
    }
    // The negative walk starts at 10^|-1| = 10.
    ten = Exact(10);
    for (int k = -1; k >= -4931; --k, ten *= 10) {
        if (!check(k, ten)) break;
    }
}

// ---------------------------------------------------------------------------
// ParseReal

struct ParseRow {
    const char* name;
    char16_t separator;
    std::u16string_view text;
    Ext value;
};

// The rows give the syntax. Blanks around the number are cut. The sign is optional. Digits may be
// missing on either side of the separator. "E" or "e" may carry a sign, and an exponent without
// digits leaves the value unscaled. Leading zeros of the exponent do not count. The text ends at a
// NUL. Up to 2^64-1 the digits are exact, and 21 digits are rounded while the mantissa is built.
const ParseRow kParseRows[] = {
    {"CommaFraction", u',', u"0,2", 0xCCCCCCCCCCCCCCCDP-66L},
    {"SurroundingBlanksSignExponent", u',', u"  -1,5E3  ", -1500.0L},
    {"LowerCaseNegativeExponent", u',', u"1,5e-3", 0xC49BA5E353F7CED9P-73L},
    {"PlusSign", u',', u"+5", 5.0L},
    {"SeparatorThenExponent", u',', u"1,E5", 100000.0L},
    {"TrailingSeparator", u',', u"5,", 5.0L},
    {"LeadingSeparator", u',', u",5", 0.5L},
    {"SeparatorAlone", u',', u",", 0.0L},
    {"NegativeSeparatorAloneIsNegativeZero", u',', u"-,", -0.0L},
    {"NegativeZero", u',', u"-0", -0.0L},
    {"ExponentWithoutDigits", u',', u"1E", 1.0L},
    {"ExponentSignWithoutDigits", u',', u"1e+", 1.0L},
    {"ExponentMinusWithoutDigits", u',', u"1e-", 1.0L},
    {"ExponentLeadingZeros", u',', u"1E0000000000001", 10.0L},
    {"ExponentStopsAt500", u',', u"1E500", 0xF9B2FF649B8695D7P+1597L},
    {"BelowTheDoubleRange", u',', u"1E-400", 0x95FE7E07C91EFAFAP-1392L},
    {"NearTheTopOfTheExtendedRange", u',', u"1,1897E4932", 0xFFFE43DCCAA33C18P+16320L},
    {"MantissaRoundedWhileBuilt", u',', u"123456789012345678901", 0xD629D3F025E6CD86P+3L},
    {"NineteenDigitsExact", u',', u"9999999999999999999", 9999999999999999999.0L},
    {"TwentyDigitsStillBelow2To64", u',', u"18446744073709551615", 18446744073709551615.0L},
    {"TextEndsAtNul", u',', std::u16string_view(u"1,5\0junk", 8), 1.5L},
    {"PointWithPointSeparator", u'.', u"1.5", 1.5L},
    {"NonAsciiSeparator", u'\u066B', u"1\u066B5", 1.5L},
    {"ExponentSixDigitsBelow500", u'.', u"2.5E-0000499", 0xCD0BF4D206072168P-1720L},
};

class ParseRealValid : public testing::TestWithParam<ParseRow> {};

TEST_P(ParseRealValid, GivesTheExtendedValue)
{
    const ParseRow& row = GetParam();
    // Each row sets its own separator for the length of that test.
    SeparatorScope scope(row.separator);
    EXPECT_EQ(BitsOf(ParseReal(row.text)), BitsOf(row.value));
}

// Test names come from the row names, so a failing case names its row.
INSTANTIATE_TEST_SUITE_P(Table, ParseRealValid, testing::ValuesIn(kParseRows),
                         [](const auto& info) { return std::string(info.param.name); });

struct InvalidRow {
    const char* name;
    char16_t separator;
    std::u16string_view text;
};

// The rows show what is rejected: the other separator, blanks inside the number or after a sign,
// tabs and no-break spaces at the ends, a text of blanks only, hex, INF, fullwidth digits, lone
// surrogates, a second separator, sign or exponent, a NUL-only text and values beyond the extended
// range.
const InvalidRow kInvalidRows[] = {
    {"PointWithCommaSeparator", u',', u"1.5"},
    {"Empty", u',', u""},
    {"OneBlank", u',', u" "},
    {"BlankInside", u',', u"1 000"},
    {"ExponentAlone", u',', u"E5"},
    {"SignAlone", u',', u"+"},
    {"TwoSigns", u',', u"+-1"},
    {"BlankAfterSign", u',', u"- 5"},
    {"BlankBeforeExponent", u',', u"1 E5"},
    {"Hex", u',', u"0x10"},
    {"Dollar", u',', u"$10"},
    {"Infinity", u',', u"INF"},
    {"LeadingTab", u',', u"\t1"},
    {"TrailingTab", u',', u"1\t"},
    {"NoBreakSpace", u',', u"1\u00A0"},
    {"FullwidthDigit", u',', u"\uFF11"},
    {"LoneSurrogate", u',', u"1\xD800"},
    {"TwoSeparators", u',', u"1,5,"},
    {"ExponentTwice", u',', u"1e5e5"},
    {"ExponentTwoSigns", u',', u"1E+-5"},
    {"ExponentDigitAfter500", u',', u"1E5000"},
    {"OnlyNul", u',', std::u16string_view(u"\0", 1)},
    {"BeyondTheExtendedRange", u',', u"1E4999"},
    {"JustBeyondTheExtendedRange", u',', u"1,1898E4932"},
    {"CommaWithPointSeparator", u'.', u"0,2"},
    {"DefaultCWithPointSeparator", u'.', u"0,8"},
};

class ParseRealInvalid : public testing::TestWithParam<InvalidRow> {};

TEST_P(ParseRealInvalid, RaisesConversionError)
{
    const InvalidRow& row = GetParam();
    SeparatorScope scope(row.separator);
    EXPECT_THROW(ParseReal(row.text), ConversionError);
}

INSTANTIATE_TEST_SUITE_P(Table, ParseRealInvalid, testing::ValuesIn(kInvalidRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ParseReal, MessageQuotesTheTextUnchanged)
{
    struct Row {
        const char* name;
        std::u16string_view text;
        const char* message;
    };
    const Row rows[] = {
        {"Point", u"1.5", "'1.5' ist kein gültiger Gleitkommawert"},
        {"Empty", u"", "'' ist kein gültiger Gleitkommawert"},
        {"BlanksKept", u"  x ", "'  x ' ist kein gültiger Gleitkommawert"},
        {"NonAscii", u"1\u20AC", "'1\u20AC' ist kein gültiger Gleitkommawert"},
        {"Overflow", u"1E4999", "'1E4999' ist kein gültiger Gleitkommawert"},
        {"UpToTheNul", std::u16string_view(u"x\0y", 3), "'x' ist kein gültiger Gleitkommawert"},
    };
    SeparatorScope scope(u',');
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Only ConversionError is caught. A missing throw is reported per row, and any other
        // exception reaches the test runner.
        try {
            ParseReal(row.text);
            ADD_FAILURE() << "no error";
        } catch (const ConversionError& error) {
            EXPECT_STREQ(error.what(), row.message);
        }
    }
}

// What a caller that keeps a double gets: the extended value rounded once more.
TEST(ParseReal, StoredAsDouble)
{
    struct Row {
        const char* name;
        std::u16string_view text;
        double stored;
    };
    // Store rounds the extended value to a double, which is a second rounding that can differ from
    // rounding the text directly. Values below the double range become zero and keep their sign.
    const Row rows[] = {
        {"TwoRoundingsNotOne", u"23708649303957086000000000", 0x1.39c8074400d64p+84},
        {"Comma", u"0,2", 0x1.999999999999ap-3},
        {"NegativeExponent", u"1,5e-3", 0x1.89374bc6a7efap-10},
        {"UnderflowsToZero", u"1E-400", 0.0},
        {"UnderflowsToNegativeZero", u"-1E-400", -0.0},
        {"AboveLargestDoubleButRoundsToIt", u"1,7976931348623158e308", 0x1.fffffffffffffp+1023},
        {"SubnormalDouble", u"4,9406564584124654E-324", 0x1p-1074},
    };
    SeparatorScope scope(u',');
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Bits(Store(ParseReal(row.text))), Bits(row.stored));
    }
}

TEST(ParseReal, StoringBeyondTheDoubleRangeIsAnOverflow)
{
    SeparatorScope scope(u',');
    // Each text parses to a valid extended value above the double range, and Store then raises
    // ArithmeticError with the kind Overflow.
    for (std::u16string_view text : {u"1E500", u"1,7976931348623159e308", u"-1E309"}) {
        SCOPED_TRACE(U8(text));
        const Ext value = ParseReal(text);  // a valid extended value
        EXPECT_THAT([value] { Store(value); },
                    Throws<ArithmeticError>(Property(&ArithmeticError::kind, Fault::Overflow)));
    }
}

// Texts of any length: linear work, and overflow while reading stays a ConversionError.
TEST(ParseReal, LongTexts)
{
    SeparatorScope scope(u',');
    const std::u16string zeros(100000, u'0');
    // Leading zeros are skipped at any count. A value shifted 100001 places below the point scales
    // to zero and keeps its sign.
    EXPECT_EQ(ParseReal(zeros + u"1"), 1.0L);
    EXPECT_EQ(BitsOf(ParseReal(u"0," + zeros + u"1")), BitsOf(0.0L)) << "scaled by 10^-100001: zero";
    EXPECT_EQ(BitsOf(ParseReal(u"-0," + zeros + u"1")), BitsOf(-0.0L));
    // 100000 leading zeros in the exponent still read as 5.
    EXPECT_EQ(ParseReal(u"1E" + zeros + u"5"), 100000.0L);
    EXPECT_EQ(ParseReal(std::u16string(100000, u' ') + u"7" + std::u16string(100000, u' ')), 7.0L);
    // A text of only separators has a second separator and is rejected.
    EXPECT_THROW(ParseReal(std::u16string(32767, u',')), ConversionError);
    // 100000 ones overflow while the mantissa is built. That is a ConversionError, not an
    // infinity.
    EXPECT_THROW(ParseReal(std::u16string(100000, u'1')), ConversionError);
    EXPECT_THROW(ParseReal(std::u16string(100000, u'1') + u"x"), ConversionError);

    // N itself must stay in range while it is built, whatever the exponent.
    const std::u16string power4932 = u"1" + std::u16string(4932, u'0');
    EXPECT_TRUE(IsFinite(ParseReal(power4932)));
    // 2*10^4932 lies above the largest extended, about 1.19*10^4932.
    EXPECT_THROW(ParseReal(u"2" + std::u16string(4932, u'0')), ConversionError);
    // The exponent would bring this back to 1, but the mantissa 10^4940 has already overflowed.
    EXPECT_THROW(ParseReal(u"1" + std::u16string(4940, u'0') + u"E-4940"), ConversionError);
    EXPECT_EQ(BitsOf(ParseReal(u"1E-4999")), BitsOf(0.0L)) << "below the subnormal range";
}

// ---------------------------------------------------------------------------
// FormatReal

struct FormatRow {
    // A value and the exact text FormatReal must write for it.
    const char* name;
    Ext value;
    std::u16string_view text;
};

// The rows give the layout. At most 15 significant digits are written, and trailing zeros are
// dropped. Fixed notation is used from 10^-4 up to below 10^15 after rounding, and "E" notation
// otherwise, with no plus sign and no exponent padding. Rounding can move a value across a
// boundary, either way. Both zeros, and extended subnormals, print "0".
const FormatRow kFormatRows[] = {
    // the worked examples
    {"PointOnePlusPointTwo", 0x1.3333333333334p-2L, u"0,3"},
    {"TwoThirds", 0x1.5555555555555p-1L, u"0,666666666666667"},
    {"SquareRootOfTwo", 0x1.6a09e667f3bcdp+0L, u"1,4142135623731"},
    {"Pi", 0x1.921fb54442d18p+1L, u"3,14159265358979"},
    {"Fraction", 0x1.edd2f1a9fbe77p+6L, u"123,456"},
    {"MinusHalf", -0.5L, u"-0,5"},
    {"Negative", -1234.5L, u"-1234,5"},
    {"E11", 1e11L, u"100000000000"},
    {"FifteenNines", 999999999999999.0L, u"999999999999999"},
    {"CarryIntoSixteenthDigit", 0x1.c6bf52633ffffp+49L, u"1E15"},
    {"E15", 1e15L, u"1E15"},
    {"EighteenDigitDouble", 0x1.b69b4ba630f35p+56L, u"1,23456789012346E17"},
    {"E21", 1e21L, u"1E21"},
    {"DoubleNearestEMinus4", 0x1.a36e2eb1c432dp-14L, u"0,0001"},
    {"CarryBackToFixed", 0x1.a36e2eb1c432cp-14L, u"0,0001"},
    {"DoubleNearestEMinus5", 0x1.4f8b588e368f1p-17L, u"1E-5"},
    {"SmallWithDigits", 0x1.9e0fcaf9380fcp-17L, u"1,234E-5"},
    {"NegativeSmall", -0x1.421f5f40d8376p-23L, u"-1,5E-7"},
    {"LargestDouble", 0x1.fffffffffffffp+1023L, u"1,79769313486232E308"},
    {"SmallestSubnormalDouble", 0x1p-1074L, u"4,94065645841247E-324"},
    {"Zero", 0.0L, u"0"},
    {"NegativeZero", -0.0L, u"0"},
    // 18 digits, then the 16th alone decides
    {"SixteenthDigitRule", 0x1.f7b86af4892d5p+0L, u"1,96765774221529"},
    {"Digits16To18Are499", 123456789012345499.0L, u"1,23456789012345E17"},
    {"Digits16To18Are500", 123456789012345500.0L, u"1,23456789012346E17"},
    {"FourThenNinesRoundsUp", 1234567890123454999.0L, u"1,23456789012346E18"},
    {"FourThenNineNoRoundingUp", 1234567890123454990.0L, u"1,23456789012345E18"},
    {"ExactFifteenDigitsWithHalf", 100000000000000.5L, u"100000000000001"},
    // D reaching 10^18
    {"DoubleNearestE23", 0x1.52d02c7e14af6p+76L, u"1E23"},
    {"OneLessDoubleUlp", 0x1.fffffffffffffp-1L, u"1"},
    {"OneLessExtendedUlp", 0x1.fffffffffffffffep-1L, u"1"},
    // layout boundaries
    {"FifteenDigitsFixed", 123456789012345.6L, u"123456789012346"},
    {"SixteenDigitsExponent", 1.5e15L, u"1,5E15"},
    {"FixedLeadingZeros", 0x1.02e85be180b74p-13L, u"0,000123456789012346"},
    {"NegativeEMinus4", -0x1.a36e2eb1c432dp-14L, u"-0,0001"},
    {"Ten", 10.0L, u"10"},
    {"E100", 1e100L, u"1E100"},
    {"LargeNegativeExponent", 0x1.01297d23ab683p-996L, u"1,5E-300"},
    // the extended range
    {"E500FromParse", 0xF9B2FF649B8695D7P+1597L, u"1E500"},
    {"LargestExtended", std::numeric_limits<Ext>::max(), u"1,18973149535723E4932"},
    {"SmallestNormalExtended", std::numeric_limits<Ext>::min(), u"3,36210314311209E-4932"},
    {"NegativeSmallestNormalExtended", -std::numeric_limits<Ext>::min(), u"-3,36210314311209E-4932"},
    {"SubnormalExtended", std::numeric_limits<Ext>::min() / 2, u"0"},
    {"SmallestSubnormalExtended", std::numeric_limits<Ext>::denorm_min(), u"0"},
};

class FormatRealTable : public testing::TestWithParam<FormatRow> {};

TEST_P(FormatRealTable, WritesTheText)
{
    SeparatorScope scope(u',');
    // Comparing UTF-8 gives readable failure output.
    EXPECT_EQ(U8(FormatReal(GetParam().value)), U8(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(Table, FormatRealTable, testing::ValuesIn(kFormatRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FormatReal, UsesTheCurrentSeparator)
{
    {
        // The separator comes from the current scope, not from the text tables, so both ASCII and
        // non-ASCII separators appear.
        SeparatorScope scope(u'.');
        EXPECT_EQ(U8(FormatReal(-1234.5L)), "-1234.5");
        EXPECT_EQ(U8(FormatReal(-1.5e-7L * 1.0L)), "-1.5E-7");
    }
    SeparatorScope scope(u'\u066B');
    EXPECT_EQ(FormatReal(0.5L), u"0\u066B5");
}

// What FormatReal writes, ParseReal reads back, and writing that gives the same text.
TEST(FormatReal, ReadsBackToTheSameText)
{
    SeparatorScope scope(u',');
    std::mt19937_64 random(20240607);
    // A fixed seed makes the random double patterns the same on every run. Infinities and NaNs are
    // skipped.
    for (int i = 0; i < 20000; ++i) {
        double d;
        const std::uint64_t bits = random();
        std::memcpy(&d, &bits, sizeof d);
        if (!IsFinite(d)) continue;
        const std::u16string text = FormatReal(d);
        // Writing, reading back and writing again must give the same text, so the 15-digit text is
        // a fixed point.
        ASSERT_EQ(U8(FormatReal(ParseReal(text))), U8(text)) << std::hexfloat << d;
    }
}

// The shortcut that skips the text agrees with writing and reading it, bit for
// bit, over every layout FormatReal chooses and the extended range's ends.
TEST(ReadBackFormatted, IsParseRealOfFormatReal)
{
    SeparatorScope scope(u',');
    // Covers the edges of each layout, the double and extended range ends and a quarter of the
    // smallest normal extended.
    std::vector<Ext> values = {0.0L, -0.0L, 1e14L, 123000.0L, 1e15L, 999999999999999.9L, 1e-4L, 9.99999999999999e-5L,
                               0.1L, 2.0L / 3, DBL_MAX, DBL_MIN, 5e-324L, std::numeric_limits<Ext>::max(), -std::numeric_limits<Ext>::max(), std::numeric_limits<Ext>::min(),
                               std::numeric_limits<Ext>::min() / 4, 4.4e22L, -1.25L};
    // Powers from 10^-4950 to 10^4950 in steps of 7, with alternating sign, reach past both ends
    // of the extended range.
    for (int k = -4950; k <= 4950; k += 7) values.push_back(ScaleByPowerOfTen(1, k) * (k % 2 ? -1 : 1));
    std::mt19937_64 random(20261217);
    for (int i = 0; i < 20000; ++i) {
        double d;
        const std::uint64_t bits = random();
        std::memcpy(&d, &bits, sizeof d);
        if (std::isfinite(d)) values.push_back(d);
        // bits>>11 has at most 53 bits, and the added 0.5 makes a 54th, which a double cannot
        // hold. Scaling by 2^-16000..2^15999 keeps the value in the normal extended range.
        values.push_back(Ldexp(static_cast<Ext>(bits >> 11) + 0.5L, static_cast<int>(random() % 32000) - 16000));
    }
    for (const Ext x : values) {
        std::optional<Ext> viaText;
        try {
            // A formatted text that ParseReal rejects is recorded as having no value.
            viaText = ParseReal(FormatReal(x));
        } catch (const ConversionError&) {
        }
        // ReadBackFormatted must either match the round trip bit for bit or throw ConversionError
        // when the round trip threw.
        if (viaText) ASSERT_EQ(BitsOf(ReadBackFormatted(x)), BitsOf(*viaText)) << U8(FormatReal(x));
        else ASSERT_THROW(ReadBackFormatted(x), ConversionError) << U8(FormatReal(x));
    }
}

// ---------------------------------------------------------------------------
// FormatInt

TEST(FormatInt, WholeRange)
{
    struct Row {
        std::int32_t value;
        std::u16string_view text;
    };
    // INT32_MIN is included because negating it would overflow.
    const Row rows[] = {{0, u"0"},           {7, u"7"},
                        {-1, u"-1"},         {10, u"10"},
                        {-100, u"-100"},     {2147483647, u"2147483647"},
                        {INT32_MIN, u"-2147483648"}};
    for (const Row& row : rows) EXPECT_EQ(U8(FormatInt(row.value)), U8(row.text)) << row.value;
}

// ---------------------------------------------------------------------------
// UTF-8 at the edges

TEST(Utf8, InvalidBytesBecomeReplacementCharacters)
{
    struct Row {
        const char* name;
        std::string_view bytes;
        std::u16string_view text;
    };
    // In overlong forms, encoded surrogates and values above U+10FFFF, each byte becomes its own
    // U+FFFD. A sequence cut short becomes a single U+FFFD, and decoding resumes at the next byte.
    const Row rows[] = {
        {"Ascii", "a1,", u"a1,"},
        {"TwoThreeFourBytes", "\xC3\xBC\xE2\x82\xAC\xF0\x9F\x98\x80", u"\u00FC\u20AC\U0001F600"},
        {"Overlong", "\xC0\x80", u"\uFFFD\uFFFD"},
        {"OverlongThreeBytes", "\xE0\x80\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"EncodedSurrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"AboveU10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"TruncatedAtEnd", "a\xE2\x82", u"a\uFFFD"},
        {"TruncatedBeforeAscii", "\xE2\x82x", u"\uFFFDx"},
        {"StrayContinuation", "\x80x", u"\uFFFDx"},
        {"NeverValidByte", "\xFF", u"\uFFFD"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(FromUtf8(row.bytes), row.text);
    }
}

TEST(Utf8, LoneSurrogatesBecomeReplacementCharacters)
{
    // A surrogate pair becomes four bytes. A lone high or low surrogate, or a reversed pair,
    // becomes U+FFFD each, which is EF BF BD in UTF-8.
    EXPECT_EQ(ToUtf8(u"\U0001F600"), "\xF0\x9F\x98\x80");
    EXPECT_EQ(ToUtf8(u"\xD800x"), "\xEF\xBF\xBDx");
    EXPECT_EQ(ToUtf8(u"x\xDC00"), "x\xEF\xBF\xBD");
    EXPECT_EQ(ToUtf8(u"\xDC00\xD800"), "\xEF\xBF\xBD\xEF\xBF\xBD");
    const std::u16string text = u"Gleitkommaüberlauf \u066B \U0001F600";
    EXPECT_EQ(FromUtf8(ToUtf8(text)), text);
}

// ---------------------------------------------------------------------------
// The system's separator

class ScopedEnv {
public:
    // Saves the old value only when the variable is set. The destructor then restores that value
    // or unsets the variable. name must outlive the object, which string literals do.
    ScopedEnv(const char* name, const std::string& value) : m_name(name)
    {
        if (const char* old = std::getenv(name)) m_saved = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv()
    {
        if (m_saved) ::setenv(m_name, m_saved->c_str(), 1);
        else ::unsetenv(m_name);
    }
    // Copying is deleted, so the variable is restored exactly once.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* m_name;
    std::optional<std::string> m_saved;
};

TEST(SystemDecimalSeparator, PointWhenTheLocaleHasNoOtherOrCannotBeRead)
{
    // Kept to prove that reading the system separator leaves the current one unchanged.
    const char16_t before = DecimalSeparator();
    // The C and POSIX locales use a point, and an unknown locale name falls back to a point as
    // well.
    for (const char* locale : {"C", "POSIX", "C.UTF-8", "xx_NOWHERE.UTF-8"}) {
        ScopedEnv all("LC_ALL", locale);
        EXPECT_EQ(SystemDecimalSeparator(), u'.') << locale;
    }
    EXPECT_EQ(DecimalSeparator(), before) << "reading the system's separator sets nothing";
}

// Builds two locales from the system's sources, if it has them: one with a
// comma, one whose separator is a non-ASCII character.
TEST(SystemDecimalSeparator, ReadsTheNumericLocale)
{
    const std::filesystem::path sources = "/usr/share/i18n/locales";
    // Both locale sources are needed to build the test locales, so the test is skipped without
    // them.
    if (!std::filesystem::exists(sources / "de_DE") || !std::filesystem::exists(sources / "ps_AF")) {
        GTEST_SKIP() << "no locale sources";
    }
    // A directory per process id keeps parallel runs apart. RemoveOnExit deletes it at scope exit,
    // after a GTEST_SKIP as well, and its error_code overload keeps the destructor from throwing.
    const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / ("orbitula-locales-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    struct RemoveOnExit {
        std::filesystem::path path;
        ~RemoveOnExit()
        {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    } cleanup{dir};
    for (const char* name : {"de_DE", "ps_AF"}) {
        // localedef compiles each locale into the temporary directory. Its output is discarded and
        // its exit status ignored, and success is judged by whether the compiled locale exists.
        const std::string command = "localedef -i " + std::string(name) + " -f UTF-8 '" +
                                    (dir / (std::string(name) + ".UTF-8")).string() + "' >/dev/null 2>&1";
        (void)std::system(command.c_str());
        if (!std::filesystem::exists(dir / (std::string(name) + ".UTF-8"))) GTEST_SKIP() << "localedef failed";
    }
    // LOCPATH makes locale loading look in the temporary directory.
    ScopedEnv path("LOCPATH", dir.string());
    {
        ScopedEnv all("LC_ALL", "de_DE.UTF-8");
        // The de_DE locale uses a comma.
        EXPECT_EQ(SystemDecimalSeparator(), u',');
    }
    {
        ScopedEnv all("LC_ALL", "ps_AF.UTF-8");
        EXPECT_EQ(SystemDecimalSeparator(), u'\u066B');
    }
    {
        // LC_NUMERIC alone decides, whatever the character type setting says
        ScopedEnv all("LC_ALL", "");
        // By POSIX an empty LC_ALL counts as unset, so the per-category variables apply.
        ScopedEnv numeric("LC_NUMERIC", "ps_AF.UTF-8");
        ScopedEnv ctype("LC_CTYPE", "C");
        EXPECT_EQ(SystemDecimalSeparator(), u'\u066B');
    }
}

}  // namespace
}  // namespace orbitula::test
