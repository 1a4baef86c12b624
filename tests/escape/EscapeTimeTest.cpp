// The escape step of single points, and the key proof: a workbench that is
// typed the pixel's texts and transferred step by step says the same.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <stdexcept>
#include <string>

#include "../Support.h"
#include "escape/EscapeTime.h"
#include "runtime/Errors.h"
#include "runtime/NumText.h"
#include "workbench/Workbench.h"

namespace orbitula {
namespace {

using test::SeparatorScope;
using test::U8;

// OnePixel makes a request whose grid has one column text and one row text, so pixel (0, 0) is
// exactly the point given. The start and the fixed c keep the request's defaults unless a caller
// sets them.
TPictureRequest OnePixel(std::u16string formula, TPlane plane, std::u16string re, std::u16string im, int nmax)
{
    TPictureRequest r;
    r.Formula = std::move(formula);
    r.Plane = plane;
    r.Grid.Columns = {std::move(re)};
    r.Grid.Rows = {std::move(im)};
    r.Nmax = nmax;
    return r;
}

// OfC asks for a point of the Mandelbrot picture: z^2+c on plane C, with the pixel texts as c and
// the default start.
TOutcome OfC(std::u16string re, std::u16string im, int nmax)
{
    return TEscapeIteration(OnePixel(u"z^2+c", TPlane::C, std::move(re), std::move(im), nmax)).PixelOutcome(0, 0);
}

// Checks ModulusExceedsTwo, which avoids the square root, against Modulus(re, im) > 2. It uses
// points on and just beside the circle of radius 2, where rounding alone decides the answer.
TEST(EscapeTime, ModulusTestWithoutTheRootAgreesOnTheCircleOfRadius2)
{
    std::mt19937_64 random(42);
    std::uniform_real_distribution<double> angle(0, 6.283185307179586);
    auto check = [](double re, double im) {
        // std::hexfloat prints the exact bits of the pair that disagrees, so a failure can be
        // reproduced.
        ASSERT_EQ(ModulusExceedsTwo(re, im), Modulus(re, im) > 2) << std::hexfloat << re << " " << im;
    };
    for (int i = 0; i < 20000; ++i) {
        const double t = angle(random);
        double re = 2 * std::cos(t), im = 2 * std::sin(t);
        for (int k = 0; k < 8; ++k) {
            check(re, im);
            check(std::nextafter(re, 3.0), im);
            check(re, std::nextafter(im, -3.0));
            // Each pass moves re one double further from zero. Over the eight passes the point
            // walks outward across the circle, and each position is also checked with re nudged up
            // and im nudged down.
            re = std::nextafter(re, re < 0 ? -3.0 : 3.0);
        }
    }
    // Axis points at exactly 2, one double above and one double below. Imaginary parts of 2^-30 to
    // 2^-32 have squares of 2^-60 to 2^-64, far below one place of 4 (2^-50), so they vanish or
    // not only by rounding.
    for (double x : {2.0, -2.0, std::nextafter(2.0, 3.0), std::nextafter(2.0, 0.0)}) {
        check(x, 0);
        check(0, x);
        check(x, 1e-300);
        check(x, 0x1p-30);
        check(x, 0x1p-31);
        check(x, 0x1p-32);
    }
}

TEST(EscapeTime, GoldenStepsOfTheMandelbrotSet)
{
    SeparatorScope comma(u',');
    EXPECT_EQ(OfC(u"1", u"0", 100), TOutcome::Escaped(3));  // 1, 2, 5: 2 itself is not beyond 2
    // z0 = 0, z1 = 1, z2 = 2. With nmax = 2 the member at nmax is 2, which is not beyond 2, so the
    // point is Inside.
    EXPECT_EQ(OfC(u"1", u"0", 2), TOutcome::Inside());
    // z1 = c = -2,0001 is already beyond 2, so the escape step is 1.
    EXPECT_EQ(OfC(u"-2,0001", u"0", 100), TOutcome::Escaped(1));
    for (const auto& [re, im] : {std::pair{u"0", u"0"}, {u"-1", u"0"}, {u"0", u"1"}, {u"-2", u"0"}}) {
        EXPECT_EQ(OfC(re, im, 1000), TOutcome::Inside()) << U8(re) << " " << U8(im);
        // These orbits repeat: 0, -1, 0 for c = -1; 0, i, -1+i, -i, -1+i for c = i; 0, -2, 2, 2
        // for c = -2. The message relies on a repeat deciding Inside without running a billion
        // steps.
        EXPECT_EQ(OfC(re, im, 1000000000), TOutcome::Inside()) << "a cycle proves it for any nmax";
    }
    // c = 0,25 creeps up toward 0,5 and never passes 2, so it is Inside.
    EXPECT_EQ(OfC(u"0,25", u"0", 1000), TOutcome::Inside());
}

// The banner judges the member at nmax alone, so a sequence that goes beyond 2
// and comes back is black, and an escaping one is coloured from the step that
// began its last run beyond 2.
TEST(EscapeTime, SequencesThatComeBackAreJudgedByTheMemberAtNmax)
{
    SeparatorScope comma(u',');
    struct Case {
        const char* name;
        std::u16string formula;
        TPlane plane;
        std::u16string re, im;  // the pixel
        std::u16string fixedRe, fixedIm;
        int nmax;
        TOutcome outcome;
        // The expected PixelHistory FirstAbove: the first step whose member lay beyond 2, even if
        // the sequence came back, and -1 when none did. In the Julia case it is 0 while the escape
        // step is 2.
        int firstAbove;
    } cases[] = {
        // |z3| = 2,0029, then the sequence settles near 1,94.
        {"sine, back below 2", u"sin(z)+c", TPlane::C, u"-0,991", u"0,198", u"0", u"0", 1000, TOutcome::Inside(), 3},
        {"sine, judged at z3", u"sin(z)+c", TPlane::C, u"-0,991", u"0,198", u"0", u"0", 3, TOutcome::Escaped(3), 3},
        // z0 = 2,1 lies beyond 2, z1 = 0, z2 = -4,41, and from there it grows.
        {"julia of a large c", u"z^2+c", TPlane::Z, u"2,1", u"0", u"-4,41", u"0", 50, TOutcome::Escaped(2), 0},
        {"never beyond 2", u"z^2+c", TPlane::C, u"-1", u"0", u"0", u"0", 50, TOutcome::Inside(), -1},
        {"straight out", u"z^2+c", TPlane::C, u"1", u"0", u"0", u"0", 50, TOutcome::Escaped(3), 3},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto request = OnePixel(k.formula, k.plane, k.re, k.im, k.nmax);
        (k.plane == TPlane::C ? request.StartRe : request.CRe) = k.fixedRe;
        (k.plane == TPlane::C ? request.StartIm : request.CIm) = k.fixedIm;
        const TEscapeIteration iteration(request);
        // PixelHistory gives both the outcome and FirstAbove for one pixel.
        const auto history = iteration.PixelHistory(0, 0);
        EXPECT_EQ(history.Outcome, k.outcome);
        EXPECT_EQ(history.FirstAbove, k.firstAbove);
        TOutcome row;
        // RowOutcomes over a row of width 1 must give the same outcome as PixelHistory.
        iteration.RowOutcomes(0, 0, 1, &row);
        EXPECT_EQ(row, k.outcome);
    }
}

TEST(EscapeTime, StartsAndFixedValuesAreReadAsTheInputStepReadsThem)
{
    SeparatorScope comma(u',');
    auto request = OnePixel(u"z^2+c", TPlane::C, u"0", u"0", 50);
    // A start beyond 2 from which z^2+c only grows has escaped at step 0, also beyond the double range.
    request.StartRe = u"2,5";
    // Start 2,5 with c = 0 only grows, so the pixel escapes at step 0 without a single step.
    EXPECT_EQ(TEscapeIteration(request).PixelOutcome(0, 0), TOutcome::Escaped(0));
    request.StartRe = u"1E400";
    EXPECT_EQ(TEscapeIteration(request).PixelOutcome(0, 0), TOutcome::Escaped(0));
    request.StartRe = u"1E4000";
    EXPECT_EQ(TEscapeIteration(request).PixelOutcome(0, 0), TOutcome::Escaped(0));
    // An unreadable start is refused when the iteration is built, not per pixel.
    request.StartRe = u"abc";
    EXPECT_THROW(TEscapeIteration{request}, ConversionError);
    request.StartRe = u"0";
    // A pixel text beyond the double range raises ArithmeticError, unlike a start of the same
    // size.
    request.Grid.Columns = {u"1E400"};
    EXPECT_THROW(TEscapeIteration{request}, ArithmeticError);

    auto julia = OnePixel(u"z^2+c", TPlane::Z, u"0", u"0", 50);
    julia.CRe = u"1E400";
    EXPECT_THROW(TEscapeIteration{julia}, ArithmeticError);
    // With ',' as the separator, "0.5" is not a number, so it fails as a conversion.
    julia.CRe = u"0.5";
    EXPECT_THROW(TEscapeIteration{julia}, ConversionError);
    julia.CRe = u"1";
    // Plane Z with c = 1 and pixel z0 = 0 runs 0, 1, 2, 5 and escapes at step 3, like OfC(1, 0).
    EXPECT_EQ(TEscapeIteration(julia).PixelOutcome(0, 0), TOutcome::Escaped(3));

    // An nmax of 0 and a grid with no rows are both refused as arguments.
    julia.Nmax = 0;
    EXPECT_THROW(TEscapeIteration{julia}, std::invalid_argument);
    julia.Nmax = 10;
    julia.Grid.Rows.clear();
    EXPECT_THROW(TEscapeIteration{julia}, std::invalid_argument);
    julia.Grid.Rows = {u"0"};
    // A decimal separator that is a digit makes the texts ambiguous, so the request is refused
    // even though the texts are unchanged.
    SeparatorScope digit(u'5');
    EXPECT_THROW(TEscapeIteration{julia}, std::invalid_argument);
}

TEST(EscapeTime, FailingStepsAreTheirOwnOutcome)
{
    SeparatorScope comma(u',');
    // A formula that cannot be read does not throw at construction. Every pixel fails at step 1
    // instead.
    EXPECT_EQ(TEscapeIteration(OnePixel(u"z^2+c+", TPlane::C, u"0", u"0", 10)).PixelOutcome(0, 0), TOutcome::Failed(1));
    EXPECT_EQ(TEscapeIteration(OnePixel(u"", TPlane::C, u"0", u"0", 10)).PixelOutcome(0, 0), TOutcome::Failed(1));
    // z1 = c; the product of step 2 overflows.
    const TOutcome o =
        TEscapeIteration(OnePixel(u"(z*10^200)*(z*10^200)+c", TPlane::C, u"0,5", u"0", 10)).PixelOutcome(0, 0);
    EXPECT_EQ(o, TOutcome::Failed(2));
    // A failed outcome keeps its step, which IsFailed and Step expose.
    EXPECT_TRUE(o.IsFailed());
    EXPECT_EQ(o.Step(), 2);
}

// ---- Agreement with the workbench -------------------------------------------

struct View {
    const char* name;
    std::u16string formula;
    TPlane plane;
    std::u16string fixedRe, fixedIm;  // the start (plane c) or c (plane z)
    // The view's centre and width in Ext, passed to MakePixelGrid as they stand.
    Ext centerRe, centerIm, width;
    int nmax;
};

// What the workbench says for one pixel: the user types the texts, then
// computes and transfers nmax times, or until the lists can go no further (the
// notice, or a member whose text reads back beyond the double range). Black
// when the last banner says so; else escaped from the step whose banner began
// the last run of white ones.
TOutcome WorkbenchOutcome(const View& v, const std::u16string& re, const std::u16string& im)
{
    TWorkbench wb(400);
    bool notice = false;
    // The notice callback only records that a notice came; WorkbenchOutcome reads the flag after
    // each Compute.
    wb.OnNotice = [&notice](const std::u16string&) { notice = true; };
    // Start runs before the edits so that the typed texts go into a started workbench.
    wb.Start();
    wb.EditField(TField::Edit7, v.formula);
    const bool c = v.plane == TPlane::C;
    // Plane C: Edit1/Edit2 get the fixed start and Edit3/Edit4 get the pixel as c. Plane Z swaps
    // the two pairs.
    wb.EditField(TField::Edit1, c ? v.fixedRe : re);
    wb.EditField(TField::Edit2, c ? v.fixedIm : im);
    wb.EditField(TField::Edit3, c ? re : v.fixedRe);
    wb.EditField(TField::Edit4, c ? im : v.fixedIm);
    // z0 is read back from the orbit, so it is the value the workbench parsed from the typed
    // texts.
    const TPoint z0 = wb.Orbit()[0];
    int whiteSince = -1;
    try {
        // Modulus raises for a member beyond the double range. Such a z0 counts as escaped at step
        // 0, matching the engine's starts of 1E400 and 1E4000.
        if (Modulus(z0.Re, z0.Im) > 2) whiteSince = 0;
    } catch (const ArithmeticError&) {
        return TOutcome::Escaped(0);
    }
    for (int n = 1; n <= v.nmax; ++n) {
        try {
            // Compute can raise once a member grows past the double range. That only happens
            // inside a run beyond 2, so whiteSince must already be set.
            wb.Compute();
        } catch (const ArithmeticError&) {
            EXPECT_GE(whiteSince, 0);
            return TOutcome::Escaped(whiteSince);
        }
        // A notice while a white run is open ends as escaped from that run. Otherwise it is Failed
        // at this step, the engine's failing outcome.
        if (notice) return whiteSince >= 0 ? TOutcome::Escaped(whiteSince) : TOutcome::Failed(n);
        wb.Transfer();
        // Each transfer adds exactly one member, so after n steps the list holds z0 to zn.
        EXPECT_EQ(wb.View().ListBox1().size(), static_cast<std::size_t>(n + 1));
        // A non-white banner ends the current run, and the next white one starts a new run at this
        // step. The escape step is therefore the start of the last run.
        if (wb.View().Panel3Color != clWhite) whiteSince = -1;  // "schwarz eingefärbt"
        else if (whiteSince < 0) whiteSince = n;
    }
    return whiteSince < 0 ? TOutcome::Inside() : TOutcome::Escaped(whiteSince);
}

TEST(EscapeTime, AgreesWithTheWorkbenchStepByStep)
{
    SeparatorScope comma(u',');
    const View views[] = {
        {"overview", u"z^2+c", TPlane::C, u"0", u"0", -0.7L, 0, 2.6L, 150},
        {"seahorse valley", u"z^2+c", TPlane::C, u"0", u"0", -0.7453L, 0.1127L, 0.004L, 300},
        {"other start", u"z^2+c", TPlane::C, u"0,1", u"-0,2", -0.5L, 0.3L, 1.5L, 150},
        {"julia", u"z^2+c", TPlane::Z, u"-0,8", u"0,156", 0, 0, 3.2L, 200},
        {"sine", u"sin(z)+c", TPlane::C, u"0", u"0", 0, 0, 8, 100},
        {"cubic with division", u"z^3+c/(z+1)", TPlane::Z, u"0,3", u"0,1", 0, 0, 3, 100},
        {"overflowing product", u"(z*10^150)*(z*10^160)+c", TPlane::C, u"0", u"0", 0, 0, 6, 20},
        // Sequences that go beyond 2 and come back.
        {"sine near the teacher's point", u"sin(z)+c", TPlane::C, u"0", u"0", -0.991L, 0.198L, 0.4L, 300},
        {"cosine, z-plane", u"cos(z)+c", TPlane::Z, u"0,5", u"0", 0, 0, 10, 200},
        {"julia of a large c", u"z^2+c", TPlane::Z, u"-4,41", u"0", 0, 0, 6, 50},
        {"c over z", u"c/z+z^2-1", TPlane::C, u"1", u"0,5", 0, 0, 5, 200},
    };
    // A fixed seed makes the 60 sampled pixels per view the same on every run.
    std::mt19937 random(1217);
    for (const View& v : views) {
        SCOPED_TRACE(v.name);
        TPictureRequest request;
        request.Formula = v.formula;
        request.Plane = v.plane;
        (v.plane == TPlane::C ? request.StartRe : request.CRe) = v.fixedRe;
        (v.plane == TPlane::C ? request.StartIm : request.CIm) = v.fixedIm;
        request.Grid = MakePixelGrid(v.centerRe, v.centerIm, v.width, 160, 120);
        request.Nmax = v.nmax;
        const TEscapeIteration iteration(request);
        std::uniform_int_distribution<int> column(0, 159), row(0, 119);
        int kinds[3] = {};
        for (int i = 0; i < 60; ++i) {
            const int x = column(random), y = row(random);
            const TOutcome engine = iteration.PixelOutcome(x, y);
            // The workbench is typed the same texts the engine read for this column and row, so
            // both start from the same values.
            const TOutcome workbench = WorkbenchOutcome(v, request.Grid.Columns[x], request.Grid.Rows[y]);
            EXPECT_EQ(engine, workbench) << U8(request.Grid.Columns[x]) << " " << U8(request.Grid.Rows[y])
                                         << ": engine step " << engine.Step() << ", workbench step "
                                         << workbench.Step();
            // kinds[0] counts escaped, kinds[1] inside and kinds[2] failed pixels.
            ++kinds[engine.IsEscaped() ? 0 : engine.IsInside() ? 1 : 2];
        }
        // The tally goes into the test report, which shows how many pixels of each kind a view
        // produced.
        RecordProperty(v.name, std::to_string(kinds[0]) + " escaped, " + std::to_string(kinds[1]) + " inside, " +
                                   std::to_string(kinds[2]) + " failed");
    }
}

}  // namespace
}  // namespace orbitula
