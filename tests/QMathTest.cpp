// tests/QMathTest.cpp: the algebraic and exponential operations on TComplex.
//
// Expected values are exact. Where one is not obvious, it came from exact
// rational arithmetic that rounds to 64 and then to 53 bits at the points the
// operation rounds, with the real functions taken to 100+ digits; such rows sit
// far from any rounding tie, so any faithful libm gives the same double.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <optional>
#include <span>
#include <string>

#include "complex/QMath.h"
#include "tests/Expect.h"
#include "tests/Support.h"

namespace orbitula::test {
namespace {

constexpr double kMax = 0x1.fffffffffffffp+1023;
constexpr double kTiny = 0x1p-1074;  // smallest subnormal
constexpr double kPiD = 0x1.921fb54442d18p+1;
constexpr double kHalfPiD = 0x1.921fb54442d18p+0;
constexpr TComplex kOverflow{1e11, 1e11};


// Lets unary operations share the rows of binary ones; the second operand is ignored.
template <TUnaryFunc F>
void Unary(const TComplex& z, const TComplex&, TComplex& result)
{
    F(z, result);
}

struct Outcome {
    std::optional<Fault> fault;
    TComplex value{};
};

Outcome Attempt(TBinaryFunc op, const TComplex& a, const TComplex& b)
{
    Outcome out;
    try {
        op(a, b, out.value);
    } catch (const ArithmeticError& e) {
        out.fault = e.kind();
    }
    return out;
}

struct Row {
    const char* name;
    TBinaryFunc op;
    TComplex a, b, want;
};

struct FaultRow {
    const char* name;
    TBinaryFunc op;
    TComplex a, b;
    Fault fault;
};

void ExpectValues(std::span<const Row> rows)
{
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Outcome out = Attempt(row.op, row.a, row.b);
        ASSERT_FALSE(out.fault.has_value()) << "raised kind " << static_cast<int>(*out.fault);
        EXPECT_PRED_FORMAT2(SameBits, out.value, row.want);
    }
}

void ExpectFaults(std::span<const FaultRow> rows)
{
    for (const FaultRow& row : rows) {
        SCOPED_TRACE(row.name);
        const Outcome out = Attempt(row.op, row.a, row.b);
        ASSERT_TRUE(out.fault.has_value()) << "returned " << Hex(out.value);
        EXPECT_EQ(static_cast<int>(*out.fault), static_cast<int>(row.fault));
    }
}

const TComplex kNone{};  // second operand of a unary row

TEST(QMath, PartsAreCopiedBitForBit)
{
    const Row rows[] = {
        {"Re", Unary<CRe>, {3, 4}, kNone, {3, 0}},
        {"Im", Unary<CIm>, {3, 4}, kNone, {0, 4}},
        {"Conj", Unary<CConj>, {3, 4}, kNone, {3, -4}},
        {"ConjOfZeroImaginaryIsNegativeZero", Unary<CConj>, {3, 0}, kNone, {3, -0.0}},
        {"ConjOfNegativeZero", Unary<CConj>, {-0.0, -0.0}, kNone, {-0.0, 0}},
        {"ReKeepsNegativeZero", Unary<CRe>, {-0.0, -0.0}, kNone, {-0.0, 0}},
        {"ImKeepsNegativeZero", Unary<CIm>, {-0.0, -0.0}, kNone, {0, -0.0}},
    };
    ExpectValues(rows);
}

TEST(QMath, AlgebraRoundsOnlyWhenStored)
{
    const Row rows[] = {
        // Extended sum 1 + 2^-53 (the 2^-105 is lost), then a tie to even: 1.
        // A plain double sum rounds up to 1 + 2^-52.
        {"AddRoundsTwice", CAdd, {1, 0}, {0x1.0000000000001p-53, 0}, {1, 0}},
        {"SubRoundsTwice", CSub, {0, -1}, {0, 0x1.0000000000001p-53}, {0, -1}},
        {"AddJustBelowTheLimitIsStored", CAdd, {kMax, 0}, {0x1p969, 0}, {kMax, 0}},
        // (1+2^-30)(1-2^-30) - 1 is -2^-60 only if the product stays extended.
        {"MulKeepsProductsExtended", CMul, {1 + 0x1p-30, 1}, {1 - 0x1p-30, 1}, {-0x1p-60, 2}},
        {"SqrKeepsProductsExtended", Unary<CSqr>, {1 + 0x1p-30, 1}, kNone, {0x1p-29 + 0x1p-60, 2 + 0x1p-29}},
        {"MulOfI", CMul, {0, 1}, {0, 1}, {-1, 0}},
        {"MulUnderflowIsSilent", CMul, {1e-300, 0}, {1e-300, 0}, {0, 0}},
    };
    ExpectValues(rows);
}

TEST(QMath, UnguardedOperationsRaiseOverflow)
{
    const FaultRow rows[] = {
        {"Sqr", Unary<CSqr>, {1e200, 0}, kNone, Fault::Overflow},
        {"SqrImaginaryPart", Unary<CSqr>, {1e154, 1e154}, kNone, Fault::Overflow},
        {"Mul", CMul, {1e200, 0}, {1e200, 0}, Fault::Overflow},
        {"Add", CAdd, {1e308, 0}, {1e308, 0}, Fault::Overflow},
        {"AddImaginaryPart", CAdd, {0, -1e308}, {0, -1e308}, Fault::Overflow},
        {"Sub", CSub, {1e308, 0}, {-1e308, 0}, Fault::Overflow},
        // Half an ulp above the largest double: the tie rounds to even, upward.
        {"AddTieAtTheLimit", CAdd, {kMax, 0}, {0x1p970, 0}, Fault::Overflow},
        {"Abs", Unary<CAbs>, {1.5e308, 1.5e308}, kNone, Fault::Overflow},
        {"SqrtOfHugeModulus", Unary<CSqrt>, {1.5e308, 1.5e308}, kNone, Fault::Overflow},
    };
    ExpectFaults(rows);
}

TEST(QMath, SqrMulAndSquarePowerAgreeBitForBit)
{
    const TComplex awkward[] = {
        {-0.0, 0},
        {0, -0.0},
        {-0.0, -0.0},
        {kTiny, -kTiny},
        {-kTiny, 3},
        {0x1.fffffffffffffp-1023, 1},  // largest subnormal
        {0, 1},                         // i: the polar form would leave an imaginary residue
        {-1, 0},
        {1 + 0x1p-30, 1},
        {3, -4},
        {-2.5, 1e-300},
        {1e-170, -1e-170},
        {0x1p+511, 0x1p+511},           // real part cancels, imaginary part 2^1023
        {0x1.fffffffffffffp+511, 0},    // square just below the limit
        {1e154, -1e154},                // imaginary part overflows
        {0x1p+512, 0},                  // square is 2^1024
    };
    for (const TComplex& z : awkward) {
        SCOPED_TRACE(Hex(z));
        const Outcome sqr = Attempt(Unary<CSqr>, z, kNone);
        const Outcome outcomes[] = {Attempt(CMul, z, z), Attempt(CPower, z, {2, 0}), Attempt(CPower, z, {2, -0.0})};
        for (const Outcome& other : outcomes) {
            EXPECT_EQ(other.fault.has_value(), sqr.fault.has_value());
            if (sqr.fault && other.fault) {
                EXPECT_EQ(static_cast<int>(*other.fault), static_cast<int>(*sqr.fault));
            } else if (!sqr.fault && !other.fault) {
                EXPECT_PRED_FORMAT2(SameBits, other.value, sqr.value);
            }
        }
    }
}

TEST(QMath, DivisionIsGuarded)
{
    const Row rows[] = {
        {"ByZero", CDiv, {1, 1}, {0, 0}, kOverflow},
        {"ByZeroWithNegativeImaginary", CDiv, {1, 1}, {0, -0.0}, kOverflow},
        {"ByNegativeZero", CDiv, {1, 1}, {-0.0, -0.0}, kOverflow},
        {"ZeroByZero", CDiv, {0, 0}, {0, 0}, kOverflow},
        {"QuotientOverflows", CDiv, {1e300, 0}, {1e-300, 0}, kOverflow},
        // The real part fits and is stored first; the imaginary part overflows.
        {"ImaginaryOverflowReplacesBoth", CDiv, {1e-300, 1e10}, {1e-300, 0}, kOverflow},
        {"QuotientUnderflowsSilently", CDiv, {1e-300, 0}, {1e300, 0}, {0, 0}},
        {"Ordinary", CDiv, {3, 4}, {1, 2}, {2.2, -0.4}},
        // The squared modulus lies below, then above the double range; it stays extended.
        {"TinyDivisor", CDiv, {1e-200, 0}, {1e-200, 1e-200}, {0.5, -0.5}},
        {"HugeDivisor", CDiv, {1e300, 0}, {1e300, 1e300}, {0.5, -0.5}},
    };
    ExpectValues(rows);
}

TEST(QMath, ArgumentTable)
{
    const Row rows[] = {
        {"Origin", Unary<CArg>, {0, 0}, kNone, {0, 0}},
        {"NegativeZeroOrigin", Unary<CArg>, {-0.0, 0}, kNone, {0, 0}},
        {"NegativeZerosOrigin", Unary<CArg>, {-0.0, -0.0}, kNone, {0, 0}},
        {"PositiveReal", Unary<CArg>, {5, 0}, kNone, {0, 0}},
        {"PositiveRealNegativeZero", Unary<CArg>, {5, -0.0}, kNone, {0, 0}},
        {"NegativeReal", Unary<CArg>, {-5, 0}, kNone, {kPiD, 0}},
        {"NegativeRealNegativeZero", Unary<CArg>, {-5, -0.0}, kNone, {kPiD, 0}},
        {"UpperAxis", Unary<CArg>, {0, 3}, kNone, {kHalfPiD, 0}},
        {"LowerAxis", Unary<CArg>, {0, -3}, kNone, {-kHalfPiD, 0}},
        {"UpperAxisNegativeZeroReal", Unary<CArg>, {-0.0, 3}, kNone, {kHalfPiD, 0}},
        {"FirstQuadrant", Unary<CArg>, {1, 1}, kNone, {0.7853981633974483, 0}},
        {"FourthQuadrant", Unary<CArg>, {1, -1}, kNone, {-0.7853981633974483, 0}},
        {"SecondQuadrant", Unary<CArg>, {-1, 1}, kNone, {2.356194490192345, 0}},
        {"ThirdQuadrant", Unary<CArg>, {-1, -1}, kNone, {-2.356194490192345, 0}},
        // |y/x| lies beyond the double range; formed in extended it is fine.
        {"QuotientBeyondDoubles", Unary<CArg>, {kTiny, 1e308}, kNone, {kHalfPiD, 0}},
        // pi_e minus the arctangent already rounded to double: one ulp above pi/2.
        {"PiMinusRoundedArctan", Unary<CArg>, {-kTiny, 1e308}, kNone, {0x1.921fb54442d19p+0, 0}},
        // Two roundings; the argument rounded once would be 0x1.966ed784e38fap+0.
        {"SecondQuadrantTwoRoundings", Unary<CArg>, {-1, 59.4033203125}, kNone, {0x1.966ed784e38fbp+0, 0}},
        // With y / x rounded to double first the argument would be 0x1.f275e0fbac86cp-4.
        {"QuotientKeptExtended", Unary<CArg>, {6468.7882080078125, 791.1248779296875}, kNone,
         {0x1.f275e0fbac86dp-4, 0}},
    };
    ExpectValues(rows);
}

TEST(QMath, ModulusLogarithmAndExponential)
{
    const Row rows[] = {
        {"Abs", Unary<CAbs>, {3, 4}, kNone, {5, 0}},
        {"AbsNegativeParts", Unary<CAbs>, {-3, -4}, kNone, {5, 0}},
        {"AbsSquaresBeyondDoubles", Unary<CAbs>, {1e200, 1e200}, kNone, {0x1.d8f9811335b57p+664, 0}},
        {"AbsSquaresBelowDoubles", Unary<CAbs>, {kTiny, kTiny}, kNone, {kTiny, 0}},
        {"AbsOfLargestDouble", Unary<CAbs>, {kMax, 0}, kNone, {kMax, 0}},

        {"LnOfZero", Unary<CLn>, {0, 0}, kNone, {0, 0}},
        {"LnOfNegativeZeros", Unary<CLn>, {-0.0, -0.0}, kNone, {0, 0}},
        {"LnOfOne", Unary<CLn>, {1, 0}, kNone, {0, 0}},
        {"LnOfMinusOne", Unary<CLn>, {-1, 0}, kNone, {0, kPiD}},
        {"LnOfMinusOneNegativeZero", Unary<CLn>, {-1, -0.0}, kNone, {0, kPiD}},
        {"LnOfHugeModulus", Unary<CLn>, {1.5e308, 1.5e308}, kNone, {0, 0}},

        {"ExpOfZero", Unary<CExp>, {0, 0}, kNone, {1, 0}},
        {"ExpOverflows", Unary<CExp>, {800, 0}, kNone, kOverflow},
        {"ExpUnderflows", Unary<CExp>, {-800, 0}, kNone, {0, 0}},
        {"ExpAngleBeyond2To63", Unary<CExp>, {0, 1e19}, kNone, kOverflow},
        {"ExpAngleAt2To63", Unary<CExp>, {0, -0x1p63}, kNone, kOverflow},
        // e^x around the largest double: the last x below and the first above.
        {"ExpLastFinite", Unary<CExp>, {0x1.62e42fefa39efp+9, 0}, kNone, {0x1.fffffffffff2ap+1023, 0}},
        {"ExpFirstBeyond", Unary<CExp>, {0x1.62e42fefa39f0p+9, 0}, kNone, kOverflow},
        // e^x is stored before the cosine scales it down into range.
        {"ExpStoredBeforeScaling", Unary<CExp>, {710, 2}, kNone, kOverflow},
        // With e^x kept extended both parts would end one ulp lower.
        {"ExpRoundedWhereStored", Unary<CExp>, {-9.44775390625, 0.007568359375}, kNone,
         {0x1.4ac7d7c97dccep-14, 0x1.40732a065bcep-21}},
    };
    ExpectValues(rows);

    // Just below 2^63 the angle is accepted.
    const Outcome below = Attempt(Unary<CExp>, {0, 0x1.fffffffffffffp62}, kNone);
    ASSERT_FALSE(below.fault.has_value());
    EXPECT_LE(std::fabs(below.value.Re), 1.0);
    EXPECT_LE(std::fabs(below.value.Im), 1.0);
}

TEST(QMath, SquareRootFromPolarForm)
{
    const Row rows[] = {
        {"Four", Unary<CSqrt>, {4, 0}, kNone, {2, 0}},
        {"Zero", Unary<CSqrt>, {0, 0}, kNone, {0, 0}},
        {"NegativeZeros", Unary<CSqrt>, {-0.0, -0.0}, kNone, {0, 0}},
        // r = rd(sqrt(|z|)); kept extended it gives 0x1.10f6f9fc19db3p+2 + 0x1.02b67ffecc1fcp+4i.
        {"RootOfModulusRounded", Unary<CSqrt>, {-243.263671875, 137.9287109375}, kNone,
         {0x1.10f6f9fc19db2p+2, 0x1.02b67ffecc1fbp+4}},
    };
    ExpectValues(rows);

    // The negative axis has the argument pi_d, also below it with -0: the root
    // points up, and cos(pi_d / 2) leaves a tiny positive real part.
    for (const TComplex z : {TComplex{-4, 0}, TComplex{-4, -0.0}}) {
        SCOPED_TRACE(Hex(z));
        TComplex root;
        CSqrt(z, root);
        EXPECT_EQ(Bits(root.Im), Bits(2.0));
        EXPECT_GT(root.Re, 0.0);
        EXPECT_NEAR(root.Re, 1.2246467991473532e-16, 1e-19);
    }
}

TEST(QMath, PowerValues)
{
    const Row rows[] = {
        // The polar path: sin(arg * p) * r, so a negative angle times 0 leaves -0.
        {"ZeroToZero", CPower, {0, 0}, {0, 0}, {1, 0}},
        {"AnyToZero", CPower, {3, 4}, {0, 0}, {1, 0}},
        {"NegativeAngleToZero", CPower, {1, -1}, {0, 0}, {1, -0.0}},
        {"ZeroToNegativeZero", CPower, {0, 0}, {-0.0, 0}, {1, -0.0}},
        {"TwoCubed", CPower, {2, 0}, {3, 0}, {8, 0}},
        {"ZeroCubed", CPower, {0, 0}, {3, 0}, {0, 0}},
        {"ZeroToHalf", CPower, {0, 0}, {0.5, 0}, {0, 0}},
        {"ZeroToMinusHalf", CPower, {0, 0}, {-0.5, 0}, {0, -0.0}},
        // -2^31 is not within the whole-number rule: a zero base gives 0, no division.
        {"ZeroToMinus2To31", CPower, {0, 0}, {-2147483648.0, 0}, {0, -0.0}},
        {"TwoToMinus2To31Underflows", CPower, {2, 0}, {-2147483648.0, 0}, {0, -0.0}},
        {"TwoToMinus1074", CPower, {2, 0}, {-1074, 0}, {kTiny, -0.0}},
        {"TwoToMinus1075TiesToZero", CPower, {2, 0}, {-1075, 0}, {0, -0.0}},
        {"TwoTo1023", CPower, {2, 0}, {1023, 0}, {0x1p1023, 0}},
        {"FourToHalf", CPower, {4, 0}, {0.5, 0}, {2, 0}},
        // 1e300^16 = 1e4800 fits in extended; a square past the top bit would not.
        {"NoSquarePastTheTopBit", CPower, {1e300, 0}, {-16, 0}, {0, -0.0}},
        // Square-and-multiply from the lowest bit; the correctly rounded power,
        // and the chains from the highest bit or by repeated products, all give
        // one ulp less (for -13, one ulp more).
        {"SquareAndMultiplyUpward", CPower, {0x1.1b296p+0, 0}, {29, 0}, {0x1.29f5d18512358p+4, 0}},
        {"SquareAndMultiplyReciprocal", CPower, {0x1.749a6p+0, 0}, {-13, 0}, {0x1.f23117fac4ffp-8, -0.0}},
        // Complex exponent: exp(b ln a) with the guards of ln and exp.
        {"ZeroToComplex", CPower, {0, 0}, {1, 1}, {1, 0}},
        {"ComplexPowerOverflows", CPower, {10, 0}, {400, 1}, kOverflow},
    };
    ExpectValues(rows);

    // Near pi/2 the cosine magnifies the angle's rounding: with theta rounded to
    // double, (-1)^(0.5 + 2^-53) would have the real part -3.83e-16.
    struct NearAxis {
        double p, re;
    };
    for (const NearAxis row : {NearAxis{0.5, 6.123233995736766e-17}, NearAxis{0.5 + 0x1p-53, -2.875554989312191e-16}}) {
        SCOPED_TRACE(row.p);
        TComplex root;
        CPower({-1, 0}, {row.p, 0}, root);
        EXPECT_EQ(Bits(root.Im), Bits(1.0));
        EXPECT_NEAR(root.Re, row.re, 1e-19);
    }
}

TEST(QMath, PowerFaultsEscape)
{
    const FaultRow rows[] = {
        {"ZeroToMinusOne", CPower, {0, 0}, {-1, 0}, Fault::DivisionByZero},
        {"ZeroToMostNegativeWhole", CPower, {0, 0}, {-2147483647, 0}, Fault::DivisionByZero},
        {"ReciprocalOfHugePower", CPower, {2, 0}, {-2147483647, 0}, Fault::Overflow},
        {"HugeWholePower", CPower, {2, 0}, {2147483647, 0}, Fault::Overflow},
        {"PowerBeyondDoubles", CPower, {10, 0}, {400, 0}, Fault::Overflow},
        {"AngleBeyond2To63", CPower, {-1, 0}, {1e19, 0}, Fault::InvalidOperation},
        {"HugeModulus", CPower, {1.5e308, 1.5e308}, {0.5, 0}, Fault::Overflow},
        // ln(1e10) * 1e307 leaves the double range in the unguarded product.
        {"ComplexExponentProduct", CPower, {1e10, 0}, {1e307, 1e307}, Fault::Overflow},
    };
    ExpectFaults(rows);
}

}  // namespace
}  // namespace orbitula::test
