/*
 * Tests the runtime arithmetic. It covers 64-bit significand intermediates, the fault kinds that
 * Div, Add, Sub and Mul raise, how Store rounds to double before judging overflow, the real
 * functions, the argument range of SinCos and the order of RealPower's rules. Most tests are
 * tables of named rows traced with SCOPED_TRACE. ExpectOutcome runs a row's computation and checks
 * either its exact bits or an ArithmeticError of the row's kind.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string>

#include "runtime/Arith.h"
#include "tests/Support.h"

namespace orbitula::test {
namespace {

using testing::Property;
using testing::Throws;

// Matcher for a callable that throws ArithmeticError whose kind() equals `kind`.
auto Raises(Fault kind) { return Throws<ArithmeticError>(Property(&ArithmeticError::kind, kind)); }

// A row either gives a value, compared bit for bit, or raises one fault kind.
struct Outcome {
    // Looked at only when `fault` is empty.
    Ext value = 0;
    std::optional<Fault> fault;
};
Outcome Gives(Ext value) { return {value, std::nullopt}; }
Outcome Fails(Fault kind) { return {0, kind}; }

// Compares bit patterns, so +0 and -0 count as different. On a mismatch the value is printed in
// hexfloat.
void ExpectOutcome(const std::function<Ext()>& compute, const Outcome& expected)
{
    if (expected.fault) {
        EXPECT_THAT([&] { compute(); }, Raises(*expected.fault));
    } else {
        Ext got = 0;
        EXPECT_NO_THROW(got = compute());
        EXPECT_EQ(BitsOf(got), BitsOf(expected.value)) << std::hexfloat << got;
    }
}

TEST(Arith, IntermediatesHave64BitSignificands)
{
    static volatile long double source = 1;  // volatile: measured at run time, not folded by the compiler
    const Ext one = source;
    // 2^-63 is the last significand bit at 1 in a 64-bit significand, so the sum differs from 1
    // only if the intermediate keeps all 64 bits.
    EXPECT_NE(one + 0x1p-63L, 1.0L);
    // 2^-64 is exactly half a unit in the last place at 1.
    EXPECT_EQ(one + 0x1p-64L, 1.0L) << "a tie rounds to even";
    EXPECT_EQ(one + 0x1.8p-64L, 1.0L + 0x1p-63L) << "above the tie rounds up";
    // Store rounds 1 + 2^-63 to double, where the extra bit is lost and 1.0 remains.
    EXPECT_EQ(Bits(Store(one + 0x1p-63L)), Bits(1.0)) << "rounded to double only where stored";
}

TEST(Arith, BasicOperationFaults)
{
    struct Row {
        const char* name;
        std::function<Ext()> compute;
        Outcome expected;
    };
    // A nonzero dividend over zero of either sign gives DivisionByZero, and zero over zero gives
    // InvalidOperation. Underflow returns 0 with no fault. The extended minimum 2^-16382 divided
    // by 4 gives the subnormal 2^-16384. A product of 2^16384 overflows, while 2^16383 still fits.
    const Row rows[] = {
        {"OneByZero", [] { return Div(1, 0); }, Fails(Fault::DivisionByZero)},
        {"NegativeByNegativeZero", [] { return Div(-1, -0.0L); }, Fails(Fault::DivisionByZero)},
        {"TinyByZero", [] { return Div(std::numeric_limits<Ext>::min() / 4, 0); }, Fails(Fault::DivisionByZero)},
        {"ZeroByZero", [] { return Div(0, 0); }, Fails(Fault::InvalidOperation)},
        {"NegativeZeroByZero", [] { return Div(-0.0L, 0); }, Fails(Fault::InvalidOperation)},
        {"ZeroByNegativeZero", [] { return Div(0, -0.0L); }, Fails(Fault::InvalidOperation)},
        {"QuotientOverflows", [] { return Div(std::numeric_limits<Ext>::max(), 0.5L); }, Fails(Fault::Overflow)},
        {"QuotientUnderflowsSilently", [] { return Div(0x1p-16000L, 0x1p+1000L); }, Gives(0)},
        {"QuotientBecomesSubnormal", [] { return Div(std::numeric_limits<Ext>::min(), 4); }, Gives(0x1p-16384L)},
        {"SumOverflows", [] { return Add(std::numeric_limits<Ext>::max(), std::numeric_limits<Ext>::max()); }, Fails(Fault::Overflow)},
        {"DifferenceOverflows", [] { return Sub(-std::numeric_limits<Ext>::max(), std::numeric_limits<Ext>::max()); }, Fails(Fault::Overflow)},
        {"ProductOverflows", [] { return Mul(0x1p+10000L, 0x1p+6384L); }, Fails(Fault::Overflow)},
        {"ProductJustInRange", [] { return Mul(0x1p+10000L, 0x1p+6383L); }, Gives(0x1p+16383L)},
        {"ProductUnderflowsSilently", [] { return Mul(0x1p-10000L, 0x1p-10000L); }, Gives(0)},
        {"ProductBeyondDoubleStaysExtended", [] { return Mul(1e300L, 1e300L); }, Gives(1e300L * 1e300L)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ExpectOutcome(row.compute, row.expected);
    }
}

// Overflow of a store is judged after rounding to double.
TEST(Arith, StoreRoundsThenJudgesOverflow)
{
    struct Row {
        const char* name;
        Ext value;
        std::optional<double> stored;  // none: overflow
    };
    // 0x1.fffffffffffff8p+1023 lies midway between the largest double and 2^1024. Ties go to even,
    // which is 2^1024, so it overflows; one step below rounds down. 2^-1075 is half the smallest
    // subnormal and ties to 0. 1 + 3·2^-53 lies midway between 1 + 2^-52 (odd) and 1 + 2^-51
    // (even), so it goes up.
    const Row rows[] = {
        {"LargestDouble", 0x1.fffffffffffffp+1023L, 0x1.fffffffffffffp+1023},
        {"JustBelowTheTieAboveLargest", 0x1.fffffffffffff7fep+1023L, 0x1.fffffffffffffp+1023},
        {"TieAboveLargestRoundsAway", 0x1.fffffffffffff8p+1023L, std::nullopt},
        {"NegativeTie", -0x1.fffffffffffff8p+1023L, std::nullopt},
        {"ProductOfTwo1e300", 1e300L * 1e300L, std::nullopt},
        {"LargestExtended", std::numeric_limits<Ext>::max(), std::nullopt},
        {"ProductOfTwo1e-300", 1e-300L * 1e-300L, 0.0},
        {"NegativeTinyGivesNegativeZero", -1e-600L, -0.0},
        {"SmallestSubnormal", 0x1p-1074L, 0x1p-1074},
        {"HalfSmallestSubnormalTiesToZero", 0x1p-1075L, 0.0},
        {"AboveHalfSmallestSubnormal", 0x1.0000000000000002p-1075L, 0x1p-1074},
        {"TieToEven", 1.0L + 0x1p-53L, 1.0},
        {"TieToEvenUp", 1.0L + 0x3p-53L, 1.0 + 0x1p-51},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.stored) {
            // Compared as bits, so the row for -1e-600 checks that the sign of zero survives the
            // store.
            EXPECT_EQ(Bits(Store(row.value)), Bits(*row.stored));
        } else {
            EXPECT_THAT([&] { Store(row.value); }, Raises(Fault::Overflow));
        }
    }
}

TEST(Arith, RealFunctionFaults)
{
    struct Row {
        const char* name;
        std::function<Ext()> compute;
        Outcome expected;
    };
    // Ln of either zero gives DivisionByZero, and Ln of a negative gives InvalidOperation. The two
    // Exp boundary rows differ by one in the last significand bit of the argument. The Atan row
    // tests only that the result exceeds 1.57, and maps that to 1 so that ExpectOutcome can
    // compare bits.
    const Row rows[] = {
        {"SqrtOfNegative", [] { return Sqrt(-1); }, Fails(Fault::InvalidOperation)},
        {"SqrtOfFour", [] { return Sqrt(4); }, Gives(2)},
        {"LnOfZero", [] { return Ln(0); }, Fails(Fault::DivisionByZero)},
        {"LnOfNegativeZero", [] { return Ln(-0.0L); }, Fails(Fault::DivisionByZero)},
        {"LnOfNegative", [] { return Ln(-1); }, Fails(Fault::InvalidOperation)},
        {"LnOfOne", [] { return Ln(1); }, Gives(0)},
        {"ExpBeyondExtended", [] { return Exp(11357); }, Fails(Fault::Overflow)},
        {"ExpLargestInRange", [] { return Exp(0xB17217F7D1CF79ABp-50L); }, Gives(0xFFFFFFFFFFFFCD87p+16320L)},
        {"ExpOneStepFurtherOverflows", [] { return Exp(0xB17217F7D1CF79ACp-50L); }, Fails(Fault::Overflow)},
        {"ExpUnderflowsSilently", [] { return Exp(-12000); }, Gives(0)},
        {"ExpOfZero", [] { return Exp(0); }, Gives(1)},
        {"AtanOfLargest", [] { return Atan(std::numeric_limits<Ext>::max()) > 1.57L ? 1.0L : 0.0L; }, Gives(1)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ExpectOutcome(row.compute, row.expected);
    }
    // Exp keeps its result in extended, so e^710 raises nothing until Store rounds it to double.
    EXPECT_NO_THROW(Exp(710));
    EXPECT_THAT([] { Store(Exp(710)); }, Raises(Fault::Overflow)) << "beyond double only when stored";
}

TEST(Arith, SineAndCosineBelow2To63Only)
{
    struct Row {
        const char* name;
        Ext theta;
        bool computed;
    };
    const Row rows[] = {
        {"Zero", 0, true},
        {"JustBelow", 0x1.fffffffffffffffep62L, true},
        {"NegativeJustBelow", -0x1.fffffffffffffffep62L, true},
        {"Exactly2To63", 0x1p63L, false},
        {"NegativeExactly2To63", -0x1p63L, false},
        {"TenToThe19", 1e19L, false},
        {"Largest", std::numeric_limits<Ext>::max(), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Both are preset to 2, so the checks of |s| <= 1 and |c| <= 1 also prove that SinCos
        // wrote them.
        Ext s = 2, c = 2;
        if (row.computed) {
            EXPECT_NO_THROW(SinCos(row.theta, s, c));
            EXPECT_LE(Abs(s), 1.0L);
            EXPECT_LE(Abs(c), 1.0L);
        } else {
            // From 2^63 in magnitude on, no result is given and InvalidOperation is raised.
            EXPECT_THAT([&] { SinCos(row.theta, s, c); }, Raises(Fault::InvalidOperation));
        }
    }
    Ext s = 2, c = 2;
    SinCos(0, s, c);
    // Bit-exact: sin 0 must be +0, not -0, and cos 0 must be exactly 1.
    EXPECT_EQ(BitsOf(s), BitsOf(0.0L));
    EXPECT_EQ(BitsOf(c), BitsOf(1.0L));
}

TEST(Arith, RealPowerRulesInOrder)
{
    struct Row {
        const char* name;
        Ext m;
        double p;
        Outcome expected;
    };
    // 0^0 and 0^-0 give 1, and 0 to a negative whole power gives DivisionByZero. 1e300^20
    // overflows before any reciprocal is taken, while 1e-300^20 underflows silently to 0 and then
    // 1/0 raises DivisionByZero. -2147483648 lies outside |p| <= 2147483647, so 2^(p log2 2)
    // underflows to 0. 1 to any power gives 1, since log2 1 = 0.
    const Row rows[] = {
        // whole p with |p| <= 2147483647: square-and-multiply
        {"ZeroToTheZero", 0, 0.0, Gives(1)},
        {"ZeroToNegativeZero", 0, -0.0, Gives(1)},
        {"AnyToTheZero", 1e300L, 0.0, Gives(1)},
        {"ZeroToPositiveWhole", 0, 3.0, Gives(0)},
        {"ZeroToNegativeWhole", 0, -1.0, Fails(Fault::DivisionByZero)},
        {"TwoCubed", 2, 3.0, Gives(8)},
        {"TwoToMinusTwo", 2, -2.0, Gives(0.25L)},
        // x * x^2 * x^4 from the lowest bit up; highest-first and powl give ...d1p-3
        {"LowestBitFirst", 0x1.130d84f91bf14p+0L, 7.0, Gives(0xd.39083ca238f62dp-3L)},
        {"LargestWholeOverflows", 2, 2147483647.0, Fails(Fault::Overflow)},
        {"OneToLargestWhole", 1, 2147483647.0, Gives(1)},
        {"HugeBaseNegativeWholeOverflows", 1e300L, -20.0, Fails(Fault::Overflow)},
        {"TinyBaseNegativeWholeUnderflowsThenDivides", 1e-300L, -20.0, Fails(Fault::DivisionByZero)},
        // otherwise 2^(p log2 m), and 0 for m = 0
        {"ZeroToPositiveFraction", 0, 0.5, Gives(0)},
        {"ZeroToNegativeFraction", 0, -0.5, Gives(0)},
        {"ZeroToWholeBeyondRange", 0, -3e9, Gives(0)},
        {"FourToTheHalf", 4, 0.5, Gives(2)},
        {"MinusTwoTo31IsNotWholeRange", 2, -2147483648.0, Gives(0)},
        {"WholeBeyondRangeOverflows", 2, 3e9, Fails(Fault::Overflow)},
        {"FractionalOverflows", 10, 5000.5, Fails(Fault::Overflow)},
        {"FractionalUnderflowsSilently", 0.5L, 20000.5, Gives(0)},
        {"OneToAnyPower", 1, 1e300, Gives(1)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ExpectOutcome([&] { return RealPower(row.m, row.p); }, row.expected);
    }
}

}  // namespace
}  // namespace orbitula::test
