// The pixel texts: short, in the separator, distinct neighbours, the view's
// centre in the middle, and refusals for views no text grid can show.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "../Support.h"
#include "escape/PixelGrid.h"
#include "runtime/NumText.h"

namespace orbitula {
namespace {

using test::SeparatorScope;
using test::U8;
using testing::ElementsAre;

TEST(PixelGrid, ShortTextsOfPixelCentres)
{
    SeparatorScope comma(u',');
    // Four pixels of 0,5 across [-1; 1]: centres -0,75 ... 0,75; one decimal already keeps them apart.
    TPixelGrid g = MakePixelGrid(0, 0, 2, 4, 2);
    EXPECT_THAT(g.Columns, ElementsAre(u"-0,8", u"-0,2", u"0,2", u"0,8"));
    EXPECT_THAT(g.Rows, ElementsAre(u"0,2", u"-0,2"));

    // The classic overview, 800 wide: pixels of 0,00325 need three decimals.
    g = MakePixelGrid(-0.7L, 0, 2.6L, 800, 800);
    // Left centre: -0,7 - 1,3 + 0,001625 = -1,998375, shown as -1,998.
    EXPECT_EQ(U8(g.Columns.front()), "-1,998");
    EXPECT_EQ(U8(g.Columns.back()), "0,598");
    // Rows run from top to bottom, so the first row has the largest imaginary part.
    EXPECT_EQ(U8(g.Rows.front()), "1,298");
    EXPECT_EQ(U8(g.Rows.back()), "-1,298");

    SeparatorScope point(u'.');
    // A pixel of 1e18/3 puts the centres at about 9,9667E19, 1E20 and 1,0033E20. Three digits keep
    // them apart.
    g = MakePixelGrid(1e20L, -3e-30L, 1e18L, 3, 1);
    EXPECT_THAT(g.Columns, ElementsAre(u"9.97E19", u"1E20", u"1.003E20"));
    // Centres at ±2,5E-31 already differ with one digit. A single row is exactly the view's
    // centre.
    g = MakePixelGrid(0, -3e-30L, 1e-30L, 2, 1);
    EXPECT_THAT(g.Columns, ElementsAre(u"-2E-31", u"2E-31"));
    EXPECT_THAT(g.Rows, ElementsAre(u"-3E-30"));
    // Centres 0,24975 and 0,25025 need four decimals; the single row shows 1234,5 exactly.
    g = MakePixelGrid(0.25L, 1234.5L, 1e-3L, 2, 1);
    EXPECT_THAT(g.Columns, ElementsAre(u"0.2498", u"0.2502"));
    EXPECT_THAT(g.Rows, ElementsAre(u"1234.5"));
}

TEST(PixelGrid, NeighboursAreDistinctValuesInOrder)
{
    SeparatorScope comma(u',');
    for (Ext width : {3.0L, 1e-3L, 7.77e-9L, 2.5e-13L, 1e5L}) {
        const TPixelGrid g = MakePixelGrid(-0.7453L, 0.1127L, width, 997, 31);
        for (std::size_t k = 1; k < g.Columns.size(); ++k) {
            // Each text is parsed and stored as a double, so distinct texts must give strictly
            // increasing doubles from left to right.
            ASSERT_LT(Store(ParseReal(g.Columns[k - 1])), Store(ParseReal(g.Columns[k]))) << U8(g.Columns[k]);
        }
        for (std::size_t k = 1; k < g.Rows.size(); ++k) {
            // Rows must strictly decrease from top to bottom.
            ASSERT_GT(Store(ParseReal(g.Rows[k - 1])), Store(ParseReal(g.Rows[k]))) << U8(g.Rows[k]);
        }
    }
}

TEST(PixelGrid, RefusesViewsNoGridCanShow)
{
    SeparatorScope comma(u',');
    // Refused: zero columns, more rows than MaxGridSide, a width that is zero, negative or
    // infinite, and a NaN centre.
    EXPECT_THROW(MakePixelGrid(0, 0, 1, 0, 5), std::invalid_argument);
    EXPECT_THROW(MakePixelGrid(0, 0, 1, 5, MaxGridSide + 1), std::invalid_argument);
    EXPECT_THROW(MakePixelGrid(0, 0, 0, 5, 5), std::invalid_argument);
    EXPECT_THROW(MakePixelGrid(0, 0, -1, 5, 5), std::invalid_argument);
    EXPECT_THROW(MakePixelGrid(0, 0, INFINITY, 5, 5), std::invalid_argument);
    EXPECT_THROW(MakePixelGrid(NAN, 0, 1, 5, 5), std::invalid_argument);
    EXPECT_THROW(MakePixelGrid(1, 0, 1e-20L, 5, 5), std::invalid_argument) << "neighbours one double apart";
    EXPECT_THROW(MakePixelGrid(1e308L, 0, 1e308L, 5, 5), std::invalid_argument) << "beyond the double range";
}

}  // namespace
}  // namespace orbitula
