// The Folge view's numbers: when the value axis turns logarithmic and which
// ticks it writes, and runs of members that keep every member in its column.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "../Support.h"
#include "runtime/NumText.h"
#include "view/SequenceScale.h"

namespace orbitula {
namespace {

TEST(SequenceScale, ValueAxisAndItsTicks)
{
    test::SeparatorScope comma(u',');
    struct TCase {
        const char* Name;
        std::vector<double> Moduli;
        bool Parts;
        bool Logarithmic;
        std::string Tick;  // among the labels
    };
    const TCase cases[] = {
        {"two decades: linear", {0.01, 1.0}, false, false, "0,4"},
        {"more: logarithmic", {0.0099, 1.0}, false, true, "0,001"},
        {"zero is no decade", {0, 0.5, 0.9}, false, false, "1,2"},
        {"escaping", {0, 1, 2, 5, 26, 677, 458330}, false, true, "1E6"},
        {"many decades: whole steps", {0.5, 4.4e22}, false, true, "1E20"},
        {"with Re and Im: linear", {0.001, 677}, true, false, "600"},
        {"negative parts", {-3.5, 1}, true, false, "-3"},
    };
    for (const TCase& c : cases) {
        TSeriesRange range;
        for (const double m : c.Moduli) range.Add(TPoint{m, 0});
        const TValueAxis axis = TValueAxis::For(range, c.Parts);
        EXPECT_EQ(axis.Logarithmic(), c.Logarithmic) << c.Name;
        std::string labels;
        for (const TTick& t : axis.Ticks(400, 34)) labels += " " + ToUtf8(t.Label) + " ";
        EXPECT_NE(labels.find(" " + c.Tick + " "), std::string::npos) << c.Name << ":" << labels;
        // |z| = 2 is always in sight, and a modulus 0 below every other one.
        EXPECT_TRUE(axis.Fraction(2) >= 0 && axis.Fraction(2) <= 1) << c.Name;
        if (c.Moduli.front() == 0) {
            EXPECT_LT(axis.Fraction(0), axis.Fraction(c.Moduli[1])) << c.Name;
        }
    }
}

TEST(SequenceScale, RunsKeepEveryMemberInItsColumn)
{
    // Enough members that the runs merge several times; each member's |z|
    // must lie within its column's range (or a neighbour's, where a run
    // straddles two columns).
    TSequenceRuns runs;
    std::vector<double> values;
    for (int n = 0; n < 100000; ++n) {
        const double v = std::fabs(std::sin(n * 0.37)) * (1 + n % 7);
        values.push_back(v);
        runs.Append({v, 0});
    }
    EXPECT_LE(runs.Runs().size(), TSequenceRuns::MaxRuns);
    const std::size_t columns = 640;
    const auto ranges = runs.Columns(static_cast<int>(columns));
    for (std::size_t n = 0; n < values.size(); n += 7) {
        const std::size_t column = n * columns / values.size();
        bool inside = false;
        for (std::size_t c = column > 0 ? column - 1 : 0; c <= std::min(columns - 1, column + 1); ++c) {
            inside = inside || (ranges[c].ModMin <= values[n] && values[n] <= ranges[c].ModMax);
        }
        EXPECT_TRUE(inside) << "member " << n;
    }
    EXPECT_EQ(static_cast<double>(runs.Total().ModMax), *std::max_element(values.begin(), values.end()));
}

}  // namespace
}  // namespace orbitula
