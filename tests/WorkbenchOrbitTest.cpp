// The numeric orbit beside the lists: one member per sequence entry, with the
// value the next step reads from the z fields, restarted whenever the lists are.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Support.h"
#include "runtime/NumText.h"
#include "workbench/Workbench.h"

namespace orbitula {
namespace {

using test::BitsOf;
using test::SeparatorScope;
using test::U8;

class WorkbenchOrbitTest : public testing::Test {
protected:
    WorkbenchOrbitTest()
    {
        wb.OnNotice = [](const std::u16string&) {};
        wb.Start();
    }

    void Edit(TField field, std::u16string_view text) { wb.EditField(field, std::u16string(text)); }
    void Step()
    {
        wb.Compute();
        wb.Transfer();
    }

    // Every command keeps one member per sequence entry.
    void ExpectMembers(std::vector<std::pair<Ext, Ext>> want, std::u16string startRe, std::u16string startIm)
    {
        ASSERT_EQ(wb.Orbit().size(), wb.View().ListBox1().size());
        ASSERT_EQ(wb.Orbit().size(), want.size());
        for (std::size_t i = 0; i < want.size(); ++i) {
            EXPECT_EQ(BitsOf(wb.Orbit()[i].Re), BitsOf(want[i].first)) << "member " << i;
            EXPECT_EQ(BitsOf(wb.Orbit()[i].Im), BitsOf(want[i].second)) << "member " << i;
        }
        EXPECT_EQ(U8(wb.OrbitStart().Re), U8(startRe));
        EXPECT_EQ(U8(wb.OrbitStart().Im), U8(startIm));
    }

    SeparatorScope m_comma{u','};
    TWorkbench wb{400};
};

Ext P(std::u16string_view text) { return ParseReal(text); }

TEST_F(WorkbenchOrbitTest, TransfersAppendTheValueReadBackFromTheZFields)
{
    ExpectMembers({{0, 0}}, u"0", u"0");
    Step();
    Step();
    ExpectMembers({{0, 0}, {P(u"0,2"), P(u"0,8")}, {P(u"-0,4"), P(u"1,12")}}, u"0", u"0");

    // The member is the 15-digit text's value, not the exact result.
    Edit(TField::Edit7, u"z/3+c");
    ExpectMembers({}, u"-0,4", u"1,12");
    Edit(TField::Edit3, u"0");
    Edit(TField::Edit4, u"0");
    Edit(TField::Edit1, u"1");
    Edit(TField::Edit2, u"-0,50");
    ExpectMembers({{1, -0.5L}}, u"1", u"-0,50");
    Step();
    EXPECT_EQ(U8(wb.View().Edit1), "0,333333333333333");
    ExpectMembers({{1, -0.5L}, {P(u"0,333333333333333"), P(u"-0,166666666666667")}}, u"1", u"-0,50");
    EXPECT_NE(BitsOf(wb.Orbit()[1].Re), BitsOf(static_cast<Ext>(wb.LastResult().Re)));
}

TEST_F(WorkbenchOrbitTest, RestartsExactlyWhenTheListsDo)
{
    Step();
    // A transfer whose write of Edit2 changes nothing leaves the flag set: the
    // next edit only clears it, and the lists and the orbit stay.
    Edit(TField::Edit7, u"0,5");
    Step();
    Step();
    ASSERT_TRUE(wb.SuppressReset());
    const auto before = wb.Orbit().size();
    Edit(TField::Edit3, u"0,25");
    EXPECT_EQ(wb.Orbit().size(), before);
    EXPECT_EQ(wb.Orbit().size(), wb.View().ListBox1().size());

    // A failed transfer appends nothing.
    Edit(TField::Edit7, u"z+");
    wb.WriteField(TField::Edit5, u"1");
    wb.WriteField(TField::Edit6, u"1");
    wb.Transfer();
    ExpectMembers({}, u"0,5", u"0");

    // A start that is no number yet leaves the lists and the orbit empty; one
    // beyond the double range is kept as the extended value.
    Edit(TField::Edit1, u"abc");
    ExpectMembers({}, u"abc", u"0");
    Edit(TField::Edit1, u"1E400");
    ExpectMembers({{P(u"1E400"), 0}}, u"1E400", u"0");
    // Even where the modulus overflows and only the sequence entry is listed.
    Edit(TField::Edit1, u"1E3000");
    EXPECT_TRUE(wb.View().ListBox2().empty());
    ExpectMembers({{P(u"1E3000"), 0}}, u"1E3000", u"0");

    wb.ResetAll();
    ExpectMembers({{0, 0}}, u"0", u"0");
    Step();
    wb.ResetFormula();  // the formula is the default already: nothing restarts
    EXPECT_EQ(wb.Orbit().size(), 2u);
    Edit(TField::Edit7, u"z^3+c");
    wb.ResetFormula();
    ExpectMembers({}, u"0,2", u"0,8");
}

}  // namespace
}  // namespace orbitula
