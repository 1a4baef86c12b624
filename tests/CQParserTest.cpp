/*
 * Tests TCQParser, which compiles a formula text into a TCNode tree. TreeText renders the tree in
 * parentheses with "_" for an empty slot, and Evaluate reads Z and C on each call. Tables check
 * tree shapes, values, right-before-left evaluation order, the text helpers, agreement with a
 * literal reference transcription on random texts, syntax-error positions, the nesting limit, and
 * trees a million levels deep. SeparatorScope sets ',' as the decimal separator for the tests that
 * read numbers.
 */
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "complex/QMath.h"
#include "parser/CQParser.h"
#include "parser/Keywords.h"
#include "runtime/NumText.h"
#include "tests/Expect.h"
#include "tests/Support.h"
#include "tests/TreeText.h"
#include "tests/LongFormulas.h"

namespace orbitula::test {
namespace {

// Compiles on a fresh parser and returns the tree as text.
std::string Compiled(std::u16string_view text)
{
    TCQParser parser;
    parser.Compile(text);
    return TreeText(parser);
}

// ---------------------------------------------------------------------------
// Tree shapes: operator order, grouping, parentheses, variables, rejected texts.

struct ShapeRow {
    const char* name;
    std::u16string_view text;
    const char* tree;
};

// The parser splits at the last top-level operator, and '+' before '-', '*' before '/'. A minus
// left of a plus ends up below it ("a-z+c" gives ((a-z)+c)), while one right of it ends up inside
// the right operand ("a+z-c" gives (a+(z-c))). A sign behind '*' or '^' becomes a split at the
// minus with an empty slot.
constexpr ShapeRow kShapeRows[] = {
    {"PowerThenSum", u"z^2+c", "((z^2)+c)"},
    {"MinusChainGroupsLeft", u"z-1-1", "((z-1)-1)"},
    {"DivisionChainGroupsLeft", u"8/2/2", "((8/2)/2)"},
    {"PowerChainGroupsLeft", u"2^3^2", "((2^3)^2)"},
    {"PlusSplitsBeforeMinus", u"a-z+c", "((a-z)+c)"},
    {"MinusBelowPlus", u"a+z-c", "(a+(z-c))"},
    {"TimesSplitsBeforeDivision", u"a/z*c", "((a/z)*c)"},
    {"DivisionBelowTimes", u"a*z/c", "(a*(z/c))"},
    {"GroupBindsFirst", u"(2+3)*4", "((2+3)*4)"},
    {"OperatorInsideGroupIsNotSplit", u"z*(c+1)", "(z*(c+1))"},
    {"NestedGroups", u"((z))", "z"},
    {"LastCharacterDroppedUnseen", u"(z]", "z"},
    {"GroupsOnBothSides", u"(z)+(c)", "(z+c)"},
    {"BlanksAroundEveryPart", u" ( z + c ) ", "(z+c)"},
    {"EveryVariableSpelling", u"A+a+C+c+Z+z", "(((((a+a)+c)+c)+z)+z)"},
    {"DecimalNumber", u"2,5", "2.5"},
    {"UnbalancedOpenCountsOutside", u"(z+c", "(_+c)"},
    {"UnbalancedCloseCountsInside", u"z+c)", "_"},
    {"LeadingPlus", u"+2", "(_+2)"},
    {"MissingRightOperand", u"z+", "(z+_)"},
    {"SignBehindTimes", u"2*-3", "((2*_)-3)"},
    {"SignBehindPower", u"z^-2", "((z^_)-2)"},
    {"EmptyGroup", u"()", "_"},
    {"LoneOpenParenthesis", u"(", "_"},
    {"EmptyText", u"", "_"},
    {"JuxtaposedVariables", u"zc", "_"},
    {"VariableBeforeGroup", u"z(c+1)", "_"},
    {"CapitalisedKeyword", u"Sin(z)", "_"},
    {"UnknownLetter", u"x", "_"},
};

TEST(CQParser, BuildsTheTreeOfEachText)
{
    const SeparatorScope comma(u',');
    for (const ShapeRow& row : kShapeRows) {
        SCOPED_TRACE(row.name);
        // "_" in the expected text marks where the tree holds an empty slot.
        EXPECT_EQ(Compiled(row.text), row.tree);
    }
}

TEST(CQParser, NumberTooLargeForADoubleIsRejected)
{
    // An exponent letter would be an implied product, so the digits are written out.
    EXPECT_EQ(Compiled(u"2+1" + std::u16string(400, u'0')), "(2+_)");
    EXPECT_EQ(Compiled(u"2+1" + std::u16string(300, u'0')), "(2+1e+300)");
}

// Z is set so that every text naming only variables can evaluate; an empty slot anywhere must make
// Evaluate throw FormulaError.
TEST(CQParser, EvaluateRaisesExactlyWhenTheTreeHasAnEmptySlot)
{
    const SeparatorScope comma(u',');
    for (const ShapeRow& row : kShapeRows) {
        SCOPED_TRACE(row.name);
        TCQParser parser;
        parser.Z = {1.0, 0.5};
        parser.Compile(row.text);
        TComplex r;
        if (std::string(row.tree).find('_') != std::string::npos) {
            EXPECT_THROW(parser.Evaluate(r), FormulaError);
        } else {
            EXPECT_NO_THROW(parser.Evaluate(r));
        }
    }
}

// ---------------------------------------------------------------------------
// Values.

constexpr ValueRow kValueRows[] = {
    {"SquarePlusC", u"z^2+c", {1, 2}, {0, 0}, {-3, 4}},
    {"MinusChain", u"z-1-1", {5, 0}, {}, {3, 0}},
    {"DivisionChain", u"8/2/2", {}, {}, {2, 0}},
    {"PowerChain", u"2^3^2", {}, {}, {64, 0}},
    {"PlusOverMinusStaysInRange", u"z+z-z", {1e308, 0}, {}, {1e308, 0}},
    {"TimesOverDivisionStaysInRange", u"z*z/z", {1e300, 0}, {}, {1e300, 0}},
    {"Group", u"(2+3)*4", {}, {}, {20, 0}},
    {"NestedGroups", u"((z))", {1.5, -2}, {}, {1.5, -2}},
    {"DroppedBracket", u"(z]", {1.5, -2}, {}, {1.5, -2}},
    {"LowerA", u"a", {7, 7}, {7, 7}, {0, 0}},
    {"UpperA", u"A", {7, 7}, {7, 7}, {0, 0}},
    {"UpperZ", u"Z", {1.5, -2}, {}, {1.5, -2}},
    {"UpperC", u"C", {}, {0.25, 3}, {0.25, 3}},
    {"Separator", u"2,5", {}, {}, {2.5, 0}},
};

TEST(CQParser, EvaluatesToTheExpectedValue)
{
    ExpectValues(kValueRows);
}

TEST(CQParser, NewParserHasNoTree)
{
    const TCQParser parser;
    TComplex r;
    EXPECT_THROW(parser.Evaluate(r), FormulaError);
    // The OR of all four bit patterns is 0 only when Z and C both start as +0, with no -0.
    EXPECT_EQ(Bits(parser.Z.Re) | Bits(parser.Z.Im) | Bits(parser.C.Re) | Bits(parser.C.Im), 0u);
}

// Shows that the tree reads Z and C at Evaluate, not at Compile: 1+10 and 2+20 give 11 and 22,
// then -4+10 and 0.5+20 give 6 and 20.5.
TEST(CQParser, TreeReadsTheVariablesAtEachEvaluate)
{
    TCQParser parser;
    parser.Compile(u"z+c");
    parser.Z = {1, 2};
    parser.C = {10, 20};
    TComplex r;
    parser.Evaluate(r);
    EXPECT_EQ(r.Re, 11);
    EXPECT_EQ(r.Im, 22);
    parser.Z = {-4, 0.5};
    parser.Evaluate(r);
    EXPECT_EQ(r.Re, 6);
    EXPECT_EQ(r.Im, 20.5);
}

// A blank text leaves no tree: Root is null and Evaluate throws.
TEST(CQParser, CompileOfNothingDropsTheEarlierTree)
{
    TCQParser parser;
    parser.Compile(u"z+c");
    TComplex r;
    ASSERT_NO_THROW(parser.Evaluate(r));
    parser.Compile(u"  ");
    EXPECT_EQ(parser.Root, nullptr);
    EXPECT_THROW(parser.Evaluate(r), FormulaError);
}

// 1e200·1e200 = 1e400 raises an ArithmeticError, yet the tree stays usable: with Z = 3 it then
// gives 9.
TEST(CQParser, TreeSurvivesAnArithmeticError)
{
    TCQParser parser;
    parser.Compile(u"z*z");
    parser.Z = {1e200, 0};
    TComplex r;
    EXPECT_THROW(parser.Evaluate(r), ArithmeticError);
    parser.Z = {3, 0};
    ASSERT_NO_THROW(parser.Evaluate(r));
    EXPECT_EQ(r.Re, 9);
}

// ---------------------------------------------------------------------------
// Evaluation order: the right operand is computed before the left one, and an
// empty slot raises only when it is reached.

std::vector<double> g_visits;

// Unary node function that records z.Re on each visit and passes the value through unchanged.
void RecordVisit(const TComplex& z, TComplex& result)
{
    g_visits.push_back(z.Re);
    result = z;
}

// With (1 - 2) * 3 built by hand, the visits 3, 2, 1 show that each binary node computes its right
// operand first, the inner one included. The result is (1 - 2)·3 = -3.
TEST(CQParser, EvaluatesRightOperandBeforeLeft)
{
    const TComplex one{1, 0}, two{2, 0}, three{3, 0};
    auto leaf = [](const TComplex& v) {
        auto n = TCNode::CreateUnary(&RecordVisit);
        n->Left = TCNode::CreateValue(&v);
        return n;
    };
    // (1 - 2) * 3
    auto inner = TCNode::CreateBinary(&CSub);
    inner->Left = leaf(one);
    inner->Right = leaf(two);
    auto root = TCNode::CreateBinary(&CMul);
    root->Left = std::move(inner);
    root->Right = leaf(three);

    g_visits.clear();
    TComplex r;
    root->Evaluate(r);
    EXPECT_EQ(g_visits, (std::vector<double>{3, 2, 1}));
    EXPECT_EQ(r.Re, -3);
}

enum class Raises { Formula, Arithmetic };

struct OrderRow {
    const char* name;
    std::u16string_view text;
    Raises raises;
};

// With z = 1e200, z*z overflows; "_" marks where the tree has an empty slot.
constexpr OrderRow kOrderRows[] = {
    {"RightOverflowsBeforeLeftIsEmpty", u"(z+)+z*z", Raises::Arithmetic},
    {"RightIsEmptyBeforeLeftOverflows", u"z*z+(z+)", Raises::Formula},
    {"EmptyLeftOfSameNodeReachedAfterRight", u"+z*z", Raises::Arithmetic},
    {"EmptyRightOfSameNodeReachedFirst", u"z*z*", Raises::Formula},
    {"ArgumentOverflowsBeforeLeftIsEmpty", u"(z+)+sqr(z)", Raises::Arithmetic},
};

// Evaluation stops at the first error it reaches, right before left. In "(z+)+z*z" the right z*z
// overflows before the empty slot on the left is reached. "z*z*" is ((z*z)*_), whose empty right
// slot is reached first.
TEST(CQParser, FirstErrorReachedRightBeforeLeftIsRaised)
{
    for (const OrderRow& row : kOrderRows) {
        SCOPED_TRACE(row.name);
        TCQParser parser;
        parser.Z = {1e200, 0};
        parser.Compile(row.text);
        TComplex r;
        if (row.raises == Raises::Formula) {
            EXPECT_THROW(parser.Evaluate(r), FormulaError);
        } else {
            EXPECT_THROW(parser.Evaluate(r), ArithmeticError);
        }
    }
}

// ---------------------------------------------------------------------------
// The text routines.

TEST(CQParser, FindTopLevelCountsFromTheEnd)
{
    // Positions count from 1, and 0 means none. "z+c+1" gives 4, the later '+'. An unbalanced "("
    // counts the '+' of "(z+c" as outside, at 3, while "z+c)" has none at top level.
    struct Row {
        char16_t op;
        std::u16string_view text;
        std::size_t at;
    } const rows[] = {
        {u'+', u"", 0},          {u'+', u"z+c+1", 4},     {u'+', u"(z+c)", 0},   {u'+', u"(z+c", 3},
        {u'+', u"z+c)", 0},      {u'+', u"z+(c+1)", 2},   {u'-', u"z+c", 0},     {u'+', u")z+c(", 0},
        {u'*', u"(a)*(b)*c", 8}, {u'^', u"z^(2^3)", 2},   {u'+', u"+", 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(U8(row.text));
        EXPECT_EQ(FindTopLevel(row.op, row.text), row.at);
    }
}

TEST(CQParser, PartsLieBesideTheTopLevelOperator)
{
    EXPECT_EQ(LeftPart(u"(a+b)+c+d", u'+'), u"(a+b)+c");
    EXPECT_EQ(RightPart(u"(a+b)+c+d", u'+'), u"d");
    EXPECT_EQ(LeftPart(u"z+", u'+'), u"z");
    EXPECT_EQ(RightPart(u"z+", u'+'), u"");
    EXPECT_EQ(LeftPart(u"+2", u'+'), u"");
    // TailFrom takes the text from a 1-based position: "sin(z)" from 4 is "(z)". One past the end
    // or beyond gives an empty text.
    EXPECT_EQ(TailFrom(u"sin(z)", 4), u"(z)");
    EXPECT_EQ(TailFrom(u"sin", 4), u"");
    EXPECT_EQ(TailFrom(u"sin", 9), u"");
    EXPECT_EQ(TailFrom(u"sin", 1), u"sin");
}

// ---------------------------------------------------------------------------
// The parser builds its trees without recursion and reads each operator
// position from an index; a literal transcription of the algorithm, slow but
// plain, must give the same tree for every text.

TEST(CQParser, AgreesWithTheLiteralAlgorithmOnRandomTexts)
{
    const SeparatorScope comma(u',');
    const std::u16string_view tokens[] = {
        u"z", u"c", u"a", u"Z", u"C", u"x", u"e", u"h", u"0", u"2", u"13", u",", u"5,",
        u"+", u"-", u"*", u"/", u"^", u"(", u")", u"]", u" ", u"\t", u"\u00a0",
        u"sin", u"sinh", u"sqr", u"sqrt", u"cotan", u"cotanh", u"ln", u"re", u"exp", u"Sin",
    };
    // A fixed seed makes the 20000 random texts the same on every run.
    std::mt19937 random(20240611);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(tokens) - 1);
    std::uniform_int_distribution<int> length(1, 14);
    for (int i = 0; i < 20000; ++i) {
        std::u16string text;
        for (int n = length(random); n > 0; --n) text += tokens[pick(random)];
        SCOPED_TRACE(U8(text));
        TCQParser parser;
        parser.Compile(text);
        const std::string tree = TreeText(parser);
        // ReferenceTree is the literal transcription, and any texts that differ stop the test at
        // once.
        ASSERT_EQ(tree, ReferenceTree(text));
        // A fault is named exactly when a slot stayed empty, and within the text.
        const TSyntaxError& fault = parser.SyntaxError();
        ASSERT_EQ(fault.Fault != TSyntaxFault::None, tree.find('_') != std::string::npos);
        if (fault.Fault != TSyntaxFault::None) {
            // Positions count from 1, so a fault may point one past the end, as Missing does for
            // "z+" at 3 with length 0.
            ASSERT_LE(fault.Position + fault.Length, text.size() + 1);
        }
    }
}

TEST(CQParser, SyntaxErrorSaysWhereTheFormulaWentWrong)
{
    const SeparatorScope comma(u',');
    const std::u16string tooLarge = u"2+1" + std::u16string(400, u'0');
    struct Row {
        std::u16string_view text;
        TSyntaxFault fault;
        std::size_t position;
        std::size_t length;
    } const rows[] = {
        {u"z^2+c", TSyntaxFault::None, 0, 0},
        {u"(z]", TSyntaxFault::None, 0, 0},
        {u"", TSyntaxFault::Missing, 1, 0},
        {u"zz", TSyntaxFault::NotANumber, 1, 2},
        {u"z^2+Sin(z)", TSyntaxFault::NotANumber, 5, 6},
        {u"z+", TSyntaxFault::Missing, 3, 0},
        {u"+2", TSyntaxFault::Missing, 1, 0},
        {u"2*-3", TSyntaxFault::Missing, 3, 0},
        {u"z*()", TSyntaxFault::Missing, 4, 0},
        {u"(z+c", TSyntaxFault::Unclosed, 1, 1},
        {u"z+c)", TSyntaxFault::Unopened, 4, 1},
        {u"z*(z+c", TSyntaxFault::Unclosed, 3, 1},
        {u"2+1E999", TSyntaxFault::NotANumber, 4, 4},  // "1*E999": the letter begins a product
        {tooLarge, TSyntaxFault::TooLarge, 3, 401},
        // The leftmost of two faults; blanks in front and inserted products do not shift it.
        {u"  2z + x + y", TSyntaxFault::NotANumber, 8, 1},
        {u"sin(zz)", TSyntaxFault::NotANumber, 5, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(U8(std::u16string(row.text)));
        TCQParser parser;
        parser.Compile(row.text);
        EXPECT_EQ(parser.SyntaxError().Fault, row.fault);
        EXPECT_EQ(parser.SyntaxError().Position, row.position);
        EXPECT_EQ(parser.SyntaxError().Length, row.length);
    }
}

// ---------------------------------------------------------------------------
// Robustness: deep trees and formulas as long as an edit field holds.

TEST(CQParser, NestingLimitLeavesTheInnermostSlotEmpty)
{
    struct Wrap {
        const char* name;
        std::u16string_view open;
        std::u16string_view close;
        // "0+(" adds two levels, a binary node and its group, so it fits half as many wraps as
        // "(".
        int perWrap;  // levels that one wrap adds
    } const wraps[] = {{"Parentheses", u"(", u")", 1}, {"Keywords", u"re", u"", 1}, {"RightOperands", u"0+(", u")", 2}};
    for (const Wrap& w : wraps) {
        SCOPED_TRACE(w.name);
        const int perWrap = w.perWrap;
        // Tries the largest wrap count that fits MaxNesting and one more. Because of integer
        // division, (MaxNesting / perWrap + 1) · perWrap always exceeds MaxNesting.
        for (const int wraps : {MaxNesting / perWrap, MaxNesting / perWrap + 1}) {
            std::u16string text;
            for (int i = 0; i < wraps; ++i) text += w.open;
            text += u"z";
            for (int i = 0; i < wraps; ++i) text += w.close;
            TCQParser parser;
            parser.Z = {2, 0};
            parser.Compile(text);
            TComplex r;
            if (wraps * perWrap <= MaxNesting) {
                ASSERT_NO_THROW(parser.Evaluate(r));
                EXPECT_EQ(r.Re, 2);
            } else {
                EXPECT_THROW(parser.Evaluate(r), FormulaError);
                EXPECT_EQ(parser.SyntaxError().Fault, TSyntaxFault::TooDeep);
            }
        }
    }
}

// Builds a million-deep chain of conjugations and million-deep right- and left-leaning sums.
// Evaluate, FreeTree and the destructor must each get through them.
TEST(CQParser, TreesFarDeeperThanTheCallStackEvaluateAndRelease)
{
    constexpr int kDepth = 1'000'000;
    const TComplex one{1, 2};

    auto unary = TCNode::CreateValue(&one);
    for (int i = 0; i < kDepth; ++i) {
        auto n = TCNode::CreateUnary(&CConj);
        n->Left = std::move(unary);
        unary = std::move(n);
    }
    auto rightDeep = TCNode::CreateValue(&one);
    auto leftDeep = TCNode::CreateValue(&one);
    for (int i = 0; i < kDepth; ++i) {
        auto r = TCNode::CreateBinary(&CAdd);
        r->Left = TCNode::CreateValue(&one);
        r->Right = std::move(rightDeep);
        rightDeep = std::move(r);
        auto l = TCNode::CreateBinary(&CAdd);
        l->Left = std::move(leftDeep);
        l->Right = TCNode::CreateValue(&one);
        leftDeep = std::move(l);
    }

    TComplex r;
    unary->Evaluate(r);
    EXPECT_EQ(r.Im, 2);  // an even number of conjugations
    rightDeep->Evaluate(r);
    // The right-deep sum holds kDepth + 1 leaves of real part 1. The left-deep sum's imaginary
    // part adds kDepth + 1 twos.
    EXPECT_EQ(r.Re, kDepth + 1);
    leftDeep->Evaluate(r);
    EXPECT_EQ(r.Im, 2.0 * (kDepth + 1));

    TCNode::FreeTree(unary);
    TCNode::FreeTree(rightDeep);
    // FreeTree releases the tree and leaves the owning pointer null.
    EXPECT_EQ(unary, nullptr);
    EXPECT_EQ(rightDeep, nullptr);
    leftDeep.reset();  // the destructor takes the same way
}

// Any accepts a value or either error; it only checks that nothing else escapes Evaluate.
enum class Outcome { Value, Formula, Arithmetic, Any };

struct LongRow {
    const char* name;
    std::function<std::u16string()> text;
    TComplex z;
    Outcome outcome;
    double re;  // for Outcome::Value
};

TEST(CQParser, FormulasAsLongAsAnEditFieldCompileAndEvaluate)
{
    const SeparatorScope comma(u',');
    // "z+z+...+z" with n terms is 2n - 1 units long, so a field of length L holds (L + 1) / 2
    // terms; e.g. L = 7 gives 4.
    const std::size_t plusTerms = (kFieldLength + 1) / 2;  // "z+z+...+z"
    const LongRow rows[] = {
        {"PlusChain", [] { return Fill(u"z", u"+z", u""); }, {1, 0}, Outcome::Value, double(plusTerms)},
        {"MinusChain", [] { return Fill(u"z", u"-z", u""); }, {1, 0}, Outcome::Value, 2.0 - double(plusTerms)},
        {"TimesChain", [] { return Fill(u"z", u"*z", u""); }, {1, 0}, Outcome::Value, 1},
        {"DivisionChain", [] { return Fill(u"z", u"/z", u""); }, {1, 0}, Outcome::Value, 1},
        {"PowerChain", [] { return Fill(u"z", u"^z", u""); }, {1, 0}, Outcome::Value, 1},
        {"TimesChainOverflows", [] { return Fill(u"z", u"*z", u""); }, {2, 0}, Outcome::Arithmetic, 0},
        {"ImpliedProductsOfGroups", [] { return Fill(u"", u"(z)", u""); }, {1, 0}, Outcome::Value, 1},
        {"ImpliedProductsInSum", [] { return Fill(u"2z", u"+2z", u""); }, {1, 0}, Outcome::Value,
         2.0 * double((kFieldLength + 1) / 3)},
        {"MixedChain", [] { return Fill(u"z", u"+z*z-z/z", u""); }, {1, 0}, Outcome::Value, 1},
        {"DeepParentheses", [] { return Nest(u"(", u"z", u")"); }, {1, 0}, Outcome::Formula, 0},
        {"RightNestedGroups", [] { return Nest(u"z+(", u"z", u")"); }, {1, 0}, Outcome::Formula, 0},
        {"KeywordRun", [] { return Fill(u"", u"sin", u"z"); }, {1, 0}, Outcome::Formula, 0},
        {"MinusRun", [] { return Fill(u"", u"-", u"z"); }, {1, 0}, Outcome::Formula, 0},
        {"NestedNegations", [] { return Nest(u"-(", u"z", u")"); }, {1, 0}, Outcome::Formula, 0},
        {"OpenParenthesesOnly", [] { return Fill(u"", u"(", u""); }, {1, 0}, Outcome::Formula, 0},
        {"CloseParenthesesOnly", [] { return Fill(u"", u")", u""); }, {1, 0}, Outcome::Formula, 0},
        {"UnclosedGroupsBeforeChain", [] { return Fill(std::u16string(10000, u'('), u"z+", u"z"); }, {1, 0},
         Outcome::Formula, 0},
        {"HugeNumber", [] { return Fill(u"", u"9", u""); }, {1, 0}, Outcome::Formula, 0},
        {"RejectedNumbers", [] { return Fill(u"x", u"+x", u""); }, {1, 0}, Outcome::Formula, 0},
        {"Random1", [] { return RandomTokens(1); }, {0.5, 0.5}, Outcome::Any, 0},
        {"Random2", [] { return RandomTokens(2); }, {0.5, 0.5}, Outcome::Any, 0},
        {"Random3", [] { return RandomTokens(3); }, {0.5, 0.5}, Outcome::Any, 0},
    };
    for (const LongRow& row : rows) {
        SCOPED_TRACE(row.name);
        const std::u16string text = row.text();
        // Every generated text must fill the field exactly, so each row tests the longest formula
        // a field can hold.
        ASSERT_EQ(text.size(), kFieldLength);
        TCQParser parser;
        parser.Z = row.z;
        parser.Compile(text);
        TComplex r;
        switch (row.outcome) {
        case Outcome::Value:
            ASSERT_NO_THROW(parser.Evaluate(r));
            EXPECT_EQ(r.Re, row.re);
            break;
        case Outcome::Formula: EXPECT_THROW(parser.Evaluate(r), FormulaError); break;
        case Outcome::Arithmetic: EXPECT_THROW(parser.Evaluate(r), ArithmeticError); break;
        case Outcome::Any:
            try {
                parser.Evaluate(r);
            } catch (const FormulaError&) {
            } catch (const ArithmeticError&) {
            }
            break;
        }
        parser.Compile(text);  // releases the first tree on the way
    }
}

}  // namespace
}  // namespace orbitula::test
