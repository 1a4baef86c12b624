// tests/QMath2Test.cpp: SinhCosh and the eight circular and hyperbolic functions.
//
// Expected values are exact unless a tolerance is written. The non-obvious
// ones came from exact rational arithmetic that rounds at the same points as
// the functions, with e^t taken to 100+ digits; each sits far from a rounding
// tie, so any faithful exp gives the same double.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <ios>
#include <iterator>
#include <string>

#include "complex/QMath.h"
#include "complex/QMath2.h"
#include "tests/Expect.h"
#include "tests/Support.h"

namespace orbitula::test {
namespace {

constexpr TComplex kOverflow{1e11, 1e11};
constexpr double kHalfPiD = 0x1.921fb54442d18p+0;

// What SinhCosh's failure value 1e11 turns into as a quotient: d is rd(1 + 1e11)
// or rd(1e11 - 1), both exact.
constexpr double kJustBelowOne = 0x1.ffffffffea028p-1;
constexpr double kJustAboveOne = 0x1.000000000afecp+0;
static_assert(kJustBelowOne == 1e11 / (1e11 + 1) && kJustAboveOne == 1e11 / (1e11 - 1));


TEST(QMath2, SinhCoshTable)
{
    struct SinhCoshRow {
        const char* name;
        double t, sinh, cosh;
    };
    const SinhCoshRow rows[] = {
        {"Zero", 0, 0, 1},
        {"TinyGivesExactZero", 1e-20, 0, 1},
        // a - b of two doubles near 0.5: the true sinh is 0x1.b7cdfd9d7bdbbp-34.
        {"SmallLosesAccuracy", 1e-10, 0x1.b7cep-34, 1},
        // b = rd(1 / (4a)) before the difference; kept extended, sinh would be 0x1.4f8b588e40990p-17.
        {"SmallRoundsB", 1e-5, 0x1.4f8b588e4p-17, 0x1.0000000036f9cp+0},
        {"SmallNegativeRoundsB", -1e-5, -0x1.4f8b588e48p-17, 0x1.0000000036f9cp+0},
        {"Large", 800, 1e11, 1e11},
        {"LargeNegativeAUnderflows", -800, 1e11, 1e11},
        // Around |t| = 710.48, where e^|t| / 2 passes the largest double: the
        // last t with finite outputs and the next double.
        {"LastFinite", 0x1.633ce8fb9f87dp+9, 0x1.ffffffffffd3bp+1023, 0x1.ffffffffffd3bp+1023},
        {"FirstOverflowOfA", 0x1.633ce8fb9f87ep+9, 1e11, 1e11},
        {"LastFiniteNegative", -0x1.633ce8fb9f87dp+9, -0x1.ffffffffffd4p+1023, 0x1.ffffffffffd4p+1023},
        {"FirstOverflowOfB", -0x1.633ce8fb9f87ep+9, 1e11, 1e11},
    };
    for (const SinhCoshRow& row : rows) {
        SCOPED_TRACE(row.name);
        double sinh = -1, cosh = -1;
        SinhCosh(row.t, sinh, cosh);
        EXPECT_EQ(Bits(sinh), Bits(row.sinh)) << std::hexfloat << sinh;
        EXPECT_EQ(Bits(cosh), Bits(row.cosh)) << std::hexfloat << cosh;
    }
}

struct Row {
    const char* name;
    TUnaryFunc op;
    TComplex z, want;
};

TEST(QMath2, FaultsBecomeComplexOverflow)
{
    const Row rows[] = {
        {"CotanOfZero", CCotan, {0, 0}, kOverflow},
        {"CotanhOfZero", CCotanh, {0, 0}, kOverflow},
        // cos(2 * pi_d/2) is -1 in extended, so c + ch is 0.
        {"TanAtHalfPi", CTan, {kHalfPiD, 0}, kOverflow},
        {"TanhAtHalfPiI", CTanh, {0, kHalfPiD}, kOverflow},
        {"SinAngleBeyond2To63", CSin, {1e19, 0}, kOverflow},
        {"SinhAngleBeyond2To63", CSinh, {0, 1e19}, kOverflow},
        {"CosAngleAt2To63", CCos, {-0x1p63, 0}, kOverflow},
        {"CoshAngleAt2To63", CCosh, {0, 0x1p63}, kOverflow},
        // The doubled angle reaches 2^63 although the part does not.
        {"TanDoubledAngle", CTan, {0x1p62, 0}, kOverflow},
        {"CotanhDoubledAngle", CCotanh, {0, -0x1p62}, kOverflow},
        // Twice the part leaves the double range when rounded.
        {"TanDoubledPartBeyondDoubles", CTan, {0, 1e308}, kOverflow},
        {"TanDoubledPartIs2To1024", CTan, {0, 0x1p1023}, kOverflow},
        {"TanhDoubledPartBeyondDoubles", CTanh, {-1e308, 0}, kOverflow},
        {"CotanDoubledPartBeyondDoubles", CCotan, {0, -1e308}, kOverflow},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TComplex got{};
        row.op(row.z, got);
        EXPECT_PRED_FORMAT2(SameBits, got, row.want);
    }
}

TEST(QMath2, ExactValues)
{
    const Row rows[] = {
        {"TanOfZero", CTan, {0, 0}, {0, 0}},
        {"TanhOfZero", CTanh, {0, 0}, {0, 0}},
        {"CosOfZeroNegatesAZero", CCos, {0, 0}, {1, -0.0}},
        {"SinOfTinyImaginary", CSin, {0, 1e-20}, {0, 0}},
        {"SinhOfTiny", CSinh, {1e-20, 0}, {0, 0}},
        // SinhCosh's failure value is computed on, not replaced.
        {"CoshLarge", CCosh, {800, 0}, {1e11, 0}},
        {"SinhLargeNegative", CSinh, {-800, 0}, {1e11, 0}},
        {"SinLargeImaginary", CSin, {0, 800}, {0, 1e11}},
        {"SinLargeNegativeImaginary", CSin, {0, -800}, {0, 1e11}},
        {"CosLargeImaginary", CCos, {0, 800}, {1e11, -0.0}},
        {"TanLargeImaginary", CTan, {0, 400}, {0, kJustBelowOne}},
        {"TanLargeNegativeImaginary", CTan, {0, -400}, {0, kJustBelowOne}},
        {"TanhLarge", CTanh, {400, 0}, {kJustBelowOne, 0}},
        {"TanhLargeNegative", CTanh, {-400, 0}, {kJustBelowOne, 0}},
        {"CotanLargeImaginary", CCotan, {0, 400}, {0, -kJustAboveOne}},
        {"CotanhLarge", CCotanh, {400, 0}, {kJustAboveOne, -0.0}},
        // Twice the part is exactly the largest double: no fault.
        {"TanLargestDoubledPart", CTan, {0, 0x1.fffffffffffffp+1022}, {0, kJustBelowOne}},
        // sh = ch = a = 0x1.02961b43424a8p+53 (even). d = rd(1 + a) is a, so the
        // quotient is 1; kept extended, d would give 1 - 2^-53.
        {"TanDenominatorRounded", CTan, {0, 18.72}, {0, 1}},
        {"TanhDenominatorRounded", CTanh, {18.72, 0}, {1, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TComplex got{};
        row.op(row.z, got);
        EXPECT_PRED_FORMAT2(SameBits, got, row.want);
    }

    // Just below 2^63 the angle is still accepted.
    TComplex below{};
    CSin({0x1.fffffffffffffp62, 0}, below);
    EXPECT_LE(std::fabs(below.Re), 1.0);
    EXPECT_EQ(below.Im, 0.0);  // c * 0, either sign
}

TEST(QMath2, ReciprocalPairsMultiplyToOne)
{
    const TComplex z{0.7, -0.4};
    TComplex tanh, cotanh, tan, cotan, product;
    CTanh(z, tanh);
    CCotanh(z, cotanh);
    CTan(z, tan);
    CCotan(z, cotan);

    EXPECT_NEAR(tanh.Re, 0.6687379, 1e-7);
    EXPECT_NEAR(tanh.Im, -0.2519156, 1e-7);
    EXPECT_NEAR(cotanh.Re, 1.3095257, 1e-7);
    EXPECT_NEAR(cotanh.Im, 0.4933023, 1e-7);

    CMul(cotanh, tanh, product);
    EXPECT_NEAR(product.Re, 1.0, 1e-15);
    EXPECT_NEAR(product.Im, 0.0, 1e-15);
    CMul(cotan, tan, product);
    EXPECT_NEAR(product.Re, 1.0, 1e-15);
    EXPECT_NEAR(product.Im, 0.0, 1e-15);
}

TEST(QMath2, EveryOperationLeavesItsOperandsAlone)
{
    const TUnaryFunc unary[] = {CRe, CIm, CConj, CAbs, CArg, CSqr, CSqrt, CExp, CLn, CSin, CCos,
                                CTan, CCotan, CSinh, CCosh, CTanh, CCotanh};
    const TBinaryFunc binary[] = {CAdd, CSub, CMul, CDiv, CPower};
    const TComplex operands[] = {{0.7, -0.4}, {-0.0, 0}, {0, 0}, {-5, -0.0}, {1.5e308, 1.5e308}, {1e19, 800}};

    auto same = [](const TComplex& x, const TComplex& y) {
        return Bits(x.Re) == Bits(y.Re) && Bits(x.Im) == Bits(y.Im);
    };
    for (const TComplex& a : operands) {
        for (std::size_t i = 0; i < std::size(unary); ++i) {
            TComplex z = a;
            TComplex result;
            try {
                unary[i](z, result);
            } catch (const ArithmeticError&) {
            }
            EXPECT_TRUE(same(z, a)) << "unary #" << i << " on " << Hex(a);
        }
        for (const TComplex& b : operands) {
            for (std::size_t i = 0; i < std::size(binary); ++i) {
                TComplex left = a, right = b;
                TComplex result;
                try {
                    binary[i](left, right, result);
                } catch (const ArithmeticError&) {
                }
                EXPECT_TRUE(same(left, a) && same(right, b)) << "binary #" << i << " on " << Hex(a) << Hex(b);
            }
        }
    }
}

}  // namespace
}  // namespace orbitula::test
