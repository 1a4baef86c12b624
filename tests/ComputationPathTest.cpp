// The computation path: recorded by the evaluation itself, so its result is the
// untraced one to the bit, and written out in full for a few telling formulas.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "LongFormulas.h"
#include "Support.h"
#include "parser/CQParser.h"
#include "workbench/ComputationPath.h"
#include "workbench/PathTable.h"
#include "workbench/Workbench.h"

namespace orbitula {
namespace {

using test::U8;

// Random formulas of the whole language, built by its grammar so that most
// evaluate: operators, functions, groups, implied products, leading minus,
// numbers at the range limits; now and then a stray token makes a slot empty.
std::u16string RandomFormula(std::mt19937& random, int depth = 0)
{
    // Variables appear twice each, so they come up more often than any constant. "0,5" uses the
    // comma separator that each test sets with SeparatorScope. 1E300 and 1E308 make products
    // overflow, and "2z" and "3c" give implied products.
    static const std::u16string_view atoms[] = {u"z", u"c", u"a", u"z", u"c", u"2", u"0,5", u"0", u"3",
                                                u"1E300", u"1E-300", u"1E308", u"2z", u"3c", u"9"};
    static const std::u16string_view operators[] = {u"+", u"-", u"*", u"/", u"^"};
    static const std::u16string_view functions[] = {u"ln", u"re", u"im", u"sqrt", u"conj", u"sqr", u"sinh",
                                                    u"sin", u"cosh", u"cos", u"tanh", u"tan", u"cotanh",
                                                    u"cotan", u"abs", u"exp"};
    // Inserting one of these at random breaks the grammar, for example an unbalanced "(" or a lone
    // "E". This yields the EmptySlot and fault endings as well as results.
    static const std::u16string_view strays[] = {u"(", u")", u"+", u",", u"E", u"x"};
    // Picks a uniform index from 0 to size-1 of any fixed array. The generator is passed by
    // reference, so each pick advances the shared seeded sequence.
    const auto pick = [&random](const auto& table) {
        return table[std::uniform_int_distribution<std::size_t>(0, std::size(table) - 1)(random)];
    };
    std::uniform_int_distribution<int> percent(0, 99);
    std::u16string text;
    // Past depth 5 the shape is forced to 0, an atom, which bounds the recursion. Otherwise the
    // split is 30% atom, 35% binary operator, 20% function call, 7% two groups side by side (an
    // implied product) and 8% leading minus.
    const int shape = depth > 5 ? 0 : percent(random);
    if (shape < 30) text = pick(atoms);
    else if (shape < 65) text = RandomFormula(random, depth + 1) + std::u16string(pick(operators)) + RandomFormula(random, depth + 1);
    else if (shape < 85) text = std::u16string(pick(functions)) + u"(" + RandomFormula(random, depth + 1) + u")";
    else if (shape < 92) text = u"(" + RandomFormula(random, depth + 1) + u")(" + RandomFormula(random, depth + 1) + u")";
    else text = u"-" + RandomFormula(random, depth + 1);
    // With a 2% chance at every level, one stray token goes anywhere in the text, both ends
    // included, since the upper bound is text.size().
    if (percent(random) < 2) text.insert(std::uniform_int_distribution<std::size_t>(0, text.size())(random), pick(strays));
    return text;
}

// Re and Im are drawn independently from a table that includes -0, tiny and huge magnitudes, and
// 20000. 20000 is the z that drives sinh into its overflow guard in kPaths.
TComplex RandomPoint(std::mt19937& random)
{
    static const double values[] = {0.0, -0.0, 0.5, -0.75, 1.0, 2.0, 0.2, 0.8, 1e-300, 1e150, 1e300, -1e300,
                                    20000.0, 710.0, -745.0, 3.141592653589793};
    std::uniform_int_distribution<std::size_t> pick(0, std::size(values) - 1);
    return {values[pick(random)], values[pick(random)]};
}

// Compares raw bit patterns rather than using ==. That way -0 and +0 count as different, and two
// NaNs with the same bits count as equal.
bool SameBits(const TComplex& a, const TComplex& b)
{
    return std::bit_cast<std::uint64_t>(a.Re) == std::bit_cast<std::uint64_t>(b.Re) &&
           std::bit_cast<std::uint64_t>(a.Im) == std::bit_cast<std::uint64_t>(b.Im);
}

// Tallies how often each ending occurs, so the random test can show its formulas actually reach
// them.
struct Seen {
    int results = 0, faults = 0, guards = 0;
};

// Evaluates the formula twice at the same z and c. Once is untraced, through TryEvaluate on a
// parser. Once is through TracePath. Then it checks the endings, results and step links against
// each other.
void ExpectSameAsUntraced(std::u16string_view formula, const TComplex& z, const TComplex& c, Seen* seen = nullptr)
{
    TCQParser parser;
    parser.Z = z;
    parser.C = c;
    TComplex plain{};
    const bool ok = TryEvaluate(parser, formula, plain);
    const TComputationPath path = TracePath(formula, z, c);
    // ASSERT rather than EXPECT: if the endings disagree, the bit comparisons below would compare
    // unrelated values.
    ASSERT_EQ(path.End == TPathEnd::Result, ok) << U8(formula);
    if (ok) {
        EXPECT_TRUE(SameBits(path.Result, plain)) << U8(formula);
        // The last step's result is the result.
        if (!path.Steps.empty()) {
            EXPECT_TRUE(SameBits(path.Steps.back().Result, plain)) << U8(formula);
        }
    } else {
        // An untraced failure may appear in the path only as a fault or an empty slot, never as
        // BadInput or a result.
        EXPECT_TRUE(path.End == TPathEnd::Fault || path.End == TPathEnd::EmptySlot) << U8(formula);
    }
    if (seen) {
        seen->results += ok;
        seen->faults += path.End == TPathEnd::Fault;
        // A step counts once if it carries any guard note, whatever the number of notes.
        for (const TPathStep& step : path.Steps) seen->guards += !step.Guards.empty();
    }
    // Operands taken from earlier steps use 1-based numbers, like the "#1:" cells in kPaths. Step
    // k must exist and hold exactly the value the operand shows.
    for (const TPathStep& step : path.Steps) {
        for (const TPathOperand* operand : {&step.Left, &step.Right}) {
            if (operand->Source != TPathOperand::TSource::Step) continue;
            ASSERT_GE(operand->Step, 1u);
            ASSERT_LE(operand->Step, path.Steps.size());
            EXPECT_TRUE(SameBits(operand->Value, path.Steps[operand->Step - 1].Result));
        }
    }
}

// The fixed seed 21 makes the 20000 formulas and points the same on every run.
TEST(ComputationPath, TracedEqualsUntracedToTheBit)
{
    test::SeparatorScope separator{u','};
    std::mt19937 random(21);
    Seen seen;
    for (int i = 0; i < 20000; ++i) {
        const std::u16string formula = RandomFormula(random);
        const TComplex z = RandomPoint(random);
        const TComplex c = RandomPoint(random);
        ExpectSameAsUntraced(formula, z, c, &seen);
        // Stops at the first failing formula rather than reporting the same fault thousands of
        // times.
        if (HasFailure()) return;
    }
    // The formulas reach every ending the comparison is about.
    EXPECT_GT(seen.results, 2000);
    // These lower bounds fail if generator changes stop producing faults or guarded steps, even
    // when every comparison still passes.
    EXPECT_GT(seen.faults, 200);
    EXPECT_GT(seen.guards, 200);
    // Field-long formulas: random tokens and the worst shapes.
    for (std::uint32_t seed = 1; seed <= 5; ++seed) ExpectSameAsUntraced(test::RandomTokens(seed), {0.5, 0.5}, {0.2, 0.8});
    ExpectSameAsUntraced(test::Fill(u"z", u"*z+c-z", u""), {0.5, 0.25}, {0.2, 0.8});
    ExpectSameAsUntraced(test::Nest(u"sin(z+", u"c", u")"), {0.5, 0.25}, {0.2, 0.8});
}

// Joins every cell of a row with " | " and ends each row with a newline, the exact layout of the
// raw strings in kPaths.
std::string Rows(const TComputationPath& path)
{
    std::string out;
    for (std::size_t row = 0; row < PathRowCount(path); ++row) {
        for (int column = 0; column < PathColumnCount; ++column) {
            if (column > 0) out += " | ";
            out += U8(PathCell(path, row, column));
        }
        out += "\n";
    }
    return out;
}

// One written-out path: a trace label, the formula, z, c, and the full expected table text.
struct PathRow {
    const char* name;
    const char16_t* formula;
    TComplex z;
    TComplex c;
    const char* rows;
};

// Each table lists the inputs, each numbered step with its operands, decimal and hex values and a
// note, then the result rows or the end row. Example for SquarePlusC: (0,5+0,5i)^2 = 0,25-0,25 +
// 2·0,25i = 0+0,5i, and adding c gives 0,2+1,3i. Its modulus is √(0,04+1,69) ≈ 1,3153, which is ≤
// 2.
const PathRow kPaths[] = {
    {"SquarePlusC", u"z^2+c", {0.5, 0.5}, {0.2, 0.8}, R"(z | Eingabe |  |  | 0,5 + i* 0,5 | 0x1p-1 + i* 0x1p-1 | als double gespeichert, wie das Programm die Felder liest
c | Eingabe |  |  | 0,2 + i* 0,8 | 0x1.999999999999ap-3 + i* 0x1.999999999999ap-1 | 
1 | ^ | z: 0,5 + i* 0,5 | 2 (0x1p+1) | 0 + i* 0,5 | 0x0p+0 + i* 0x1p-1 | 
2 | + | #1: 0 + i* 0,5 | c: 0,2 + i* 0,8 | 0,2 + i* 1,3 | 0x1.999999999999ap-3 + i* 0x1.4cccccccccccdp+0 | 
= | f(z,c) |  |  | 0,2 + i* 1,3 | 0x1.999999999999ap-3 + i* 0x1.4cccccccccccdp+0 | das Ergebnis, jeder Teil als double gespeichert
Übertrag | 15 Stellen |  |  | 0,2 + i* 1,3 | 0xc.ccccccccccccccdp-6 + i* 0xa.666666666666666p-3 | die Texte im z-Feld, exakt gelesen; als double genau das Ergebnis
|f(z,c)| | Betrag |  |  | 1,31529464379659 | 0xa.85b932bdaebf52ep-3 | Betrag ≤ 2
)"},
    // The guarded sinh answers its overflow with 1e11, and the product goes on with it.
    {"GuardedSinh", u"sinh(z)*2+c", {20000, 0}, {0, 0}, R"(z | Eingabe |  |  | 20000 + i* 0 | 0x1.388p+14 + i* 0x0p+0 | als double gespeichert, wie das Programm die Felder liest
c | Eingabe |  |  | 0 + i* 0 | 0x0p+0 + i* 0x0p+0 | 
1 | sinh | z: 20000 + i* 0 |  | 100000000000 + i* 0 | 0x1.74876e8p+36 + i* 0x0p+0 | Schutz: sinh/cosh antwortet auf „Gleitkommaüberlauf“ mit 1E11 für beide
2 | * | #1: 100000000000 + i* 0 | 2 (0x1p+1) | 200000000000 + i* 0 | 0x1.74876e8p+37 + i* 0x0p+0 | 
3 | + | #2: 200000000000 + i* 0 | c: 0 + i* 0 | 200000000000 + i* 0 | 0x1.74876e8p+37 + i* 0x0p+0 | 
= | f(z,c) |  |  | 200000000000 + i* 0 | 0x1.74876e8p+37 + i* 0x0p+0 | das Ergebnis, jeder Teil als double gespeichert
Übertrag | 15 Stellen |  |  | 200000000000 + i* 0 | 0xb.a43b74p+34 + i* 0x0p+0 | die Texte im z-Feld, exakt gelesen; als double genau das Ergebnis
|f(z,c)| | Betrag |  |  | 200000000000 | 0xb.a43b74p+34 | Betrag > 2
)"},
    {"DivisionByZero", u"1/(z-z)", {1, 0}, {0, 0}, R"(z | Eingabe |  |  | 1 + i* 0 | 0x1p+0 + i* 0x0p+0 | als double gespeichert, wie das Programm die Felder liest
c | Eingabe |  |  | 0 + i* 0 | 0x0p+0 + i* 0x0p+0 | 
1 | - | z: 1 + i* 0 | z: 1 + i* 0 | 0 + i* 0 | 0x0p+0 + i* 0x0p+0 | 
2 | / | 1 (0x1p+0) | #1: 0 + i* 0 | 100000000000 + i* 100000000000 | 0x1.74876e8p+36 + i* 0x1.74876e8p+36 | Schutz: die Division antwortet auf „Gleitkommadivision durch Null“ mit 1E11 + i* 1E11
= | f(z,c) |  |  | 100000000000 + i* 100000000000 | 0x1.74876e8p+36 + i* 0x1.74876e8p+36 | das Ergebnis, jeder Teil als double gespeichert
Übertrag | 15 Stellen |  |  | 100000000000 + i* 100000000000 | 0xb.a43b74p+33 + i* 0xb.a43b74p+33 | die Texte im z-Feld, exakt gelesen; als double genau das Ergebnis
|f(z,c)| | Betrag |  |  | 141421356237,31 | 0x8.3b57a93353ceed9p+34 | Betrag > 2
)"},
    // The product fails: the path ends at it, the "+ c" is never reached.
    {"OverflowEndsThePath", u"z*z+c", {1e300, 0}, {0.2, 0.8}, R"(z | Eingabe |  |  | 1E300 + i* 0 | 0x1.7e43c8800759cp+996 + i* 0x0p+0 | als double gespeichert, wie das Programm die Felder liest
c | Eingabe |  |  | 0,2 + i* 0,8 | 0x1.999999999999ap-3 + i* 0x1.999999999999ap-1 | 
1 | * | z: 1E300 + i* 0 | z: 1E300 + i* 0 | — |  | Gleitkommaüberlauf: der Rechenweg endet hier
Ende |  |  |  | Fehler (Funktion oder Zahlen zu groß) |  | Schritt 1 (*): Gleitkommaüberlauf
)"},
    // Implied products are the "*" the parser writes in: 2*z+(z+1)*(z-1).
    {"ImpliedProducts", u"2z+(z+1)(z-1)", {0.5, 0}, {0, 0}, R"(z | Eingabe |  |  | 0,5 + i* 0 | 0x1p-1 + i* 0x0p+0 | als double gespeichert, wie das Programm die Felder liest
c | Eingabe |  |  | 0 + i* 0 | 0x0p+0 + i* 0x0p+0 | 
1 | - | z: 0,5 + i* 0 | 1 (0x1p+0) | -0,5 + i* 0 | -0x1p-1 + i* 0x0p+0 | 
2 | + | z: 0,5 + i* 0 | 1 (0x1p+0) | 1,5 + i* 0 | 0x1.8p+0 + i* 0x0p+0 | 
3 | * | #2: 1,5 + i* 0 | #1: -0,5 + i* 0 | -0,75 + i* 0 | -0x1.8p-1 + i* 0x0p+0 | 
4 | * | 2 (0x1p+1) | z: 0,5 + i* 0 | 1 + i* 0 | 0x1p+0 + i* 0x0p+0 | 
5 | + | #4: 1 + i* 0 | #3: -0,75 + i* 0 | 0,25 + i* 0 | 0x1p-2 + i* 0x0p+0 | 
= | f(z,c) |  |  | 0,25 + i* 0 | 0x1p-2 + i* 0x0p+0 | das Ergebnis, jeder Teil als double gespeichert
Übertrag | 15 Stellen |  |  | 0,25 + i* 0 | 0x8p-5 + i* 0x0p+0 | die Texte im z-Feld, exakt gelesen; als double genau das Ergebnis
|f(z,c)| | Betrag |  |  | 0,25 | 0x8p-5 | Betrag ≤ 2
)"},
};

// An exact string comparison: any change to cell wording, number format or column order must be
// copied into kPaths.
TEST(ComputationPath, PathsWrittenOut)
{
    test::SeparatorScope separator{u','};
    for (const PathRow& row : kPaths) {
        // Names the failing formula, because the loop alone would not show which row differed.
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Rows(TracePath(row.formula, row.z, row.c)), row.rows);
    }
}

// Builds a real orbit on a workbench and checks that tracing member n reproduces member n+1, both
// in value and in its list text.
TEST(ComputationPath, MemberPathLeadsToTheNextMember)
{
    test::SeparatorScope separator{u','};
    // Discards notices so that none can block or interrupt the steps.
    TWorkbench wb{400};
    wb.OnNotice = [](const std::u16string&) {};
    wb.Start();
    wb.EditField(TField::Edit1, u"0,5");
    wb.EditField(TField::Edit2, u"0,5");
    // Each Compute then Transfer appends one member, so the start plus three steps gives four
    // members.
    for (int i = 0; i < 3; ++i) {
        wb.Compute();
        wb.Transfer();
    }
    ASSERT_EQ(wb.Orbit().size(), 4u);
    // Stops one short of the last member, because only members with a successor can be checked
    // against it.
    for (std::size_t n = 0; n + 1 < wb.Orbit().size(); ++n) {
        SCOPED_TRACE(n);
        const TComputationPath path = TraceMember(wb, n);
        ASSERT_EQ(path.End, TPathEnd::Result);
        EXPECT_EQ(path.Next, wb.Orbit()[n + 1]);
        // Rebuilds the shown number from the real and imaginary texts and compares it with the
        // list entry after its " = ".
        EXPECT_EQ(U8(path.ReText + ImaginaryTail(path.Result.Im < 0, path.ImText)),
                  U8(wb.View().ListBox1()[n + 1].substr(wb.View().ListBox1()[n + 1].find(u" = ") + 3)));
    }
    // An index past the orbit is reported as bad input rather than traced.
    EXPECT_EQ(TraceMember(wb, 99).End, TPathEnd::BadInput);

    // An imaginary c field that is not a number stops TraceFields before evaluation, with the
    // field's parse message as the end text.
    wb.EditField(TField::Edit4, u"x");
    const TComputationPath bad = TraceFields(wb);
    EXPECT_EQ(bad.End, TPathEnd::BadInput);
    EXPECT_EQ(U8(EndText(bad)), "'x' ist kein gültiger Gleitkommawert.");
}

}  // namespace
}  // namespace orbitula
