// The workbench driven directly, for what a script cannot show: the parser's
// variables after an input error, the state at the moment of a notice, the
// limits of the automatic generation and comparisons at extended precision.
// The CLI scripts in tests/cli cover the ordinary command sequences.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Support.h"
#include "runtime/Errors.h"
#include "workbench/Workbench.h"

namespace orbitula {
namespace {

using test::SeparatorScope;
using test::U8;
using testing::ElementsAre;
using testing::IsEmpty;

class WorkbenchTest : public testing::Test {
protected:
    explicit WorkbenchTest(char16_t separator = u',') : m_separator(separator)
    {
        wb.OnNotice = [this](const std::u16string& text) {
            notices.push_back(text);
            atNotice.push_back(wb.View());
        };
        wb.Start();
    }

    void Edit(TField field, std::u16string_view text) { wb.EditField(field, std::u16string(text)); }

    SeparatorScope m_separator;
    TWorkbench wb{400};
    std::vector<std::u16string> notices;
    std::vector<TViewFields> atNotice;  // the view as the host sees it under the notice
};

const std::u16string kNotice = u"Fehler (Funktion oder Zahlen zu gro\u00DF)";

TEST_F(WorkbenchTest, TextFieldRule)
{
    wb.Compute();
    wb.Transfer();
    ASSERT_EQ(wb.View().ListBox1().size(), 2u);
    const auto generation = wb.View().Lists.Generation();

    // A write of the same text by the program runs no reaction...
    wb.WriteField(TField::Edit1, u"0,2");
    EXPECT_EQ(wb.View().ListBox1().size(), 2u);
    EXPECT_EQ(wb.View().Lists.Generation(), generation);

    // ...a user's edit that leaves the text as it was does.
    Edit(TField::Edit1, u"0,2");
    EXPECT_THAT(wb.View().ListBox1().ToVector(), ElementsAre(u"z0 = 0,2 + i* 0,8"));
    EXPECT_GT(wb.View().Lists.Generation(), generation);

    // The result fields have no reaction at all.
    wb.WriteField(TField::Edit5, u"7");
    EXPECT_THAT(wb.View().ListBox1().ToVector(), ElementsAre(u"z0 = 0,2 + i* 0,8"));
}

TEST_F(WorkbenchTest, ComputeFailureEmptiesResultsBeforeTheNotice)
{
    wb.Compute();
    Edit(TField::Edit7, u"z+");
    wb.Compute();
    ASSERT_THAT(notices, ElementsAre(kNotice));
    EXPECT_EQ(atNotice[0].Edit7Color, clRed);
    EXPECT_EQ(atNotice[0].Edit5, u"");
    EXPECT_EQ(atNotice[0].Edit6, u"");
}

TEST_F(WorkbenchTest, TransferFailureKeepsResultsAndLastValue)
{
    wb.Compute();
    Edit(TField::Edit7, u"z+");
    wb.Transfer();
    ASSERT_THAT(notices, ElementsAre(kNotice));
    EXPECT_EQ(atNotice[0].Edit7Color, clRed);
    EXPECT_EQ(atNotice[0].Edit5, u"0,2");
    EXPECT_EQ(atNotice[0].WindowWidth, 939);
    EXPECT_EQ(wb.LastResult().Re, 0.0);
    EXPECT_EQ(wb.View().Edit1, u"0");
}

TEST_F(WorkbenchTest, WorksWithoutNoticeOutput)
{
    wb.OnNotice = nullptr;
    Edit(TField::Edit7, u"z+");
    wb.Compute();
    EXPECT_EQ(wb.View().Edit7Color, clRed);
}

TEST_F(WorkbenchTest, OverflowInsideTheFormulaIsANotice)
{
    // CSqr does not guard itself: (1e200)^2 leaves the double range.
    Edit(TField::Edit1, u"1e200");
    wb.Compute();
    EXPECT_THAT(notices, ElementsAre(kNotice));
    EXPECT_EQ(wb.View().Edit7Color, clRed);

    // The reset makes the field white although the formula text stays the
    // same, and that unchanged text runs no reaction: the lists stay.
    wb.ResetFormula();
    EXPECT_EQ(wb.View().Edit7Color, clWhite);
    EXPECT_THAT(wb.View().ListBox1().ToVector(), ElementsAre(u"z0 = 1E200 + i* 0"));
}

TEST_F(WorkbenchTest, TransferInputErrorPassesAfterWidening)
{
    wb.Compute();
    Edit(TField::Edit4, u"x");
    const TViewFields before = wb.View();
    EXPECT_THROW(wb.Transfer(), ConversionError);
    const TViewFields& v = wb.View();
    EXPECT_EQ(v.WindowWidth, 939);
    EXPECT_TRUE(v.ListBox1Visible && v.Shape1Visible && v.Image5Visible);
    EXPECT_FALSE(v.Panel3Visible) << "the edit restarted the lists: no member to judge";
    EXPECT_EQ(v.Edit5, before.Edit5);
    EXPECT_EQ(v.Edit6, before.Edit6);
    EXPECT_EQ(v.ListBox1().ToVector(), before.ListBox1().ToVector());
    EXPECT_EQ(v.Edit1, before.Edit1);
    EXPECT_THAT(notices, IsEmpty());
}

// The banner judges the lists' last transferred member: whatever restarts the
// lists hides it until a transfer appends one again; an edit that leaves the
// lists as they are leaves it too.
TEST_F(WorkbenchTest, BannerOnlyWhileTheListsHoldATransferredMember)
{
    struct Row {
        const char* name;
        std::function<void(TWorkbench&)> edit;
        bool restarts;
    };
    const Row rows[] = {
        {"a click into the c-plane",
         [](TWorkbench& w) { w.EditStartFields({{TField::Edit3, u"1,5"}, {TField::Edit4, u"0"}}); }, true},
        {"a typed c", [](TWorkbench& w) { w.EditField(TField::Edit4, u"0"); }, true},
        {"a formula edit", [](TWorkbench& w) { w.EditField(TField::Edit7, u"z^3+c"); }, true},
        {"Reset of another formula",
         [](TWorkbench& w) {
             w.EditField(TField::Edit7, u"z^3+c");
             w.Compute();
             w.Transfer();
             w.ResetFormula();
         },
         true},
        {"a start that is no number", [](TWorkbench& w) { w.EditField(TField::Edit1, u"abc"); }, true},
        {"a compute", [](TWorkbench& w) { w.Compute(); }, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        wb.ResetAll();
        EXPECT_FALSE(wb.View().Panel3Visible);
        wb.Compute();
        wb.Transfer();
        ASSERT_TRUE(wb.View().Panel3Visible);
        row.edit(wb);
        EXPECT_EQ(wb.View().Panel3Visible, !row.restarts);
        if (!row.restarts) continue;
        // A transfer that fails appends nothing, so the banner stays away.
        wb.EditField(TField::Edit1, u"0");
        wb.Compute();
        wb.EditField(TField::Edit7, u"z+");
        wb.Transfer();
        EXPECT_TRUE(wb.View().ListBox1Visible);
        EXPECT_FALSE(wb.View().Panel3Visible);
        wb.EditField(TField::Edit7, u"z^2+c");
        wb.Compute();
        wb.Transfer();
        EXPECT_TRUE(wb.View().Panel3Visible);
    }

    // With the suppression of the next restart pending (z1 = 0 leaves the z
    // texts), a typed c changes the rule but keeps the lists and the verdict.
    wb.ResetAll();
    Edit(TField::Edit3, u"0");
    Edit(TField::Edit4, u"0");
    wb.Compute();
    wb.Transfer();
    ASSERT_TRUE(wb.SuppressReset());
    Edit(TField::Edit3, u"1,5");
    EXPECT_EQ(wb.View().ListBox1().size(), 2u);
    EXPECT_TRUE(wb.View().Panel3Visible);
}

TEST_F(WorkbenchTest, NumberBeyondDoubleIsOverflowOfTheInputStep)
{
    Edit(TField::Edit2, u"-1e400");
    EXPECT_THAT(wb.View().ListBox1().ToVector(), ElementsAre(u"z0 = 0 + i* (-1E400)"));
    EXPECT_THAT([this] { wb.Compute(); },
                testing::Throws<ArithmeticError>(testing::Property(&ArithmeticError::kind, Fault::Overflow)));
    EXPECT_THAT(notices, IsEmpty());
}

TEST_F(WorkbenchTest, StartEntriesWithoutModulusWhenItOverflows)
{
    // Squaring 1e3000 leaves even the extended range: the sequence entry stays
    // alone, without a message.
    Edit(TField::Edit1, u"1e3000");
    EXPECT_THAT(wb.View().ListBox1().ToVector(), ElementsAre(u"z0 = 1E3000 + i* 0"));
    EXPECT_THAT(wb.View().ListBox2().ToVector(), IsEmpty());
    EXPECT_THAT(notices, IsEmpty());
}

// The modulus is compared and written at extended precision; rows where
// rounding it to double first would change the entry or the banner.
struct ModulusRow {
    const char* name;
    std::u16string_view cRe, cIm;
    std::u16string_view entry;
    bool greaterThanTwo;
};

constexpr ModulusRow kModulusRows[] = {
    {"ExactlyTwo", u"2", u"0", u"|z1| = 2", false},
    {"JustAboveTwo", u"2", u"0,000000001", u"|z1| = 2", true},
    {"LargestDoubleBelow1e15", u"999999999999999,875", u"0", u"|z1| = 1E15", true},
    {"Exactly1e15", u"1000000000000000", u"0", u"|z1| = 1E15 (sehr gro\u00DF)", true},
    // sqrt(re^2 + im^2) = 1e15 - 0.025: the double nearest to it is 1e15.
    {"RoundsTo1e15AsDouble", u"999999999999999,875", u"14142136", u"|z1| = 1E15", true},
};

TEST_F(WorkbenchTest, ModulusAtExtendedPrecision)
{
    Edit(TField::Edit7, u"c");
    for (const ModulusRow& row : kModulusRows) {
        SCOPED_TRACE(row.name);
        Edit(TField::Edit1, u"0");
        Edit(TField::Edit2, u"0");
        Edit(TField::Edit3, row.cRe);
        Edit(TField::Edit4, row.cIm);
        wb.Compute();
        wb.Transfer();
        ASSERT_EQ(wb.View().ListBox2().size(), 2u);
        EXPECT_EQ(U8(wb.View().ListBox2()[1]), U8(row.entry));
        EXPECT_EQ(wb.View().Panel3.starts_with(u"Betrag > 2"), row.greaterThanTwo);
        EXPECT_EQ(wb.View().Panel3Color, row.greaterThanTwo ? clWhite : clBlack);
        EXPECT_EQ(wb.View().Panel3FontColor, row.greaterThanTwo ? clBlack : clWhite);
    }
}

// Passes of one AutoGenerate, counted by the entries it appends.
struct AutoRow {
    const char* name;
    std::u16string_view formula, cRe, cIm;
    std::size_t passes;
    std::size_t notices;
};

constexpr AutoRow kAutoRows[] = {
    // |c| = 1e21 + 500 at extended precision, exactly 1e21 as a double.
    {"StopsAboveE21AtExtended", u"c", u"1e21", u"1000000000000", 1, 0},
    // A modulus of exactly 1e21 does not stop; the sequence never grows.
    {"CapOnConstantE21", u"c", u"1e21", u"0", TWorkbench::MaxAutoPasses, 0},
    {"CapOnFixedPoint", u"z^2+c", u"0", u"0", TWorkbench::MaxAutoPasses, 0},
    // 2^2000 overflows in the third pass; the last good modulus is 2.
    {"StopsAfterFailedPass", u"z^2000+c", u"1", u"0", 2, 1},
    {"FailsAtOnce", u"z+", u"1", u"0", 0, 1},
};

TEST_F(WorkbenchTest, AutoGenerateEnds)
{
    for (const AutoRow& row : kAutoRows) {
        SCOPED_TRACE(row.name);
        notices.clear();
        Edit(TField::Edit7, row.formula);
        Edit(TField::Edit1, u"0");
        Edit(TField::Edit2, u"0");
        Edit(TField::Edit3, row.cRe);
        Edit(TField::Edit4, row.cIm);
        const std::size_t before = wb.View().ListBox1().size();
        wb.AutoGenerate();
        EXPECT_EQ(wb.View().ListBox1().size() - before, row.passes);
        EXPECT_EQ(wb.View().ListBox2().size() - before, row.passes);
        EXPECT_EQ(notices.size(), row.notices);
    }
}

TEST_F(WorkbenchTest, AutoGenerateLetsInputErrorsPass)
{
    Edit(TField::Edit4, u"?");
    EXPECT_THROW(wb.AutoGenerate(), ConversionError);
    EXPECT_THAT(notices, IsEmpty());
}

class PointSeparatorTest : public WorkbenchTest {
protected:
    PointSeparatorTest() : WorkbenchTest(u'.') {}
};

TEST_F(PointSeparatorTest, InputErrorLeavesEarlierFieldsInTheParser)
{
    Edit(TField::Edit3, u"0.2");
    Edit(TField::Edit4, u"0.8");
    wb.Compute();
    wb.Transfer();
    Edit(TField::Edit1, u"1.5");
    Edit(TField::Edit3, u"0,2");
    EXPECT_THROW(wb.Compute(), ConversionError);

    const TCQParser* parser = wb.CurrentParser();
    ASSERT_NE(parser, nullptr);
    EXPECT_EQ(parser->Z.Re, 1.5);
    EXPECT_EQ(parser->Z.Im, 0.8);
    // Compute hid the connectors before reading; the panels stay.
    EXPECT_FALSE(wb.View().Shape1Visible);
    EXPECT_TRUE(wb.View().ListBox1Visible);
    EXPECT_EQ(wb.View().WindowWidth, 939);
}

// The default c is written with the separator in force, so the program never
// rejects its own defaults; the fields keep their texts when it changes later.
TEST(Workbench, DefaultCFollowsTheSeparator)
{
    struct Row {
        char16_t separator;
        std::u16string_view re, im;
    };
    constexpr Row kRows[] = {{u',', u"0,2", u"0,8"}, {u'.', u"0.2", u"0.8"}, {u'\u066B', u"0\u066B2", u"0\u066B8"}};
    for (const Row& row : kRows) {
        SCOPED_TRACE(test::U8(row.re));
        SeparatorScope scope(row.separator);
        TWorkbench wb(394);
        wb.OnNotice = [](const std::u16string& text) { FAIL() << test::U8(text); };
        wb.Start();
        EXPECT_EQ(wb.View().Edit3, row.re);
        EXPECT_EQ(wb.View().Edit4, row.im);

        wb.Compute();
        EXPECT_EQ(wb.View().Edit5, row.re);
        EXPECT_EQ(wb.View().Edit6, row.im);

        wb.EditField(TField::Edit3, u"1");
        wb.Transfer();
        wb.ResetAll();
        EXPECT_EQ(wb.View().Edit3, row.re);
        EXPECT_EQ(wb.View().Edit4, row.im);
        EXPECT_THAT(wb.View().ListBox1().ToVector(), ElementsAre(u"z0 = 0 + i*0"));
    }
    SeparatorScope comma(u',');
    TWorkbench wb(394);
    SetDecimalSeparator(u'.');
    EXPECT_EQ(wb.View().Edit3, u"0,2") << "a later change of the separator rewrites nothing";
}

TEST(Workbench, CreatedWithTheHostsWidth)
{
    TWorkbench wb(394);
    EXPECT_EQ(wb.View().WindowWidth, 394);
    EXPECT_EQ(wb.CurrentParser(), nullptr);
    wb.Start();
    EXPECT_THAT(wb.View().ListBox1().ToVector(), ElementsAre(u"z0 = 0 + i*0"));
    EXPECT_THAT(wb.View().ListBox2().ToVector(), ElementsAre(u"|z0| = 0"));
    EXPECT_NE(wb.CurrentParser(), nullptr);
}

}  // namespace
}  // namespace orbitula
