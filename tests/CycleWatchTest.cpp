// The lists' cycles: the exact repeat found as members are appended, the
// cycle they approach, and both forgotten whenever the members before no
// longer lead to the new ones.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "Support.h"
#include "workbench/Workbench.h"

namespace orbitula {
namespace {

using test::SeparatorScope;

class CycleWatchTest : public testing::Test {
protected:
    CycleWatchTest()
    {
        wb.OnNotice = [](const std::u16string&) {};
        wb.Start();
    }

    void Edit(TField field, std::u16string_view text) { wb.EditField(field, std::u16string(text)); }
    void Steps(int n)
    {
        for (int i = 0; i < n; ++i) {
            wb.Compute();
            wb.Transfer();
        }
    }
    std::optional<TCycle> Cycle() const
    {
        return wb.Cycle() ? std::optional<TCycle>(*wb.Cycle()) : std::nullopt;
    }

    SeparatorScope m_comma{u','};
    TWorkbench wb{400};
};

TEST_F(CycleWatchTest, ExactRepeatAndApproachedPeriodOfKnownSequences)
{
    struct Row {
        std::u16string_view cRe, cIm;
        int steps;
        std::optional<TCycle> cycle;
        std::size_t approached;
    };
    const Row rows[] = {
        {u"-0,12", u"0,75", 34, TCycle{3, 31}, 3},
        // One member short of the repeat: the approach is known, the repeat not yet.
        {u"-0,12", u"0,75", 33, std::nullopt, 3},
        {u"-0,1", u"0,1", 28, TCycle{2, 26}, 1},
        {u"-1", u"0", 2, TCycle{2, 0}, 2},
        {u"0", u"0", 1, TCycle{1, 0}, 1},
        {u"0,25", u"0", 1000, std::nullopt, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(test::U8(row.cRe));
        wb.ResetAll();
        Edit(TField::Edit3, row.cRe);
        Edit(TField::Edit4, row.cIm);
        Steps(row.steps);
        EXPECT_EQ(Cycle(), row.cycle);
        EXPECT_EQ(wb.ApproachedPeriod(), row.approached);
    }
}

TEST_F(CycleWatchTest, RestartsForgetTheCycle)
{
    Edit(TField::Edit3, u"-1");
    Edit(TField::Edit4, u"0");
    Steps(3);
    ASSERT_EQ(Cycle(), (TCycle{2, 0}));

    // A formula edit restarts the lists without a start entry: the next
    // transfer is z0, so the same cycle now counts from the first computed member.
    Edit(TField::Edit7, u"z^2+c");
    EXPECT_FALSE(wb.Cycle());
    EXPECT_EQ(wb.ApproachedPeriod(), 0u);
    Steps(2);
    EXPECT_FALSE(wb.Cycle());
    Steps(1);
    EXPECT_EQ(Cycle(), (TCycle{2, 0}));

    // A typed start counts by its value: z0 = -1 is the member -1 that follows 0.
    wb.EditStartFields({{TField::Edit1, u"-1"}, {TField::Edit2, u"0"}});
    ASSERT_EQ(wb.View().ListBox1().size(), 1u);
    EXPECT_FALSE(wb.Cycle());
    Steps(2);
    EXPECT_EQ(Cycle(), (TCycle{2, 0}));

    wb.ResetAll();
    EXPECT_FALSE(wb.Cycle());
    Edit(TField::Edit3, u"-0,12");
    Edit(TField::Edit4, u"0,75");
    Steps(34);
    EXPECT_EQ(Cycle(), (TCycle{3, 31}));
    Edit(TField::Edit3, u"-0,1");
    EXPECT_FALSE(wb.Cycle());
    EXPECT_EQ(wb.ApproachedPeriod(), 0u);
}

// A transfer that leaves the z texts as they were keeps the suppression of the
// next restart pending, so an edit then changes what the lists go on with
// without restarting them. The members before no longer lead to the new ones.
TEST_F(CycleWatchTest, AnEditThatDidNotRestartTheListsStartsAnew)
{
    Edit(TField::Edit3, u"0");
    Edit(TField::Edit4, u"0");
    Steps(1);  // z1 = 0: the z texts stay, the suppression stays pending
    ASSERT_EQ(Cycle(), (TCycle{1, 0}));
    Edit(TField::Edit3, u"-1");
    ASSERT_EQ(wb.View().ListBox1().size(), 2u) << "the lists did not restart";
    Steps(2);  // z2 = -1, z3 = 0: a 2-cycle from z1, whatever z0 was
    EXPECT_EQ(Cycle(), (TCycle{2, 1}));

    wb.ResetAll();
    Edit(TField::Edit3, u"0");
    Edit(TField::Edit4, u"0");
    Steps(1);
    Edit(TField::Edit1, u"0,5");  // read by the next transfer, not listed
    ASSERT_EQ(wb.View().ListBox1().size(), 2u);
    // 0,25, 0,0625, ... reach 0 again by underflow: a fixed point from there,
    // not a cycle back to z0.
    Steps(15);
    ASSERT_TRUE(wb.Cycle());
    EXPECT_EQ(wb.Cycle()->Period, 1u);
    EXPECT_GT(wb.Cycle()->From, 2u);
}

}  // namespace
}  // namespace orbitula
