// The period of a point: the same outcome as the escape engine for every
// pixel, and the period the lists show after the same transfers.
#include <gtest/gtest.h>

#include <string>

#include "../Support.h"
#include "escape/EscapeRenderer.h"
#include "escape/EscapeTime.h"
#include "escape/Period.h"
#include "escape/PixelGrid.h"
#include "runtime/NumText.h"
#include "workbench/Workbench.h"

namespace orbitula {
namespace {

using test::SeparatorScope;
using test::U8;

// Formula and plane stay at the request's defaults; only the one pixel and nmax are set.
TPictureRequest OnePixel(std::u16string re, std::u16string im, int nmax)
{
    TPictureRequest r;
    r.Grid.Columns = {std::move(re)};
    r.Grid.Rows = {std::move(im)};
    r.Nmax = nmax;
    return r;
}

TEST(Period, KnownPointsOfTheMandelbrotSetAsTheEngineAndTheListsSeeThem)
{
    SeparatorScope comma(u',');
    struct Row {
        std::u16string re, im;
        int period;
    };
    // Each row gives the expected period. 0 means no period: for 0,25 the members approach their
    // limit too slowly for any repeat within nmax, and 0,3 escapes.
    const Row rows[] = {
        {u"-0,1", u"0,1", 1},  {u"-1", u"0", 2},       {u"-0,12", u"0,75", 3}, {u"-1,7549", u"0", 3},
        {u"-1,3", u"0", 4},    {u"0,28", u"0,53", 4}, {u"-0,5", u"0,56", 5},
        // Parabolic, far too slow for nmax; and outside.
        {u"0,25", u"0", 0},    {u"0,3", u"0", 0},
    };
    constexpr int kNmax = 1000;
    for (const Row& row : rows) {
        SCOPED_TRACE(U8(row.re) + " " + U8(row.im));
        const TPeriodOutcome got = TPeriodIteration(OnePixel(row.re, row.im, kNmax)).PixelPeriod(0, 0);
        EXPECT_EQ(got.Period, row.period);
        // The period iteration must give the same outcome as the escape engine, not only a period.
        EXPECT_EQ(got.Outcome, TEscapeIteration(OnePixel(row.re, row.im, kNmax)).PixelOutcome(0, 0));

        TWorkbench wb(400);
        wb.OnNotice = [](const std::u16string&) {};
        wb.Start();
        // The pixel goes into Edit3/Edit4 and the start is left as the workbench begins.
        wb.EditField(TField::Edit3, row.re);
        wb.EditField(TField::Edit4, row.im);
        // Transfers nmax times, or stops at the escape step for an escaped point, so the lists end
        // where the engine judged.
        for (int i = 0; i < kNmax && (!got.Outcome.IsEscaped() || i < got.Outcome.Step()); ++i) {
            wb.Compute();
            wb.Transfer();
        }
        // Only Inside points compare periods; for 0,25 the workbench must also report 0.
        if (got.Outcome.IsInside()) {
            EXPECT_EQ(wb.ApproachedPeriod(), static_cast<std::size_t>(row.period));
        }
    }
}

// Every kind of outcome: escaping, inside with and without a repeat, failing
// steps (1/z fails where a member is 0), coming back from beyond 2, both planes.
TEST(Period, OutcomesAreTheEnginesPixelForPixel)
{
    SeparatorScope comma(u',');
    struct Case {
        const char* name;
        std::u16string formula;
        TPlane plane;
        Ext re, im, width;
        int nmax;
    };
    const Case cases[] = {
        {"overview", u"z^2+c", TPlane::C, -0.7L, 0, 2.6L, 300},
        {"julia", u"z^2+c", TPlane::Z, 0, 0, 3.2L, 200},
        {"failing", u"1/z+c", TPlane::C, 0, 0, 2, 50},
        // Sequences beyond 2 that come back, and cycles on both sides of 2.
        {"coming back", u"sin(z)+c", TPlane::C, -0.9L, 0.2L, 0.6L, 300},
        {"julia, starts beyond 2", u"z^2+c", TPlane::Z, 0, 0, 6, 60},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TPictureRequest request;
        request.Formula = k.formula;
        request.Plane = k.plane;
        // c for the Julia cases; every case sets it.
        request.CRe = u"-0,8";
        request.CIm = u"0,156";
        request.Nmax = k.nmax;
        // A small 41 by 33 grid, so every pixel can be checked by the single-pixel calls too.
        request.Grid = MakePixelGrid(k.re, k.im, k.width, 41, 33);
        const TEscapeIteration engine(request);
        const TPeriodIteration periods(request);
        // The period picture and the escape picture with Periods set must match pixel for pixel,
        // in size and content.
        const TPeriodPicture picture = RenderPeriods(request, 2);
        request.Periods = true;
        const TPicture rendered = RenderPicture(request, 2);
        ASSERT_EQ(rendered.Periods.size(), picture.Pixels.size());
        int inside = 0, classified = 0;
        for (int y = 0; y < engine.Rows(); ++y) {
            for (int x = 0; x < engine.Columns(); ++x) {
                const TPeriodOutcome& p = picture.At(x, y);
                ASSERT_EQ(p.Outcome, engine.PixelOutcome(x, y)) << x << "," << y;
                const TPeriodOutcome single = periods.PixelPeriod(x, y);
                ASSERT_EQ(single.Outcome, p.Outcome);
                ASSERT_EQ(single.Period, p.Period) << x << "," << y;
                ASSERT_EQ(rendered.At(x, y), p.Outcome);
                // Rendered periods are stored row by row, at y * Columns + x.
                ASSERT_EQ(rendered.Periods[static_cast<std::size_t>(y * engine.Columns() + x)], p.Period);
                // Only Inside pixels may have a period; escaped and failed ones keep 0.
                if (!p.Outcome.IsInside()) {
                    ASSERT_EQ(p.Period, 0);
                }
                inside += p.Outcome.IsInside();
                classified += p.Period > 0;
            }
        }
        // Only for the Mandelbrot views must more than half of the Inside pixels have a period.
        if (k.plane == TPlane::C && k.formula == u"z^2+c") {
            EXPECT_GT(classified, inside / 2);
        }
    }
}

}  // namespace
}  // namespace orbitula
