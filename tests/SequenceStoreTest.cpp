// The lists are written from the store on demand: every entry must read as the
// lists read before the store existed (the expected texts below were taken from
// that program), and a click that types several fields restarts the lists once
// into the view that typing them one by one gives.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Support.h"
#include "runtime/Errors.h"
#include "runtime/NumText.h"
#include "workbench/Workbench.h"

namespace orbitula {
namespace {

using test::SeparatorScope;
using test::U8;
using testing::ElementsAreArray;

// "Edit1=text" types a field (Edit1..Edit4, Edit7); "compute", "transfer".
void RunSteps(TWorkbench& wb, const std::vector<std::u16string>& steps)
{
    for (const std::u16string& step : steps) {
        if (step == u"compute") {
            wb.Compute();
        } else if (step == u"transfer") {
            wb.Transfer();
        } else {
            // step[4] is the digit after "Edit", so "Edit3=0,2" gives the third TField and the
            // text "0,2" from index 6, past the "=". This relies on single-digit names and on
            // TField listing Edit1… in order.
            const auto field = static_cast<TField>(step[4] - u'1');
            wb.EditField(field, step.substr(6));
        }
    }
}

// UTF-8 copies let gmock compare against the narrow literals below and print readable mismatches.
std::vector<std::string> U8s(const TListTexts& texts)
{
    std::vector<std::string> out;
    for (const std::u16string& text : texts.ToVector()) out.push_back(U8(text));
    return out;
}

// One scenario: the separator in force, the steps run after Start, and the exact ListBox1 entries
// and ListBox2 moduli expected afterwards, in order.
struct TextCase {
    const char* name;
    char16_t separator;
    std::vector<std::u16string> steps;
    std::vector<std::string> entries;
    std::vector<std::string> moduli;
};

TEST(SequenceStore, EntriesReadAsTheListsAlwaysDid)
{
    const TextCase cases[] = {
        {"initial entries, a negative imaginary part", u',',
         {u"compute", u"transfer", u"compute", u"transfer", u"compute", u"transfer"},
         {"z0 = 0 + i*0", "z1 = 0,2 + i* 0,8", "z2 = -0,4 + i* 1,12", "z3 = -0,8944 + i* (-0,0960000000000001)"},
         {"|z0| = 0", "|z1| = 0,824621125123532", "|z2| = 1,18928549978548", "|z3| = 0,899537303284305"}},
        {"point separator, typed start", u'.',
         {u"Edit3=0.2", u"Edit4=0.8", u"compute", u"transfer", u"compute", u"transfer", u"compute", u"transfer"},
         {"z0 = 0 + i* 0", "z1 = 0.2 + i* 0.8", "z2 = -0.4 + i* 1.12", "z3 = -0.8944 + i* (-0.0960000000000001)"},
         {"|z0| = 0", "|z1| = 0.824621125123532", "|z2| = 1.18928549978548", "|z3| = 0.899537303284305"}},
        {"exponents and the large mark from 1E15 on", u',',
         {u"Edit1=31622776", u"compute", u"transfer", u"compute", u"transfer"},
         {"z0 = 31622776 + i* 0", "z1 = 999999961946176 + i* 0,8",
          "z2 = 9,99999923892353E29 + i* 1,59999993911388E15"},
         {"|z0| = 31622776", "|z1| = 999999961946176", "|z2| = 9,99999923892353E29 (sehr gro\xC3\x9F)"}},
        {"a start beyond the double range, a negative zero typed", u',', {u"Edit1=1E400", u"Edit2=-0"},
         {"z0 = 1E400 + i* 0"}, {"|z0| = 1E400"}},
        {"a start without a modulus", u',', {u"Edit1=1E3000"}, {"z0 = 1E3000 + i* 0"}, {}},
        {"negative zeros computed", u',', {u"Edit7=-z", u"Edit1=0", u"Edit2=0", u"compute", u"transfer"},
         {"z0 = 0 + i* 0", "z1 = 0 + i* 0"}, {"|z0| = 0", "|z1| = 0"}},
        {"a formula edit: the first transfer is z0", u',', {u"Edit7=z*z+c", u"compute", u"transfer", u"compute", u"transfer"},
         {"z0 = 0,2 + i* 0,8", "z1 = -0,4 + i* 1,12"}, {"|z0| = 0,824621125123532", "|z1| = 1,18928549978548"}},
        {"small values in exponent form", u',',
         {u"Edit1=0,0001", u"Edit2=-1E-5", u"Edit7=z*0,001", u"compute", u"transfer"},
         {"z0 = 1E-7 + i* (-1E-8)"}, {"|z0| = 1,00498756211209E-7"}},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own separator scope and a fresh workbench, so nothing carries over
        // between cases.
        SeparatorScope separator(c.separator);
        TWorkbench wb(400);
        // A no-op handler, so cases whose starts lie beyond the double range run through whatever
        // notices they raise.
        wb.OnNotice = [](const std::u16string&) {};
        wb.Start();
        RunSteps(wb, c.steps);
        EXPECT_THAT(U8s(wb.View().ListBox1()), ElementsAreArray(c.entries));
        EXPECT_THAT(U8s(wb.View().ListBox2()), ElementsAreArray(c.moduli));
        // The orbit holds one member per ListBox1 entry, even where ListBox2 is shorter. For
        // example, the 1E3000 start has one entry, no modulus and an orbit of size 1.
        EXPECT_EQ(wb.Orbit().size(), c.entries.size());
    }
}

TEST(SequenceStore, EntriesKeepTheSeparatorTheyWereListedWith)
{
    // 1/z from 0,5 gives 2, a text that reads the same under either separator.
    SeparatorScope comma(u',');
    TWorkbench wb(400);
    wb.Start();
    RunSteps(wb, {u"Edit7=1/z", u"Edit3=1", u"Edit4=0", u"Edit1=0,5", u"compute", u"transfer"});
    // The switch comes after two entries are listed. Only z2, written afterwards, uses the point;
    // z0 and z1 keep their commas.
    SetDecimalSeparator(u'.');
    RunSteps(wb, {u"compute", u"transfer"});
    EXPECT_THAT(U8s(wb.View().ListBox1()), ElementsAreArray({"z0 = 0,5 + i* 0", "z1 = 2 + i* 0", "z2 = 0.5 + i* 0"}));
    EXPECT_THAT(U8s(wb.View().ListBox2()), ElementsAreArray({"|z0| = 0,5", "|z1| = 2", "|z2| = 0.5"}));
}

// The state a click meets: fresh, after transfers (a suppression pending when
// the last transfer wrote an unchanged z text), after a formula edit.
struct ClickCase {
    // Steps run on both workbenches before the click.
    const char* name;
    std::vector<std::u16string> before;
    // The field edits the click makes, applied in this order.
    TFieldEdits click;
    // The SuppressReset state the history is expected to leave, checked before the click.
    bool suppressionPending = false;
};

TEST(SequenceStore, AClickTypesItsFieldsWithOneRestart)
{
    const ClickCase cases[] = {
        {"c-plane click, fresh", {}, {{TField::Edit3, u"-1"}, {TField::Edit4, u"0,25"}}},
        {"c-plane click after transfers: the start typed back first",
         {u"compute", u"transfer", u"compute", u"transfer"},
         {{TField::Edit1, u"0"}, {TField::Edit2, u"0"}, {TField::Edit3, u"-0,12"}, {TField::Edit4, u"0,75"}}},
        {"z-plane click after transfers", {u"compute", u"transfer"}, {{TField::Edit1, u"0,5"}, {TField::Edit2, u"-0,5"}}},
        // z = 0,5 stays 0,5 under "z": the transfer's write of Edit1 changes
        // nothing, so its suppression is still pending for the next edit.
        {"a suppression pending, two fields", {u"Edit7=z", u"Edit1=0,5", u"Edit2=0", u"compute", u"transfer"},
         {{TField::Edit1, u"1"}, {TField::Edit2, u"1"}}, true},
        {"a suppression pending, one field", {u"Edit7=z", u"Edit1=0,5", u"Edit2=0", u"compute", u"transfer"},
         {{TField::Edit3, u"1"}}, true},
        {"after a formula edit", {u"Edit7=z^3+c"}, {{TField::Edit3, u"0,3"}, {TField::Edit4, u"0,5"}}},
        {"a text that is no number", {}, {{TField::Edit3, u"x"}, {TField::Edit4, u"1"}}},
    };
    for (const ClickCase& c : cases) {
        SCOPED_TRACE(c.name);
        SeparatorScope comma(u',');
        // Both benches share the same history. "typed" then applies the click one EditField at a
        // time, while "clicked" applies it through EditStartFields, and everything visible must
        // match.
        TWorkbench typed(400), clicked(400);
        for (TWorkbench* wb : {&typed, &clicked}) {
            wb->OnNotice = [](const std::u16string&) {};
            wb->Start();
            RunSteps(*wb, c.before);
        }
        // ASSERT so that a history that fails to set up the intended suppression state stops the
        // case instead of testing something else.
        ASSERT_EQ(clicked.SuppressReset(), c.suppressionPending);
        const auto generation = clicked.View().Lists.Generation();
        for (const auto& [field, text] : c.click) typed.EditField(field, text);
        clicked.EditStartFields(c.click);

        const TViewFields& a = typed.View();
        const TViewFields& b = clicked.View();
        for (TField f : {TField::Edit1, TField::Edit2, TField::Edit3, TField::Edit4, TField::Edit5, TField::Edit6,
                         TField::Edit7}) {
            EXPECT_EQ(U8(typed.FieldText(f)), U8(clicked.FieldText(f)));
        }
        EXPECT_EQ(U8s(a.ListBox1()), U8s(b.ListBox1()));
        EXPECT_EQ(U8s(a.ListBox2()), U8s(b.ListBox2()));
        EXPECT_EQ(U8(typed.OrbitStart().Re), U8(clicked.OrbitStart().Re));
        EXPECT_EQ(U8(typed.OrbitStart().Im), U8(clicked.OrbitStart().Im));
        EXPECT_EQ(typed.SuppressReset(), clicked.SuppressReset());
        // At most one generation step, even for the four-field click.
        EXPECT_LE(b.Lists.Generation() - generation, 1u);

        // And both go on alike (a field that is no number stops both alike).
        for (TWorkbench* wb : {&typed, &clicked}) {
            // The "x" case throws ConversionError on compute. Catching it for both benches lets
            // the list comparison below still run.
            try {
                RunSteps(*wb, {u"compute", u"transfer"});
            } catch (const ConversionError&) {
            }
        }
        EXPECT_EQ(U8s(typed.View().ListBox1()), U8s(clicked.View().ListBox1()));
    }
}

TEST(SequenceStore, AClickTypesOnlyStartFields)
{
    TWorkbench wb(400);
    wb.Start();
    // Edit7 is no start field, so the call is rejected. The formula keeps its default, showing
    // that nothing of the click was applied.
    EXPECT_THROW(wb.EditStartFields({{TField::Edit7, u"z"}}), std::invalid_argument);
    EXPECT_EQ(U8(wb.View().Edit7), "z^2+c");
}

}  // namespace
}  // namespace orbitula
