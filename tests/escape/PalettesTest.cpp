// The palettes map outcomes to the colours their header documents, and the
// engine hands the smooth colouring the modulus of the member that escaped.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "escape/EscapeTime.h"
#include "escape/Palettes.h"

namespace orbitula {
namespace {

int Lightness(std::uint32_t rgb)  // Rec. 601 weights, in thousandths
{
    return 299 * static_cast<int>(rgb >> 16 & 0xFF) + 587 * static_cast<int>(rgb >> 8 & 0xFF) +
           114 * static_cast<int>(rgb & 0xFF);
}

TEST(Palettes, MapStepsAsDocumented)
{
    struct Case {
        TPalette palette;
        TOutcome outcome;
        std::uint32_t rgb;
    };
    const Case cases[] = {
        // The picture window's colouring as it always was.
        {TPalette::Classic, TOutcome::Escaped(0), 0x000764},
        {TPalette::Classic, TOutcome::Escaped(1), 0x1241A0},
        {TPalette::Classic, TOutcome::Escaped(2), 0x1A5AB9},
        {TPalette::Classic, TOutcome::Escaped(10), 0x8BB8E6},
        {TPalette::Classic, TOutcome::Escaped(100), 0x350437},
        {TPalette::Classic, TOutcome::Escaped(1000), 0x1E054A},
        {TPalette::Classic, TOutcome::Inside(), 0x000000},
        {TPalette::Classic, TOutcome::Failed(3), 0x9A9A9A},
        {TPalette::Safe, TOutcome::Escaped(1), 0x00224E},
        {TPalette::Safe, TOutcome::Escaped(1000), 0xFEE838},
        {TPalette::Safe, TOutcome::Inside(), 0x000000},
        // The PGM's grey: white at the first step, 80 at nmax, failing 40.
        {TPalette::Grey, TOutcome::Escaped(0), 0xFFFFFF},
        {TPalette::Grey, TOutcome::Escaped(1), 0xFFFFFF},
        {TPalette::Grey, TOutcome::Escaped(1000), 0x505050},
        {TPalette::Grey, TOutcome::Failed(1), 0x282828},
        {TPalette::BlackWhite, TOutcome::Escaped(7), 0xFFFFFF},
        {TPalette::BlackWhite, TOutcome::Inside(), 0x000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(PaletteName(c.palette)) + " step " + std::to_string(c.outcome.Step()));
        EXPECT_EQ(OutcomeRgb({c.palette, false, 0}, c.outcome, 0, 1000), c.rgb);
    }
    EXPECT_EQ(OutcomeRgb({TPalette::Grey, false, 0xFFFFFF}, TOutcome::Inside(), 0, 1000), 0xFFFFFFu);

    // The ramp for colour-vision deficiencies gets lighter with the steps,
    // the one for print darker: the order survives without hues.
    for (int step = 2; step <= 1000; ++step) {
        ASSERT_LE(Lightness(EscapeRgb(TPalette::Grey, step, 1000)), Lightness(EscapeRgb(TPalette::Grey, step - 1, 1000)))
            << "grey step " << step;
    }
    for (int step = 2; step <= 1000; step *= 2) {
        EXPECT_GT(Lightness(EscapeRgb(TPalette::Safe, step, 1000)), Lightness(EscapeRgb(TPalette::Safe, step / 2, 1000)));
        EXPECT_LT(Lightness(EscapeRgb(TPalette::Grey, step, 1000)), Lightness(EscapeRgb(TPalette::Grey, step / 2, 1000)));
    }
    for (TPalette p : AllPalettes) EXPECT_EQ(PaletteNamed(PaletteName(p)), p);
    EXPECT_FALSE(PaletteNamed("Classic"));
}

TEST(Palettes, SmoothStepsLieBetweenTheSteps)
{
    EXPECT_DOUBLE_EQ(SmoothStep(5, 4), 5);  // |z| = 4: the previous member was at 2
    EXPECT_DOUBLE_EQ(SmoothStep(5, std::sqrt(8.0)), 6 - std::log2(1.5));
    EXPECT_DOUBLE_EQ(SmoothStep(5, 2.0000001), 6 - std::log2(std::log2(2.0000001)));
    EXPECT_DOUBLE_EQ(SmoothStep(5, 100), 5);  // far out: kept at the step
    EXPECT_DOUBLE_EQ(SmoothStep(5, INFINITY), 5);
    EXPECT_DOUBLE_EQ(SmoothStep(0, 0), 0);
}

TEST(Palettes, TheEngineGivesTheLastModulusAndTheSameSteps)
{
    // Plane c, z0 = 0: c = 1 runs 1, 2, 5 (step 3), c = 3 escapes at once
    // (3), c = 0 stays inside, and c = 1e300 escapes with a huge modulus.
    TPictureRequest request;
    request.Grid.Columns = {u"1", u"3", u"0", u"1E300"};
    request.Grid.Rows = {u"0"};
    request.Nmax = 50;
    const TEscapeIteration iteration(request);
    TOutcome plain[4], withModuli[4];
    double moduli[4] = {-1, -1, -1, -1};
    iteration.RowOutcomes(0, 0, 4, plain);
    iteration.RowOutcomes(0, 0, 4, withModuli, nullptr, moduli);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(withModuli[i], plain[i]) << i;
    EXPECT_EQ(plain[0], TOutcome::Escaped(3));
    EXPECT_EQ(moduli[0], 5);
    EXPECT_EQ(plain[1], TOutcome::Escaped(1));
    EXPECT_EQ(moduli[1], 3);
    EXPECT_EQ(moduli[2], -1) << "inside: left as it was";
    EXPECT_DOUBLE_EQ(moduli[3], 1e300);

    request.Plane = TPlane::Z;
    request.Grid.Columns = {u"3"};
    EXPECT_EQ(TEscapeIteration(request).PixelOutcome(0, 0), TOutcome::Escaped(0));
    double start = 0;
    TOutcome outcome;
    TEscapeIteration(request).RowOutcomes(0, 0, 1, &outcome, nullptr, &start);
    EXPECT_EQ(start, 3);
}

}  // namespace
}  // namespace orbitula
