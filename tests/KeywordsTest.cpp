/*
 * Covers the formula text rules the parser relies on: InsertProducts writes out implied products,
 * TrimText cuts control codes and blanks at both ends, and MatchKeyword picks the first keyword
 * row that begins the text. The same rules are then checked inside TCQParser. Each formula is
 * compiled, its tree is compared through TreeText, and the value tables are evaluated through
 * ExpectValues. The tree and value tests set a comma separator so that "2,5" reads as a decimal
 * number.
 */
#include <gtest/gtest.h>

#include <string>

#include "complex/QMath.h"
#include "complex/QMath2.h"
#include "parser/CQParser.h"
#include "parser/Keywords.h"
#include "tests/Expect.h"
#include "tests/Support.h"
#include "tests/TreeText.h"

namespace orbitula::test {
namespace {

// Name for SCOPED_TRACE, input text and expected output.
struct TextRow {
    const char* name;
    std::u16string_view text;
    std::u16string_view expected;
};

TEST(Keywords, InsertProductsWritesOutEveryImpliedProduct)
{
    // The rows give the rule: "*" goes only between an ASCII digit or ")" and an ASCII letter or
    // "(". Letters, blanks, non-ASCII digits and letters, fullwidth parentheses and brackets never
    // trigger it. The separator is no digit, so "2,5z" gets a product only after the 5. "1e5"
    // becomes "1*e5" because "e" counts as a letter here.
    const TextRow rows[] = {
        {"DigitBeforeLetter", u"2z", u"2*z"},
        {"DigitBeforeGroup", u"2(z+1)", u"2*(z+1)"},
        {"GroupBeforeGroup", u"(z+1)(z-1)", u"(z+1)*(z-1)"},
        {"GroupBeforeLetter", u"(z)c", u"(z)*c"},
        {"DigitBeforeKeyword", u"2sin(z)", u"2*sin(z)"},
        {"SeparatorIsNoDigit", u"2,5z", u"2,5*z"},
        {"ProductBeforePower", u"3z^2", u"3*z^2"},
        {"ExponentLetter", u"1e5", u"1*e5"},
        {"CapitalLetter", u"9Z", u"9*Z"},
        {"EveryPairInOneText", u"(z)(z)(z)2z", u"(z)*(z)*(z)2*z"},
        {"AdjacentInsertions", u"1(2)a", u"1*(2)*a"},
        {"LetterBeforeLetter", u"zc", u"zc"},
        {"LetterBeforeGroup", u"z(c)", u"z(c)"},
        {"LetterBeforeDigit", u"z2", u"z2"},
        {"GroupBeforeDigit", u"(z)2", u"(z)2"},
        {"AcrossABlank", u"2 z", u"2 z"},
        {"NonAsciiLetter", u"2\u00e4", u"2\u00e4"},
        {"NonAsciiDigit", u"\u0662z", u"\u0662z"},
        {"FullwidthParenthesis", u"2\uff08z\uff09", u"2\uff08z\uff09"},
        {"BracketIsNoGroup", u"]z2[", u"]z2["},
        {"Empty", u"", u""},
    };
    for (const TextRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(InsertProducts(row.text), row.expected);
    }
}

TEST(Keywords, TrimCutsEveryCodeUpTo32AtBothEnds)
{
    // Every code from 0 to 32 is cut at the ends, NUL included. U+00A0 (160) and "!" (33) stay,
    // and nothing inside the text is touched.
    const TextRow rows[] = {
        {"Blanks", u"  z+c  ", u"z+c"},
        {"ControlCharacters", u"\t\r\n\x1f z \x01\x0b", u"z"},
        {"Nul", std::u16string_view(u"\0z\0", 3), u"z"},
        {"InsideUntouched", u" z \t c ", u"z \t c"},
        {"NoBreakSpaceStays", u"\u00a0z", u"\u00a0z"},
        {"ExclamationMarkStays", u"!z ", u"!z"},
        {"BlanksOnly", u" \t ", u""},
    };
    for (const TextRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(TrimText(row.text), row.expected);
    }
}

TEST(Keywords, FirstMatchingRowWinsExactlyAndCaseSensitively)
{
    // Matching is a case-sensitive prefix test in table order, so a longer keyword must come
    // before its prefix: "sqrt(z)" gives sqrt, not sqr. "real(z)" matches "re". "cota" matches
    // nothing, because it is shorter than cotan. A leading blank blocks any match.
    const TextRow rows[] = {
        {"SqrtBeforeSqr", u"sqrt(z)", u"sqrt"}, {"Sqr", u"sqr(z)", u"sqr"},
        {"SinhBeforeSin", u"sinh(z)", u"sinh"}, {"Sin", u"sin(z)", u"sin"},
        {"CoshBeforeCos", u"cosh", u"cosh"},    {"Cos", u"cosz", u"cos"},
        {"TanhBeforeTan", u"tanhz", u"tanh"},   {"Tan", u"tan", u"tan"},
        {"CotanhBeforeCotan", u"cotanh(z)", u"cotanh"}, {"Cotan", u"cotan(z)", u"cotan"},
        {"CotaIsTooShort", u"cota", u""},      {"PrefixOfRest", u"real(z)", u"re"},
        {"Ln", u"lnz", u"ln"},                  {"Im", u"im(z)", u"im"},
        {"Conj", u"conj(z)", u"conj"},          {"Abs", u"abs(z)", u"abs"},
        {"Exp", u"exp(z)", u"exp"},             {"Capitalised", u"Sin(z)", u""},
        {"UpperCase", u"EXP(z)", u""},          {"NoKeyword", u"arg(z)", u""},
        {"ShorterThanKeyword", u"l", u""},      {"Empty", u"", u""},
        {"LeadingBlank", u" sin(z)", u""},
    };
    for (const TextRow& row : rows) {
        SCOPED_TRACE(row.name);
        const TKeyword* match = MatchKeyword(row.text);
        // A null match is compared as the empty name.
        EXPECT_EQ(match ? match->Name : u"", row.expected);
    }
}

TEST(Keywords, EachKeywordAppliesItsOperation)
{
    // Pairs a one-keyword formula with the function pointer it must compile to.
    const struct Row {
        std::u16string_view text;
        TUnaryFunc operation;
    } rows[] = {
        {u"ln(z)", &CLn},       {u"re(z)", &CRe},       {u"im(z)", &CIm},       {u"sqrt(z)", &CSqrt},
        {u"conj(z)", &CConj},   {u"sqr(z)", &CSqr},     {u"sinh(z)", &CSinh},   {u"sin(z)", &CSin},
        {u"cosh(z)", &CCosh},   {u"cos(z)", &CCos},     {u"tanh(z)", &CTanh},   {u"tan(z)", &CTan},
        {u"cotanh(z)", &CCotanh}, {u"cotan(z)", &CCotan}, {u"abs(z)", &CAbs},   {u"exp(z)", &CExp},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(U8(row.text));
        // A fresh parser per row keeps the trees apart. Left->Value is compared by address with
        // the parser's own Z.
        TCQParser parser;
        parser.Compile(row.text);
        ASSERT_NE(parser.Root, nullptr);
        EXPECT_EQ(parser.Root->Kind, nkUnary);
        EXPECT_EQ(parser.Root->UnaryFunc, row.operation);
        ASSERT_NE(parser.Root->Left, nullptr);
        EXPECT_EQ(parser.Root->Left->Value, &parser.Z);
    }
}

// ---------------------------------------------------------------------------
// Normalisation and keywords inside the parser, at every level.

struct ShapeRow {
    const char* name;
    std::u16string_view text;
    const char* tree;
};

// The rows give the tree rules. A leading minus, or one after "+" or "(", becomes a subtraction
// from 0. A minus after "*", "/", "^" or "-" instead ends the operator, and the tree text shows
// "_" for its right operand. A keyword argument without parentheses ends at "^", "+" or an implied
// product, so "sin2z" is sin[2]*z. Keywords nest, as in "sqrtsqrz".
constexpr ShapeRow kShapeRows[] = {
    {"LeadingMinusBeforePower", u"-z^2", "(0-(z^2))"},
    {"LeadingMinusNumber", u"-2", "(0-2)"},
    {"LeadingMinusThenBlank", u"- z", "(0-z)"},
    {"LeadingMinusOfGroup", u"-(z+c)", "(0-(z+c))"},
    {"DoubleMinus", u"--z", "((0-_)-z)"},
    {"MinusAfterPlus", u"z+-c", "(z+(0-c))"},
    {"MinusAfterTimes", u"z*-c", "((z*_)-c)"},
    {"MinusAfterDivision", u"z/-c", "((z/_)-c)"},
    {"MinusAfterPower", u"z^-c", "((z^_)-c)"},
    {"MinusAfterMinus", u"z--c", "((z-_)-c)"},
    {"MinusInGroup", u"z*(-c)", "(z*(0-c))"},
    {"MinusInArgument", u"sin(-z)", "sin[(0-z)]"},
    {"MinusBeforeKeyword", u"-sinz", "(0-sin[z])"},
    {"NumberTimesVariable", u"2z", "(2*z)"},
    {"NumberTimesGroup", u"2(z+1)", "(2*(z+1))"},
    {"GroupTimesGroup", u"(z+1)(z-1)", "((z+1)*(z-1))"},
    {"GroupTimesVariable", u"(z)c", "(z*c)"},
    {"NumberTimesKeyword", u"2sin(z)", "(2*sin[z])"},
    {"DecimalTimesVariable", u"2,5z", "(2.5*z)"},
    {"ProductBindsLooserThanPower", u"3z^2", "(3*(z^2))"},
    {"ProductInsideGroup", u"(2z)^2", "((2*z)^2)"},
    {"ProductInsideArgument", u"sin(2z)", "sin[(2*z)]"},
    {"NoProductAfterLetter", u"zc", "_"},
    {"NoProductBeforeGroupAfterLetter", u"z(c)", "_"},
    {"NoProductBeforeDigit", u"z2", "_"},
    {"NoProductAfterGroupBeforeDigit", u"(z)2", "_"},
    {"NoProductAcrossBlank", u"2 z", "_"},
    {"ExponentLetterIsAProduct", u"1e5", "(1*_)"},
    {"SquareRoot", u"sqrt(z)", "sqrt[z]"},
    {"Square", u"sqr(z)", "sqr[z]"},
    {"ArgumentWithoutParentheses", u"sinz", "sin[z]"},
    {"ArgumentAfterBlank", u"sin z", "sin[z]"},
    {"ArgumentInParentheses", u"sin(z)", "sin[z]"},
    {"ArgumentEndsAtPower", u"sinz^2", "(sin[z]^2)"},
    {"PowerInsideArgument", u"sin(z^2)", "sin[(z^2)]"},
    {"ArgumentEndsAtPlus", u"sinz+1", "(sin[z]+1)"},
    {"ArgumentEndsAtImpliedProduct", u"sin2z", "(sin[2]*z)"},
    {"NestedKeywords", u"sqrtsqrz", "sqrt[sqr[z]]"},
    {"HyperbolicSine", u"sinh(z)", "sinh[z]"},
    {"HyperbolicCotangent", u"cotanh(z)", "cotanh[z]"},
    {"Cotangent", u"cotan(z)", "cotan[z]"},
    {"RealPart", u"rez", "re[z]"},
    {"RestAfterKeywordIsRejected", u"real(z)", "re[_]"},
    {"KeywordAlone", u"sin", "sin[_]"},
    {"EmptyArgument", u"sin()", "sin[_]"},
    {"KeywordBeforeMinus", u"sin-z", "(sin[_]-z)"},
    {"Capitalised", u"Sin(z)", "_"},
    {"UpperCase", u"EXP(z)", "_"},
    {"NoKeyword", u"arg(z)", "_"},
    {"BlanksOnly", u"   ", "_"},
    {"ControlCharactersAround", u"\t\n z \r", "z"},
};

TEST(Keywords, NormalisationAndKeywordsShapeTheTree)
{
    // The comma makes "2,5z" read as 2.5 times z, which the tree text writes with a point.
    const SeparatorScope comma(u',');
    for (const ShapeRow& row : kShapeRows) {
        SCOPED_TRACE(row.name);
        TCQParser parser;
        parser.Compile(row.text);
        EXPECT_EQ(TreeText(parser), row.tree);
    }
}

// Fields are name, formula, z, c and expected result. For example, "-z^2" with z=3 gives -9, so
// the power binds before the leading minus. "z+-c" with z=1+2i and c=0.5+4i gives 0.5-2i, which is
// z-c. "(z+1)(z-1)" at z=2 gives 3*1=3.
constexpr ValueRow kValueRows[] = {
    {"NegatedSquare", u"-z^2", {3, 0}, {}, {-9, 0}},
    {"NegativeNumber", u"-2", {}, {}, {-2, 0}},
    {"NegatedVariable", u"- z", {1, -2}, {}, {-1, 2}},
    {"PlusMinusIsMinus", u"z+-c", {1, 2}, {0.5, 4}, {0.5, -2}},
    {"ImpliedProduct", u"2z", {1, 1}, {}, {2, 2}},
    {"ProductOfGroups", u"(z+1)(z-1)", {2, 0}, {}, {3, 0}},
    {"SquareRoot", u"sqrt(z)", {4, 0}, {}, {2, 0}},
    {"Square", u"sqr(z)", {4, 0}, {}, {16, 0}},
    {"ProductOfPower", u"3z^2", {2, 0}, {}, {12, 0}},
    {"DecimalProduct", u"2,5z", {2, 0}, {}, {5, 0}},
};

TEST(Keywords, NormalisedFormulasEvaluate)
{
    ExpectValues(kValueRows);
}

}  // namespace
}  // namespace orbitula::test
