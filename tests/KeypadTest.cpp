// The keypad's token insertion into the formula field of a workbench.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>

#include "Support.h"
#include "workbench/Keypad.h"
#include "workbench/Workbench.h"

namespace orbitula {
namespace {

using test::U8;

// Looks a key up by name and throws logic_error for an unknown name, so a mistyped name in a test
// fails loudly instead of dereferencing null.
const TKeypadKey& Key(const char* name)
{
    const TKeypadKey* key = FindKeypadKey(name);
    if (!key) throw std::logic_error(std::string("no key ") + name);
    return *key;
}

// Walks the whole KeypadKeys table. A duplicate name makes insert report false, and FindKeypadKey
// must return the address of the table entry itself.
TEST(KeypadTable, NamesAreUniqueAndFunctionKeysOpenAParenthesis)
{
    std::set<std::string> names;
    for (const TKeypadKey& key : KeypadKeys) {
        SCOPED_TRACE(key.Name);
        EXPECT_TRUE(names.insert(key.Name).second);
        EXPECT_EQ(FindKeypadKey(key.Name), &key);
        // A function key inserts its name and "("; every other key its caption.
        const bool function = key.Caption.size() > 1;
        EXPECT_EQ(U8(KeyInserts(key)), function ? U8(KeyCaption(key)) + "(" : U8(KeyCaption(key)));
    }
    // Pins the table order at both ends.
    EXPECT_EQ(std::string(KeypadKeys.front().Name), "Butz");
    EXPECT_EQ(std::string(KeypadKeys.back().Name), "Bln");
    // Lookup is exact and case sensitive: lower-case "bsin" and the empty name both find nothing.
    EXPECT_EQ(FindKeypadKey("bsin"), nullptr);
    EXPECT_EQ(FindKeypadKey(""), nullptr);
    // cotan and cotanh are separate keys, and each inserts its own full name followed by "(".
    EXPECT_EQ(U8(Key("Bcotan").Inserts), "cotan(");
    EXPECT_EQ(U8(Key("Bcotanh").Inserts), "cotanh(");
}

TEST(KeypadTable, DecimalKeyFollowsTheSeparator)
{
    for (const char16_t separator : {u',', u'.'}) {
        test::SeparatorScope scope{separator};
        // Both separators are ASCII, so a one-byte std::string matches the UTF-8 form of the
        // caption.
        const std::string shown(1, static_cast<char>(separator));
        EXPECT_EQ(U8(KeyCaption(Key("BKomma"))), shown);
        EXPECT_EQ(U8(KeyInserts(Key("BKomma"))), shown);

        // What it types is read as a number: 1<sep>5 computes as 1.5.
        TWorkbench wb{400};
        // Any notice during this run fails the test, so a parse error on "1<sep>5" would show
        // here.
        wb.OnNotice = [](const std::u16string& text) { ADD_FAILURE() << U8(text); };
        wb.Start();
        wb.WriteField(TField::Edit7, u"1");
        // Start 1 and length 0 put the caret after "1" and replace nothing, so the separator is
        // appended.
        InsertToken(wb, Key("BKomma"), 1, 0);
        wb.EditField(TField::Edit7, wb.View().Edit7 + u"5");
        wb.Compute();
        // Edit5 shows the result written with the same separator. For example, with ',' the text
        // "1,5" computes to 1.5 and is shown again as "1,5".
        EXPECT_EQ(U8(wb.View().Edit5), "1" + shown + "5");
    }
}

// m_separator is declared before wb, so the comma separator is in place before the workbench is
// built. The constructor body then starts the workbench with notices silenced.
class KeypadTest : public testing::Test {
protected:
    KeypadTest()
    {
        wb.OnNotice = [](const std::u16string&) {};
        wb.Start();
    }
    test::SeparatorScope m_separator{u','};
    TWorkbench wb{400};
};

// One insertion case: the selection start and length in Edit7, the expected field text and the
// caret returned.
struct InsertRow {
    const char* name;
    const char* key;
    std::size_t start, length;
    const char* text;
    std::size_t caret;
};

// Every row starts from the reset formula "z^2+c". For example, start 4 and length 1 select "c",
// which "sqrt(" replaces, giving a caret of 4+5=9. A start beyond the text acts as its end: "+" is
// appended at 5 and the caret is 6. Start 2 with length 1000 replaces "2+c" with ")".
constexpr InsertRow kInsertRows[] = {
    {"ReplacesSelectedC", "Bsqrt", 4, 1, "z^2+sqrt(", 9},
    {"CaretAtFront", "Butz", 0, 0, "zz^2+c", 1},
    {"ReplacesEverything", "Bln", 0, 5, "ln(", 3},
    {"StartBeyondTheText", "Bplus", 99, 3, "z^2+c+", 6},
    {"LengthBeyondTheText", "Bklzu", 2, 1000, "z^)", 3},
    {"HugeSelection", "Bminus", static_cast<std::size_t>(-1), static_cast<std::size_t>(-1), "z^2+c-", 6},
};

TEST_F(KeypadTest, InsertsAtTheSelection)
{
    for (const InsertRow& row : kInsertRows) {
        SCOPED_TRACE(row.name);
        // Resetting before each row keeps the rows independent of one another.
        wb.ResetFormula();
        const std::size_t caret = InsertToken(wb, Key(row.key), row.start, row.length);
        EXPECT_EQ(U8(wb.View().Edit7), row.text);
        EXPECT_EQ(caret, row.caret);
    }
}

// Compute and Transfer come first so that the lists hold something. A token that changes the
// formula must then empty both lists and reset the colour.
TEST_F(KeypadTest, ChangedFormulaEmptiesTheListsAndTurnsWhite)
{
    wb.Compute();
    wb.Transfer();
    InsertToken(wb, Key("Bsqrt"), 4, 1);
    EXPECT_TRUE(wb.View().ListBox1().empty());
    EXPECT_TRUE(wb.View().ListBox2().empty());
    EXPECT_EQ(wb.View().Edit7Color, clWhite);
}

TEST_F(KeypadTest, UnchangedFormulaRunsNoReaction)
{
    wb.EditField(TField::Edit1, u"1e200");  // z^2 overflows: the formula turns red
    wb.Compute();
    ASSERT_EQ(wb.View().Edit7Color, clRed);
    // These snapshots prove afterwards that no list was rebuilt.
    const auto lists = wb.View().ListBox1().ToVector();
    const auto generation = wb.View().Lists.Generation();

    // Butz replaces the "z" at 0 with "z". The text stays the same and the caret is 1, so the red
    // colour, the lists and their generation must all stay unchanged.
    EXPECT_EQ(InsertToken(wb, Key("Butz"), 0, 1), 1u);
    EXPECT_EQ(U8(wb.View().Edit7), "z^2+c");
    EXPECT_EQ(wb.View().Edit7Color, clRed);
    EXPECT_EQ(wb.View().ListBox1().ToVector(), lists);
    EXPECT_EQ(wb.View().Lists.Generation(), generation);
}

}  // namespace
}  // namespace orbitula
