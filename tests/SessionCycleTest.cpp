// The lists' cycle after a session is opened: the repeat, the approached
// period and where the search for the repeat started are the uninterrupted
// run's, from the file's record of the search, or worked out from the members
// where an older file has none.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>

#include "Support.h"
#include "session/Session.h"

namespace orbitula {
namespace {

using test::SeparatorScope;
using testing::HasSubstr;

std::string Saved(const TWorkbench& wb)
{
    std::ostringstream out;
    WriteSession(out, wb);
    return out.str();
}

// "Periode p ab z_k, nähert sich Periode q" as two numbers each.
std::string CycleOf(const TWorkbench& wb)
{
    const TCycle* cycle = wb.Cycle();
    return (cycle ? std::to_string(cycle->Period) + " ab " + std::to_string(cycle->From) : std::string("keine")) +
           ", n\u00E4hert sich " + std::to_string(wb.ApproachedPeriod());
}

struct TBench {
    TBench()
    {
        wb.OnNotice = [](const std::u16string&) {};
        wb.Start();
    }
    void Steps(int n)
    {
        for (int i = 0; i < n; ++i) {
            wb.Compute();
            wb.Transfer();
        }
    }
    void Opens(const std::string& text) { wb.Restore(ReadSession(text).State); }
    TWorkbench wb{400};
};

// Values with cycles of several periods, reached within a few dozen steps or
// not at all; real ones keep the next restart suppressed after each transfer
// (the imaginary text stays "0"), so the edits that follow them change the
// rule without restarting the lists. "z^2" does not read c: only the record
// of the search tells an edit of c there from none.
void RandomCommand(TWorkbench& wb, std::mt19937& rng)
{
    static const std::u16string_view cs[][2] = {{u"-0,12", u"0,75"}, {u"-1", u"0"},    {u"-0,1", u"0,1"},
                                                {u"0", u"0"},        {u"-1,75", u"0"}, {u"-0,5", u"0,3"},
                                                {u"-1,3", u"0"},     {u"0,3", u"0,5"}};
    static const std::u16string_view zs[] = {u"0", u"0,5", u"-1", u"1,5"};
    static const std::u16string_view formulas[] = {u"z^2+c", u"z^3+c", u"z^2", u"z^2-0,75+c"};
    auto pick = [&rng](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };
    switch (pick(8)) {
    case 0: {
        const auto& c = cs[pick(std::size(cs))];
        wb.EditStartFields({{TField::Edit3, std::u16string(c[0])}, {TField::Edit4, std::u16string(c[1])}});
        break;
    }
    case 1: wb.EditField(TField::Edit3, std::u16string(cs[pick(std::size(cs))][0])); break;
    case 2: wb.EditField(TField::Edit1, std::u16string(zs[pick(std::size(zs))])); break;
    case 3: wb.EditField(TField::Edit7, std::u16string(formulas[pick(std::size(formulas))])); break;
    default:
        for (std::size_t n = 1 + pick(40); n > 0; --n) {
            wb.Compute();
            wb.Transfer();
        }
    }
}

TEST(SessionCycles, OpenedListsAreWatchedAsTheUninterruptedRun)
{
    SeparatorScope comma(u',');
    bool searchRestartedWithinTheLists = false;
    for (unsigned seed = 1; seed <= 80; ++seed) {
        std::mt19937 rng(seed);
        TBench original;
        const unsigned before = 1 + seed % 13;
        for (unsigned i = 0; i < before; ++i) RandomCommand(original.wb, rng);
        TBench opened;
        opened.Opens(Saved(original.wb));
        std::mt19937 rngOpened = rng;
        for (int i = 0; i <= 8; ++i) {
            ASSERT_EQ(CycleOf(opened.wb), CycleOf(original.wb)) << "seed " << seed << ", command " << i;
            // The record of the search too, so the next edits are met alike.
            ASSERT_EQ(Saved(opened.wb), Saved(original.wb)) << "seed " << seed << ", command " << i;
            const auto chain = original.wb.CycleChain();
            searchRestartedWithinTheLists |= original.wb.Cycle() && chain && chain->From > 0;
            RandomCommand(original.wb, rng);
            RandomCommand(opened.wb, rngOpened);
        }
    }
    EXPECT_TRUE(searchRestartedWithinTheLists) << "the random runs missed the case that matters";
}

// What an older file (one without "CycleWatch") opens with: the search from
// the earliest member from which the fields' formula and c give each later
// one to the bit.
std::string WithoutTheRecord(const std::string& text)
{
    auto root = nlohmann::ordered_json::parse(text);
    root["workbench"].erase("CycleWatch");
    return root.dump(2);
}

TEST(SessionCycles, OlderFilesWorkTheSearchOutFromTheMembers)
{
    SeparatorScope comma(u',');
    struct Row {
        const char* name;
        std::function<void(TBench&)> run;
        std::string uninterrupted;  // the cycle right after opening, and five transfers later
        std::string opened;
        std::string later;
    };
    const Row rows[] = {
        {"automatic generation",
         [](TBench& b) {
             b.wb.EditField(TField::Edit3, u"-0,12");
             b.wb.EditField(TField::Edit4, u"0,75");
             b.wb.AutoGenerate();
         },
         "3 ab 31, n\u00E4hert sich 3", "3 ab 31, n\u00E4hert sich 3", "3 ab 31, n\u00E4hert sich 3"},
        // z1 = 0 keeps the restart suppressed; c = -1 then leads on from z1.
        {"a c edited between transfers",
         [](TBench& b) {
             b.wb.EditStartFields({{TField::Edit3, u"0"}, {TField::Edit4, u"0"}});
             b.Steps(1);
             b.wb.EditField(TField::Edit3, u"-1");
             b.Steps(2);
         },
         "2 ab 1, n\u00E4hert sich 2", "2 ab 1, n\u00E4hert sich 2", "2 ab 1, n\u00E4hert sich 2"},
        // Edited after the last transfer: the members do not follow from the
        // new c, so nothing is claimed until the transfers say it again.
        {"a c edited after the last transfer",
         [](TBench& b) {
             b.wb.EditStartFields({{TField::Edit3, u"0"}, {TField::Edit4, u"0"}});
             b.Steps(1);
             b.wb.EditField(TField::Edit3, u"-1");
         },
         "1 ab 0, n\u00E4hert sich 1", "keine, n\u00E4hert sich 0", "2 ab 1, n\u00E4hert sich 2"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TBench original;
        row.run(original);
        EXPECT_EQ(CycleOf(original.wb), row.uninterrupted);
        const std::string older = WithoutTheRecord(Saved(original.wb));
        TBench opened;
        opened.Opens(older);
        EXPECT_EQ(CycleOf(opened.wb), row.opened);
        // Read and written again without a workbench (a copy of the file), it
        // claims no record it never had: opened, it is worked out alike.
        std::ostringstream copy;
        WriteSession(copy, ReadSession(older));
        EXPECT_FALSE(nlohmann::json::parse(copy.str())["workbench"].contains("CycleWatch"));
        TBench fromCopy;
        fromCopy.Opens(copy.str());
        EXPECT_EQ(CycleOf(fromCopy.wb), row.opened);
        opened.Steps(5);
        EXPECT_EQ(CycleOf(opened.wb), row.later);
    }
}

TEST(SessionCycles, ARecordThatDoesNotFitTheListsIsRefused)
{
    SeparatorScope comma(u',');
    TBench source;
    source.wb.EditField(TField::Edit3, u"-1");
    source.wb.EditField(TField::Edit4, u"0");
    source.Steps(3);
    const std::string good = Saved(source.wb);
    ASSERT_THAT(good, HasSubstr("\"searchFrom\": 0"));
    TBench unwatched;  // no transfer yet: nothing is watched
    const std::string none = Saved(unwatched.wb);
    ASSERT_THAT(none, HasSubstr("\"CycleWatch\": null"));
    const auto replaced = [](std::string text, const std::string& what, const std::string& with) {
        return text.replace(text.find(what), what.size(), with);
    };
    struct Case {
        const char* name;
        std::string text;
        const char* reason;
    };
    const Case cases[] = {
        {"beyond the lists", replaced(good, "\"searchFrom\": 0", "\"searchFrom\": 4"), "passt nicht zu den Listen"},
        {"lists without a transfer",
         replaced(none, "\"CycleWatch\": null",
                  "\"CycleWatch\": {\"searchFrom\": 0, \"c\": {\"re\": \"0000000000000000\", \"im\": "
                  "\"0000000000000000\"}, \"separator\": \",\"}"),
         "passt nicht zu den Listen"},
        {"no member number", replaced(good, "\"searchFrom\": 0", "\"searchFrom\": -1"), "nennt kein Glied"},
        {"a c that is no number", replaced(good, "\"c\": {\n        \"re\": \"", "\"c\": {\n        \"re\": \"x"),
         "nennt kein c"},
        {"neither record nor null", replaced(good, "\"CycleWatch\": {", "\"CycleWatch\": [1], \"x\": {"),
         "weder ein Objekt noch null"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            ReadSession(c.text);
            ADD_FAILURE() << "opened";
        } catch (const TSessionError& e) {
            EXPECT_THAT(e.what(), HasSubstr("\u201Eworkbench.CycleWatch"));
            EXPECT_THAT(e.what(), HasSubstr(c.reason));
        }
    }
}

}  // namespace
}  // namespace orbitula
