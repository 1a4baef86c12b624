// Session files: a workbench saved at any point and opened into a fresh one
// goes on exactly as the original; bad files leave the workbench as it was;
// a session opened under the other separator shows every number with it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "Support.h"
#include "session/Session.h"
#include "workbench/Keypad.h"

namespace orbitula {
namespace {

using test::BitsOf;
using test::Bits;
using test::SeparatorScope;
using test::U8;
using testing::HasSubstr;

// Everything a host or the next command can see, as one text.
std::string Snapshot(const TWorkbench& wb)
{
    const TViewFields& v = wb.View();
    std::ostringstream s;
    // Each field is closed by '|', so an empty field still holds its place and two neighbouring
    // texts cannot run together into one that matches a different pair.
    for (const auto* f : {&v.Edit1, &v.Edit2, &v.Edit3, &v.Edit4, &v.Edit5, &v.Edit6, &v.Edit7}) s << U8(*f) << '|';
    s << v.Edit7Color << '|' << U8(v.Panel3) << '|' << v.Panel3Color << '|' << v.Panel3FontColor << '|'
      << v.WindowWidth << '|';
    // The reset suppression rides along with the visibility flags; a stream without boolalpha
    // prints each bool as 0 or 1 with no separator, giving a fixed run of fourteen digits.
    for (bool b : {v.ListBox1Visible, v.ListBox2Visible, v.Panel1Visible, v.Panel2Visible, v.Panel3Visible,
                   v.Shape1Visible, v.Shape3Visible, v.Shape4Visible, v.Shape7Visible, v.Image2Visible,
                   v.Image3Visible, v.Image4Visible, v.Image5Visible, wb.SuppressReset()}) {
        s << b;
    }
    // The last result goes through Bits, while the orbit start is compared as its shown text. The
    // first-list marker is written as its integer value.
    s << '|' << Bits(wb.LastResult().Re) << ',' << Bits(wb.LastResult().Im) << '|' << U8(wb.OrbitStart().Re) << ','
      << U8(wb.OrbitStart().Im) << '|' << static_cast<int>(v.Lists.First()) << '\n';
    // ListBox1 entries come first and then ListBox2 entries, each on its own line, so a member
    // moved between the lists changes the snapshot.
    for (const auto& e : v.ListBox1().ToVector()) s << U8(e) << '\n';
    for (const auto& e : v.ListBox2().ToVector()) s << U8(e) << '\n';
    // Each orbit point is written through BitsOf's sign-exponent and mantissa parts rather than as
    // printed text, so a restored orbit must carry the same stored components, not merely print
    // alike.
    for (std::size_t i = 0; i < wb.Orbit().size(); ++i) {
        const TPoint p = wb.Orbit()[i];
        s << BitsOf(p.Re).signExp << ':' << BitsOf(p.Re).mantissa << ',' << BitsOf(p.Im).signExp << ':'
          << BitsOf(p.Im).mantissa << ' ';
    }
    return s.str();
}

// Without pictures the text read back carries no picture state, as the pictures test checks.
std::string Saved(const TWorkbench& wb, const TPictureState* pictures = nullptr)
{
    std::ostringstream out;
    WriteSession(out, wb, pictures);
    return out.str();
}

// The notice handler is installed before Start, so any notice that Start itself sends is already
// collected.
struct TRun {
    TRun()
    {
        // The handler captures this, so a copied or moved TRun would keep reporting into the first
        // object's list; every run here is built where it is used.
        wb.OnNotice = [this](const std::u16string& text) { notices.push_back(text); };
        wb.Start();
    }
    TWorkbench wb{400};
    std::vector<std::u16string> notices;
};

// One random command, the same for every workbench that draws the same numbers.
void RandomCommand(TWorkbench& wb, std::mt19937& rng)
{
    // Besides plain values, the list holds texts that are empty, not numbers, cut short or carry
    // very large or very small exponents, so commands also take their failing paths.
    static const std::vector<std::u16string> numbers = {u"0",   u"1",      u"-0,5", u"0,25", u"1E400", u"1e3000",
                                                        u"abc", u"",       u"0,3",  u"2",    u"-2",    u"0,1",
                                                        u"-1",  u"1E-320", u"0,",   u"1,5e2"};
    static const std::vector<std::u16string> formulas = {u"z^2+c", u"z^3+c",  u"sin(z)+c", u"z^2+", u"ln(z)",
                                                         u"1/z",   u"z^2+0,25", u"exp(z)",  u"z*z*z*z*z+c", u""};
    // Draws uniformly from 0 to n-1; n must be at least 1, because n - 1 wraps around for a size_t
    // of zero.
    auto pick = [&rng](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };
    auto number = [&] {
        std::u16string t = numbers[pick(numbers.size())];
        for (auto& ch : t) {
            // Commas are rewritten to the current separator, so the same seed yields the same
            // texts under either separator.
            if (ch == u',') ch = DecimalSeparator();
        }
        return t;
    };
    constexpr TField starts[] = {TField::Edit1, TField::Edit2, TField::Edit3, TField::Edit4};
    // Twelve slots weight the commands: Compute takes 2 of 12, Transfer 3 of 12, and AutoGenerate
    // runs in 1 of 36 draws (1/12 × 1/3). Every inner pick consumes the generator even when its
    // command is skipped, so two benches fed equal generators stay in step.
    switch (pick(12)) {
    case 0:
    case 1: wb.Compute(); break;
    case 2:
    case 3:
    case 4: wb.Transfer(); break;
    case 5: if (pick(3) == 0) wb.AutoGenerate(); break;
    case 6: wb.EditField(starts[pick(4)], number()); break;
    case 7: {
        std::u16string f = formulas[pick(formulas.size())];
        for (auto& ch : f) {
            if (ch == u',') ch = DecimalSeparator();
        }
        wb.EditField(TField::Edit7, f);
        break;
    }
    case 8: {
        const std::size_t length = wb.View().Edit7.size();
        // The position is drawn from 0 to length + 1, one past the end of Edit7, so InsertToken
        // also gets positions beyond the text; the last argument is 0, 1 or 2.
        InsertToken(wb, KeypadKeys[pick(KeypadKeys.size())], pick(length + 2), pick(3));
        break;
    }
    // A full reset comes in one of four draws of this slot, a formula reset in the rest.
    case 9: if (pick(4) == 0) wb.ResetAll(); else wb.ResetFormula(); break;
    // Edit3 and Edit4 are changed in one call, while the next slot changes Edit1 alone.
    case 10: wb.EditStartFields({{TField::Edit3, number()}, {TField::Edit4, number()}}); break;
    case 11: wb.EditStartFields({{TField::Edit1, number()}}); break;
    }
}

// A thrown command becomes a notice instead of ending the test, so the compared notice lists also
// require both benches to throw alike.
void Step(TRun& run, std::mt19937& rng)
{
    try {
        RandomCommand(run.wb, rng);
    } catch (const std::exception& e) {
        run.notices.push_back(FromUtf8(e.what()));
    }
}

// A zoomed z-plane whose values need every bit, the c-plane at its overview.
TPictureState Zoomed()
{
    TPictureState p;
    p.Open = true;
    p.Nmax = 250;
    p.Palette = "safe";
    p.BlackWhite = true;
    p.Smooth = true;
    p.Sequence = true;
    p.WindowWidth = 812;
    p.WindowHeight = 530;
    p.Z.Overview = false;
    // Dividing by 3 and by 7 gives values with no short decimal form, so Pictures == pictures
    // after reading holds only if the file keeps every bit.
    p.Z.Center = {-0.7436438870371587L / 3, 0.1318259042053620L / 7};
    p.Z.Pixel = 1e-9L / 3;
    p.Z.Columns = 387;
    // The width stays consistent with pixel and columns: (1e-9 / 3) × 387 = 129e-9 = 1.29e-7.
    p.Z.Width = p.Z.Pixel * p.Z.Columns;
    return p;
}

// The parameter is the decimal separator held for the whole run.
class SessionRoundTrip : public testing::TestWithParam<char16_t> {};

TEST_P(SessionRoundTrip, OpenedAnywhereGoesOnAsTheOriginal)
{
    SeparatorScope scope(GetParam());
    // Sixty seeds each run 0 to 40 random commands before saving. The count comes from its own
    // generator, seeded with seed, while commands draw from one seeded with seed × 7919, so the
    // count is not taken from the command stream.
    for (unsigned seed = 1; seed <= 60; ++seed) {
        std::mt19937 pace(seed);
        const int before = std::uniform_int_distribution<int>(0, 40)(pace);
        TRun original;
        std::mt19937 rng(seed * 7919u);
        for (int i = 0; i < before; ++i) Step(original, rng);

        const TPictureState pictures = Zoomed();
        const std::string text = Saved(original.wb, &pictures);
        TSession session = ReadSession(text);
        EXPECT_TRUE(session.Pictures == pictures);
        TRun opened;
        opened.wb.Restore(std::move(session.State));
        // ASSERT stops at the first failing seed, and the message gives the seed and the command
        // count needed to replay it.
        ASSERT_EQ(Snapshot(opened.wb), Snapshot(original.wb)) << "seed " << seed << ", after " << before;
        // Saving the opened bench must reproduce the file byte for byte, so a save followed by an
        // open loses and adds nothing.
        ASSERT_EQ(Saved(opened.wb, &pictures), text) << "seed " << seed;

        // A copy of the generator's state, so both benches receive the same next thirty commands.
        std::mt19937 rngOpened = rng;
        // The original's notices from before the save are dropped, leaving both lists to hold only
        // what follows it.
        original.notices.clear();
        for (int i = 0; i < 30; ++i) {
            Step(original, rng);
            Step(opened, rngOpened);
            ASSERT_EQ(Snapshot(opened.wb), Snapshot(original.wb)) << "seed " << seed << ", command " << i;
            ASSERT_EQ(opened.notices, original.notices) << "seed " << seed << ", command " << i;
        }
    }
}

// Runs every round trip once under ',' and once under '.'.
INSTANTIATE_TEST_SUITE_P(Separators, SessionRoundTrip, testing::Values(u',', u'.'));

// Fixed formula and start values, five Compute–Transfer rounds and a final Compute. The texts
// contain ',', so every caller holds that separator first.
void Explore(TRun& run)
{
    run.wb.EditField(TField::Edit7, u"z^2+0,25+c");
    run.wb.EditField(TField::Edit3, u"-0,75");
    run.wb.EditField(TField::Edit4, u"0,1");
    for (int i = 0; i < 5; ++i) {
        run.wb.Compute();
        run.wb.Transfer();
    }
    run.wb.Compute();
}

TEST(SessionSeparator, OpenedUnderTheOtherSeparatorShowsItsNumbersWithIt)
{
    std::string comma;
    std::string before;
    TRun run;
    {
        SeparatorScope scope(u',');
        Explore(run);
        // One extra Transfer after Explore, so the saved state differs from a bench that has only
        // explored.
        run.wb.Transfer();
        comma = Saved(run.wb);
        before = Snapshot(run.wb);
    }
    // The file records the separator it was written under.
    EXPECT_THAT(comma, HasSubstr("\"separator\": \",\""));
    // A list member is stored as its entry text, its modulus text and two 16-digit hex words; only
    // the texts follow the separator.
    EXPECT_THAT(comma, HasSubstr("[\"z1 = -0,5 + i* 0,1\", \"|z1| = 0,509901951359278\", \"bfe0000000000000\", \"3fb999999999999a\"]"));

    // Reopened under '.', the texts are shown with '.', while the orbit must match the original's
    // stored values exactly.
    SeparatorScope point(u'.');
    TRun opened;
    opened.wb.Restore(std::move(ReadSession(comma).State));
    const TViewFields& v = opened.wb.View();
    EXPECT_EQ(v.Edit3, u"-0.75");
    EXPECT_EQ(v.Edit7, u"z^2+0.25+c");
    // Index 0 holds z0, so index 1 is the first computed member.
    EXPECT_EQ(v.ListBox1()[1], u"z1 = -0.5 + i* 0.1");
    for (std::size_t i = 0; i < run.wb.Orbit().size(); ++i) {
        EXPECT_EQ(BitsOf(opened.wb.Orbit()[i].Re), BitsOf(run.wb.Orbit()[i].Re));
        EXPECT_EQ(BitsOf(opened.wb.Orbit()[i].Im), BitsOf(run.wb.Orbit()[i].Im));
    }
    // The values are the same, so both go on alike; and back under the
    // separator it was made with, the file is the one it was.
    const std::string pointText = Saved(opened.wb);
    // Saved under '.', the new file records '.' instead of ','.
    EXPECT_THAT(pointText, HasSubstr("\"separator\": \".\""));
    SeparatorScope commaAgain(u',');
    TRun back;
    back.wb.Restore(std::move(ReadSession(pointText).State));
    // Reopened under ',', the text written must equal the first file and the snapshot the one
    // taken before, so switching separators twice changes nothing.
    EXPECT_EQ(Saved(back.wb), comma);
    EXPECT_EQ(Snapshot(back.wb), before);
}

// Replaces the first occurrence only. A missing pattern records a test failure and returns the
// text unchanged, so a case built from text the saved format no longer contains fails loudly
// instead of quietly testing a good file.
std::string Replace(std::string text, std::string_view what, std::string_view with)
{
    const auto at = text.find(what);
    if (at == std::string::npos) ADD_FAILURE() << "no " << what;
    else text.replace(at, what.size(), with);
    return text;
}

TEST(SessionBadFiles, NameTheFileAndTheReasonAndChangeNothing)
{
    SeparatorScope scope(u',');
    TRun source;
    Explore(source);
    const std::string good = Saved(source.wb);
    // Everything before the "members" key; the "members first" case cuts it further at "lists" and
    // appends a lists object holding only members, so members arrive before the keys that must
    // precede them.
    const std::string start = good.substr(0, good.find("\"members\""));
    struct Case {
        std::string Name;
        std::string Text;
        std::string Reason;
    };
    // Reasons are matched as substrings of the message. The cases run from empty, cut-off and
    // non-JSON input through a wrong format or newer version, fields of the wrong type, and
    // members whose entry or modulus disagrees with their hex words, to list metadata that does
    // not fit and nesting 100000 deep; even fourteen nested arrays inside pictures are refused.
    const std::vector<Case> cases = {
        {"empty", "", "leer"},
        {"cut off", good.substr(0, good.size() / 2), "abgeschnitten"},
        {"not JSON", "Orbitula\n", "kein g\u00FCltiges JSON (bei Byte 1)"},
        {"not UTF-8", Replace(good, "z^2+0,25+c", "z^2+\xFF"), "kein g\u00FCltiges JSON"},
        {"an array", "[1, 2]", "keine Orbitula-Sitzung"},
        {"another format", Replace(good, "orbitula-sitzung", "orbitula-bild"), "keine Orbitula-Sitzung"},
        {"newer", Replace(good, "\"version\": 1", "\"version\": 2"), "neueren Version"},
        {"no fields", Replace(good, "\"fields\"", "\"felder\""), "\u201ESitzung.fields\u201C fehlt"},
        {"a field no text", Replace(good, "\"Edit3\": \"-0,75\"", "\"Edit3\": 7"), "\u201Efields.Edit3\u201C ist kein Text"},
        {"a colour", Replace(good, "\"#ffffff\"", "\"weiss\""), "keine Farbe"},
        {"a flag", Replace(good, "\"ListBox1\": true", "\"ListBox1\": 1"), "weder true noch false"},
        {"a width", Replace(good, "\"WindowWidth\": 939", "\"WindowWidth\": -3"), "keine Fensterbreite"},
        {"a last result", Replace(good, "\"re\": \"", "\"re\": \"x"), "FLastResult.re\u201C ist keine Zahl"},
        {"a separator", Replace(good, "\"separator\": \",\"", "\"separator\": \"1\""), "kein einzelnes Trennzeichen"},
        {"a hex digit", Replace(good, "\"bfe0", "\"zfe0"), "Listenglied z1 ist besch\u00E4digt (keine Zahl)"},
        {"an infinity", Replace(good, "\"bfe0000000000000\"", "\"7ff0000000000000\""), "(keine Zahl)"},
        {"an entry", Replace(good, "z2 = ", "z2 = 1"), "z2 ist besch\u00E4digt (der Eintrag passt nicht"},
        {"a modulus", Replace(good, "|z3| = ", "|z3| = 9"), "z3 ist besch\u00E4digt (der Betrag passt nicht"},
        {"a short member", Replace(good, "[\"z0 = 0 + i* 0\"", "[\"z0 = 0 + i* 0\"], [\"x\""), "z0 ist besch\u00E4digt"},
        {"first unknown", Replace(good, "\"first\": \"start\"", "\"first\": \"zweiter\""), "lists.first"},
        {"runs beyond", Replace(good, "\"from\": 0", "\"from\": 99"), "lists.separators"},
        {"members first", start.substr(0, start.find("\"lists\"")) + "\"lists\": {\"members\": []}}",
         "m\u00FCssen vor \u201Elists.members\u201C stehen"},
        {"deep", std::string(100000, '['), "tiefer verschachtelt"},
        {"deep pictures", Replace(good, "\"lists\"", "\"pictures\": {\"a\":[[[[[[[[[[[[[[1]]]]]]]]]]]]]]}, \"lists\""),
         "tiefer verschachtelt"},
    };
    // Binary mode writes bytes such as \xFF unchanged. The stream is a temporary, so the file is
    // closed before LoadSessionFile opens it.
    const auto path = std::filesystem::temp_directory_path() / "orbitula-session-test.orbitula";
    for (const Case& c : cases) {
        {
            std::ofstream(path, std::ios::binary) << c.Text;
        }
        // The target holds explored state, so an unchanged snapshot shows that a refused file left
        // real content alone, not merely an empty bench.
        TRun target;
        Explore(target);
        target.wb.Transfer();
        const std::string before = Snapshot(target.wb);
        try {
            // Restore is reached only if loading succeeded; on a throw the bench is never touched,
            // which the comparison after the catch confirms.
            TSession session = LoadSessionFile(path.string());
            target.wb.Restore(std::move(session.State));
            ADD_FAILURE() << c.Name << ": opened";
        } catch (const TSessionError& e) {
            // The message names the file between „ and “ and then carries the reason.
            EXPECT_THAT(e.what(), HasSubstr("\u201E" + path.string() + "\u201C kann nicht ge\u00F6ffnet werden")) << c.Name;
            EXPECT_THAT(e.what(), HasSubstr(c.Reason)) << c.Name;
        }
        EXPECT_EQ(Snapshot(target.wb), before) << c.Name;
    }
    std::filesystem::remove(path);
}

// Long lists are checked on a second thread while the parser reads on: the
// fault reported is still the first one in the file.
TEST(SessionBadFiles, LongListsReportTheFirstFault)
{
    SeparatorScope scope(u',');
    TRun run;
    run.wb.EditField(TField::Edit3, u"-0,5");
    run.wb.EditField(TField::Edit4, u"0,3");
    // Ten AutoGenerate calls yield 10001 members, which is asserted so the positions used below
    // exist.
    for (int i = 0; i < 10; ++i) run.wb.AutoGenerate();
    ASSERT_EQ(run.wb.View().Lists.Size(), 10001u);
    const std::string good = Saved(run.wb);
    EXPECT_EQ(ReadSession(good).State.View.Lists.Size(), 10001u);
    // damaged inserts a '1' after "zN = " so the entry no longer matches its stored number; cut
    // ends the text just before member N; object puts an object in front of member N.
    const auto damaged = [](std::string text, int n) { return Replace(text, "\"z" + std::to_string(n) + " = ", "\"z" + std::to_string(n) + " = 1"); };
    const auto cut = [](const std::string& text, int n) { return text.substr(0, text.find("\"z" + std::to_string(n) + " = ")); };
    const auto object = [](std::string text, int n) { return Replace(text, "[\"z" + std::to_string(n) + " = ", "{\"z\": 1}, [\"z" + std::to_string(n) + " = "); };
    struct Case {
        std::string Text;
        std::string Reason;
    };
    // Faults are paired so the earlier one must win: damage at 100 beats damage at 9000, damage
    // before a cut is named instead of truncation, and the last case adds a stray closing brace
    // after the end, yet the damage at 4200 is still the one reported.
    const std::vector<Case> cases = {
        {damaged(good, 5000), "z5000 ist besch\u00E4digt (der Eintrag"},
        {damaged(good, 9000), "z9000 ist besch\u00E4digt (der Eintrag"},
        {damaged(damaged(good, 9000), 100), "z100 ist besch\u00E4digt"},
        {cut(good, 9500), "abgeschnitten"},
        {cut(damaged(good, 5000), 9500), "z5000 ist besch\u00E4digt"},
        {cut(damaged(good, 9000), 9500), "z9000 ist besch\u00E4digt"},
        {object(good, 6000), "z6000 ist besch\u00E4digt (keine Liste"},
        {object(damaged(good, 2000), 6000), "z2000 ist besch\u00E4digt (der Eintrag"},
        {Replace(damaged(good, 4200), "\n    ]\n  }\n}", "\n    ]\n  }\n}}"), "z4200 ist besch\u00E4digt"},
    };
    for (const Case& c : cases) {
        try {
            // The result is discarded: any read that does not throw counts as a failure.
            ReadSession(c.Text);
            ADD_FAILURE() << c.Reason << ": read";
        } catch (const TSessionError& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.Reason));
        }
    }
}

TEST(SessionPictures, AbsentPartsKeepDefaultsTextsChangedByHandWinAndBadValuesAreRefused)
{
    SeparatorScope scope(u',');
    TRun run;
    const TPictureState zoomed = Zoomed();
    const std::string good = Saved(run.wb, &zoomed);
    const std::string plain = Saved(run.wb);
    // Saved without pictures, the session reads back with no picture state.
    EXPECT_FALSE(ReadSession(plain).Pictures.has_value());
    // Inserts a pictures object just before "lists" in the plain file.
    const auto with = [&](std::string_view pictures) {
        return Replace(plain, "\"lists\"", "\"pictures\": " + std::string(pictures) + ", \"lists\"");
    };

    // Only nmax is given and the unknown key is passed over, so everything else takes its default:
    // both planes at their overview, closed, with the classic palette.
    const TPictureState defaults = *ReadSession(with(R"({"nmax": 50, "kommt-noch": [1]})")).Pictures;
    EXPECT_EQ(defaults.Nmax, 50);
    EXPECT_TRUE(defaults.Z.Overview && defaults.C.Overview && !defaults.Open && defaults.Palette == "classic");

    // A plane typed by hand with decimal text: giving a centre and width turns Overview off,
    // values are parsed as ParseReal parses them, and Pixel stays 0 since no exact part is given.
    const TPlaneState typed =
        ReadSession(with(R"({"c": {"center": ["-0,75", "0,1"], "width": "0,5"}})")).Pictures->C;
    EXPECT_FALSE(typed.Overview);
    EXPECT_EQ(BitsOf(typed.Center.Re), BitsOf(ParseReal(u"-0,75")));
    EXPECT_EQ(BitsOf(typed.Width), BitsOf(ParseReal(u"0,5")));
    EXPECT_EQ(typed.Pixel, 0);

    // Replacing the saved width text with "1E-6" stands for a hand edit: the new width wins and
    // Pixel falls back to 0, while the untouched centre keeps its exact bits.
    const std::string widthText = U8(FormatReal(zoomed.Z.Width));
    const TPlaneState edited = ReadSession(Replace(good, "\"" + widthText + "\"", "\"1E-6\"")).Pictures->Z;
    EXPECT_EQ(BitsOf(edited.Width), BitsOf(ParseReal(u"1E-6")));
    EXPECT_EQ(BitsOf(edited.Center.Re), BitsOf(zoomed.Z.Center.Re));
    EXPECT_EQ(edited.Pixel, 0);

    struct Case {
        std::string Text;
        std::string Reason;
    };
    // Each bad value is refused with a reason naming its path, from a zero nmax and an unknown
    // palette to a width that is not positive and a centre that is not a pair.
    const std::vector<Case> bad = {
        {Replace(good, "\"nmax\": 250", "\"nmax\": 0"), "\u201Epictures.nmax\u201C ist keine ganze Zahl"},
        {Replace(good, "\"safe\"", "\"regenbogen\""), "keine bekannte Palette"},
        {Replace(good, "\"open\": true", "\"open\": \"ja\""), "\u201Epictures.open\u201C ist weder"},
        {Replace(good, widthText, "-1"), "\u201Epictures.z.width\u201C ist nicht gr\u00F6\u00DFer als 0"},
        {Replace(good, widthText, "breit"), "\u201Epictures.z.width\u201C ist keine Zahl"},
        {Replace(good, "\"columns\": 387", "\"columns\": 0"), "pictures.z.exact.columns"},
        {Replace(good, "\"pixel\": \"", "\"pixel\": \"x"), "pictures.z.exact.pixel"},
        {with(R"({"z": {"center": ["1"], "width": "1"}})"), "\u201Epictures.z.center\u201C ist kein Paar"},
        {with(R"({"size": [800]})"), "pictures.size"},
        {with("[]"), "\u201Epictures\u201C ist kein Objekt"},
    };
    for (const Case& c : bad) {
        try {
            ReadSession(c.Text);
            ADD_FAILURE() << c.Reason << ": read";
        } catch (const TSessionError& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.Reason));
        }
    }
}

TEST(SessionFiles, SavedBesideAndRenamedAndTooLargeOnesRefused)
{
    SeparatorScope scope(u',');
    const auto dir = std::filesystem::temp_directory_path() / "orbitula-session-files";
    // The directory is emptied and created afresh, so the entry count below is exact.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "a.orbitula").string();
    TRun run;
    Explore(run);
    SaveSessionFile(path, run.wb);
    // The second save replaces the first; one entry left in the directory shows nothing written
    // beside the target remains.
    SaveSessionFile(path, run.wb);  // replaced, no leftovers
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);
    TRun opened;
    opened.wb.Restore(std::move(LoadSessionFile(path).State));
    EXPECT_EQ(Snapshot(opened.wb), Snapshot(run.wb));

    // Saving into a directory that does not exist throws TSessionError.
    EXPECT_THROW(SaveSessionFile((dir / "no" / "b.orbitula").string(), run.wb), TSessionError);
    // One byte past SessionSizeLimit is enough for the load to be refused by size alone.
    std::filesystem::resize_file(path, SessionSizeLimit + 1);
    try {
        LoadSessionFile(path);
        ADD_FAILURE();
    } catch (const TSessionError& e) {
        EXPECT_THAT(e.what(), HasSubstr("gr\u00F6\u00DFer als 256 MB"));
    }
    // A missing file and a path that is a directory are both refused.
    EXPECT_THROW(LoadSessionFile((dir / "none.orbitula").string()), TSessionError);
    EXPECT_THROW(LoadSessionFile(dir.string()), TSessionError);
    std::filesystem::remove_all(dir);
}

// The parser keeps every character of a token, blank space before it
// included: blank space, long texts and long words must not reach it whole.
TEST(SessionLargeFiles, BlankSpaceAndOverlongTokensAreToldWithoutKeepingThem)
{
    SeparatorScope scope(u',');
    TRun source;
    Explore(source);
    const std::string good = Saved(source.wb);
    // 20u << 20 is 20,971,520 spaces.
    const std::string spaces(20u << 20, ' ');
    std::string nulls = "null";
    // "null" plus 600000 ",null" gives 600001 tokens in 3,000,004 bytes.
    for (int i = 0; i < 600000; ++i) nulls += ",null";
    struct Case {
        std::string Name;
        std::string Text;
        std::string Reason;
    };
    // Byte positions in messages count from 1: in "{" + 1000 spaces + "x" the x is byte 1 + 1000 +
    // 1 = 1002.
    const std::vector<Case> cases = {
        {"spaces only", spaces, "enth\u00E4lt nur Leerzeichen und keine Sitzung"},
        {"blank lines only", std::string(1000, '\n') + "\t\r\n", "nur Leerzeichen"},
        {"a brace, then spaces", "{" + spaces, "abgeschnitten"},
        {"a fault after blank space", "{" + std::string(1000, ' ') + "x", "kein g\u00FCltiges JSON (bei Byte 1002)"},
        {"a fault after a blank run across blocks", Replace(good, "\"format\"", spaces + "\"format\":: "),
         "(bei Byte " + std::to_string(spaces.size() + 14) + ")"},
        {"a long text", Replace(good, "z^2+0,25+c", std::string(2u << 20, 'z')), "Text von mehr als 1 MB"},
        {"a long number", Replace(good, "\"WindowWidth\": 939", "\"WindowWidth\": " + std::string(5000, '9')),
         "Wort oder eine Zahl von mehr als 1024 Zeichen"},
        {"much outside the lists", Replace(good, "\"lists\"", "\"pictures\": {\"x\": [" + nulls + "]}, \"lists\""),
         "Au\u00DFerhalb der Listen steht in der Datei mehr"},
        {"a member of many parts", Replace(good, "],\n      [\"z1 = ", "],\n      [" + nulls + "],\n      [\"z1 = "),
         "z1 ist besch\u00E4digt (falsche L\u00E4nge)"},
        {"a long entry", Replace(good, "\"z2 = ", "\"z2 = " + std::string(300, ' ')), "z2 ist besch\u00E4digt (ein Text"},
    };
    const auto path = std::filesystem::temp_directory_path() / "orbitula-session-large.orbitula";
    for (const Case& c : cases) {
        {
            // The stream is a temporary, so the file is closed before it is loaded.
            std::ofstream(path, std::ios::binary) << c.Text;
        }
        try {
            LoadSessionFile(path.string());
            ADD_FAILURE() << c.Name << ": opened";
        } catch (const TSessionError& e) {
            EXPECT_THAT(e.what(), HasSubstr("\u201E" + path.string() + "\u201C kann nicht ge\u00F6ffnet werden")) << c.Name;
            EXPECT_THAT(e.what(), HasSubstr(c.Reason)) << c.Name;
        }
    }
    std::filesystem::remove(path);

    // Blank space between the tokens, however much, changes nothing.
    std::string spaced = Replace(good, "{", "{" + spaces);
    // Twenty million spaces are also put after the opening of members, where the list reading
    // runs, yet the restored bench must equal the source.
    spaced = Replace(spaced, "\"members\": [", "\"members\": [" + spaces);
    TRun opened;
    opened.wb.Restore(std::move(ReadSession(spaced).State));
    EXPECT_EQ(Snapshot(opened.wb), Snapshot(source.wb));
}

// A long read or write tells how far it has come and stops when told to: a
// file being written stays as it was, with nothing left beside it.
TEST(SessionProgress, ReadsAndWritesTellTheirWayAndStopWhenAsked)
{
    SeparatorScope scope(u',');
    const auto dir = std::filesystem::temp_directory_path() / "orbitula-session-progress";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "lang.orbitula").string();
    TRun run;
    run.wb.EditField(TField::Edit3, u"-0,5");
    run.wb.EditField(TField::Edit4, u"0,3");
    // Fifty AutoGenerate calls; the member count is read back rather than assumed.
    for (int i = 0; i < 50; ++i) run.wb.AutoGenerate();
    const std::size_t members = run.wb.View().Lists.Size();

    std::vector<std::uint64_t> written;
    // For writing, total is the number of members, and done must never fall or exceed it;
    // returning true lets the write go on.
    SaveSessionFile(path, run.wb, nullptr, [&](std::uint64_t done, std::uint64_t total) {
        EXPECT_EQ(total, members);
        written.push_back(done);
        return true;
    });
    ASSERT_GT(written.size(), 2u);
    EXPECT_TRUE(std::is_sorted(written.begin(), written.end()));
    EXPECT_LE(written.back(), members);

    const auto size = std::filesystem::file_size(path);
    std::vector<std::uint64_t> read;
    // For reading, total is the file size in bytes, and the last report equals it.
    TSession session = LoadSessionFile(path, [&](std::uint64_t done, std::uint64_t total) {
        EXPECT_EQ(total, size);
        read.push_back(done);
        return true;
    });
    EXPECT_EQ(session.State.View.Lists.Size(), members);
    ASSERT_GT(read.size(), 2u);
    EXPECT_TRUE(std::is_sorted(read.begin(), read.end()));
    EXPECT_EQ(read.back(), size);

    // Returns false once done reaches half the total, which stops the work with TSessionCancelled.
    const auto stopAtHalf = [](std::uint64_t done, std::uint64_t total) { return done < total / 2; };
    EXPECT_THROW(LoadSessionFile(path, stopAtHalf), TSessionCancelled);
    // Reading from text in memory takes the same callback and is cancelled the same way.
    EXPECT_THROW(ReadSession(Saved(run.wb), stopAtHalf), TSessionCancelled);

    // Cancelled over an older file: the older file stays.
    TRun small;
    Explore(small);
    // A small session is saved first; the cancelled save of the large one must leave these bytes
    // unchanged and no second entry in the directory.
    SaveSessionFile(path, small.wb);
    const std::string before = Saved(small.wb);
    EXPECT_THROW(SaveSessionFile(path, SessionOf(run.wb), stopAtHalf), TSessionCancelled);
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), before);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);

    // A copy writes what the workbench would.
    std::ostringstream copy;
    // SessionOf yields a session that WriteSession turns into the same text as writing the
    // workbench itself.
    WriteSession(copy, SessionOf(run.wb));
    EXPECT_EQ(copy.str(), Saved(run.wb));
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace orbitula
