// orbitula-cli run as a program. The scripts in tests/cli hold the command
// sequences of the workbench with the exact lines they must print; the tests
// here cover the arguments, the exit codes and inputs no user types.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "CliRun.h"

namespace {

namespace fs = std::filesystem;
using namespace orbitula::test;

// ---- the scripts of tests/cli ----

std::vector<std::string> ScriptNames()
{
    // Lists the stems of the .script files in the cases folder. They are sorted because directory
    // order is unspecified, and the test names should stay the same from run to run.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(ORBITULA_CLI_CASES))
        if (entry.path().extension() == ".script") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

class CliScript : public testing::TestWithParam<std::string> {};

TEST_P(CliScript, PrintsTheExpectedLines)
{
    const fs::path dir = ORBITULA_CLI_CASES;
    // Each script has a .expected file of the same stem that holds its output.
    const fs::path script = dir / (GetParam() + ".script");
    // A first line "# separator: X" picks the separator; "," otherwise.
    std::string separator = ",";
    const std::string text = ReadFile(script);
    const std::string marker = "# separator: ";
    // Only the start of the text counts, so the marker works on the first line alone, and just one
    // character after it is taken.
    if (text.starts_with(marker)) separator = text.substr(marker.size(), 1);

    // The script is passed as a file argument, not on standard input.
    const CliRun run = RunCli({"--separator", separator, "script", script.string()});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    // Line by line, so a failure names the line that differs.
    std::istringstream got(run.out), want(ReadFile(dir / (GetParam() + ".expected")));
    std::string g, w;
    // Each expected line must have a counterpart in the output; after the loop the output must be
    // used up, so missing and extra lines both fail.
    for (int line = 1; std::getline(want, w); ++line) {
        SCOPED_TRACE("output line " + std::to_string(line));
        ASSERT_TRUE(std::getline(got, g)) << "missing: " << w;
        EXPECT_EQ(g, w);
    }
    EXPECT_FALSE(std::getline(got, g)) << "extra: " << g;
}

// "compute-then-transfer" runs as ComputeThenTransfer.
INSTANTIATE_TEST_SUITE_P(Scripts, CliScript, testing::ValuesIn(ScriptNames()), [](const auto& info) {
    // GoogleTest names may hold only letters, digits and underscores. So every other character is
    // dropped and the one after it is upper-cased, as is the first: "a_b2c" gives "AB2c".
    std::string name;
    bool upper = true;
    for (char ch : info.param) {
        const bool alnum = std::isalnum(static_cast<unsigned char>(ch)) != 0;
        if (alnum) name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(ch))) : ch;
        upper = !alnum;
    }
    return name;
});

// ---- eval ----

struct EvalRow {
    // out is the whole standard output without its final newline, which the test appends.
    const char* name;
    std::vector<std::string> args;
    std::string out;
    int status;
};

// In PointSeparator the decimal text drops the sign of -0 while the hex text keeps it. In
// FormulaByPlace the word --help after eval is read as the formula. A failure prints one JSON
// object with notice or error and exits 1. With --steps, each step lists its operands, result and
// guard, and the trace ends at the failing step. The last row shows that only quote, backslash and
// control characters, 0x7F included, are escaped, while UTF-8 and / pass through.
const EvalRow kEvalRows[] = {
    {"DefaultFormula", {"--separator", ",", "eval", "z^2+c", "--z", "1", "2"},
     R"j({"re":"-3","im":"4","re_hex":"-0x1.8p+1","im_hex":"0x1p+2"})j", 0},
    {"ValuesByPlace", {"--separator", ",", "eval", "z+c", "--c", "-0,5", " 1", "--z", "0,2", "0"},
     R"j({"re":"-0,3","im":"1","re_hex":"-0x1.3333333333333p-2","im_hex":"0x1p+0"})j", 0},
    {"PointSeparator", {"--separator", ".", "eval", "z", "--z", "0.1", "-0"},
     R"j({"re":"0.1","im":"0","re_hex":"0x1.999999999999ap-4","im_hex":"-0x0p+0"})j", 0},
    {"FormulaByPlace", {"eval", "--help"}, R"j({"notice":"Fehler (Funktion oder Zahlen zu groß)"})j", 1},
    {"EmptySlot", {"eval", "z+"}, R"j({"notice":"Fehler (Funktion oder Zahlen zu groß)"})j", 1},
    {"OverflowInFormula", {"eval", "z*z", "--z", "1e300", "0"},
     R"j({"notice":"Fehler (Funktion oder Zahlen zu groß)"})j", 1},
    // The inputs are read before the formula, z before c.
    {"InputBeforeFormula", {"--separator", ",", "eval", "z+", "--c", "y", "0", "--z", "x", "0"},
     R"j({"error":"'x' ist kein gültiger Gleitkommawert."})j", 1},
    {"BeyondDouble", {"eval", "z", "--c", "0", "1e400"}, R"j({"error":"Gleitkommaüberlauf."})j", 1},
    // --steps: the path first, then the same keys; a failed step is named with its German message.
    {"StepsThenResult", {"--separator", ",", "eval", "z^2+c", "--z", "0,5", "0,5", "--c", "0,2", "0,8", "--steps"},
     R"j({"steps":[{"n":1,"op":"^","operands":[{"from":"z","re":"0,5","im":"0,5","re_hex":"0x1p-1","im_hex":"0x1p-1"},)j"
     R"j({"from":"number","re":"2","im":"0","re_hex":"0x1p+1","im_hex":"0x0p+0"}],)j"
     R"j("result":{"re":"0","im":"0,5","re_hex":"0x0p+0","im_hex":"0x1p-1"},"guard":null},)j"
     R"j({"n":2,"op":"+","operands":[{"from":"#1","re":"0","im":"0,5","re_hex":"0x0p+0","im_hex":"0x1p-1"},)j"
     R"j({"from":"c","re":"0,2","im":"0,8","re_hex":"0x1.999999999999ap-3","im_hex":"0x1.999999999999ap-1"}],)j"
     R"j("result":{"re":"0,2","im":"1,3","re_hex":"0x1.999999999999ap-3","im_hex":"0x1.4cccccccccccdp+0"},"guard":null}],)j"
     R"j("re":"0,2","im":"1,3","re_hex":"0x1.999999999999ap-3","im_hex":"0x1.4cccccccccccdp+0"})j", 0},
    {"StepsGuardAnswered", {"eval", "1/z", "--steps"},
     R"j({"steps":[{"n":1,"op":"/","operands":[{"from":"number","re":"1","im":"0","re_hex":"0x1p+0","im_hex":"0x0p+0"},)j"
     R"j({"from":"z","re":"0","im":"0","re_hex":"0x0p+0","im_hex":"0x0p+0"}],)j"
     R"j("result":{"re":"100000000000","im":"100000000000","re_hex":"0x1.74876e8p+36","im_hex":"0x1.74876e8p+36"},)j"
     R"j("guard":"Schutz: die Division antwortet auf „Gleitkommadivision durch Null“ mit 1E11 + i* 1E11"}],)j"
     R"j("re":"100000000000","im":"100000000000","re_hex":"0x1.74876e8p+36","im_hex":"0x1.74876e8p+36"})j", 0},
    {"StepsEndAtTheFailure", {"eval", "z*z+c", "--z", "1e300", "0", "--steps"},
     R"j({"steps":[{"n":1,"op":"*","operands":[)j"
     R"j({"from":"z","re":"1E300","im":"0","re_hex":"0x1.7e43c8800759cp+996","im_hex":"0x0p+0"},)j"
     R"j({"from":"z","re":"1E300","im":"0","re_hex":"0x1.7e43c8800759cp+996","im_hex":"0x0p+0"}],)j"
     R"j("result":null,"guard":null,"failed":"Gleitkommaüberlauf"}],)j"
     R"j("notice":"Fehler (Funktion oder Zahlen zu groß)","failed_step":1,"message":"Gleitkommaüberlauf"})j", 1},
    {"StepsEmptySlot", {"eval", "z+", "--steps"},
     R"j({"steps":[],"notice":"Fehler (Funktion oder Zahlen zu groß)"})j", 1},
    {"StepsBadInput", {"eval", "z", "--steps", "--z", "x", "0"},
     R"j({"steps":[],"error":"'x' ist kein gültiger Gleitkommawert."})j", 1},
    {"EscapesOnlyQuoteBackslashControls", {"eval", "z", "--z", std::string("a\"b\\c\x01\x7f\t\xc3\xa4/", 11), "0"},
     "{\"error\":\"'a\\\"b\\\\c\\u0001\\u007F\\t\xc3\xa4/' ist kein g\xc3\xbcltiger Gleitkommawert.\"}", 1},
};

TEST(CliEval, PrintsOneJsonLine)
{
    // eval writes even its failures to standard output, so standard error stays empty for every
    // row.
    for (const EvalRow& row : kEvalRows) {
        SCOPED_TRACE(row.name);
        const CliRun run = RunCli(row.args);
        EXPECT_EQ(run.out, row.out + "\n");
        EXPECT_EQ(run.status, row.status);
        EXPECT_EQ(run.err, "");
    }
}

// Wrong usage: exit 2, nothing on standard output, a reason on standard error.
void ExpectUsageErrors(const std::vector<std::vector<std::string>>& wrong)
{
    for (const auto& args : wrong) {
        std::string joined;
        for (const auto& a : args) joined += " [" + a + "]";
        SCOPED_TRACE(joined);
        const CliRun run = RunCli(args);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err, "");
    }
}

TEST(CliUsage, WrongUsageExitsWithTwo)
{
    // Each of these counts as a usage error: missing, extra or unknown words, a two-character
    // separator, a --steps that is no number, overflows or comes with --auto, and an unreadable
    // script file.
    const std::vector<std::vector<std::string>> wrong = {
        {},
        {"frobnicate"},
        {"eval"},
        {"eval", "z", "--z", "1"},
        {"eval", "z", "--q"},
        {"--separator", "ab", "eval", "z"},
        {"--separator"},
        {"sequence", "--steps", "x"},
        {"sequence", "--steps", "1", "--auto"},
        {"sequence", "--steps", "99999999999999999999"},
        {"script", "/nonexistent/orbitula.script"},
        {"session"},
        {"session", "load", "x"},
        {"session", "show"},
        {"session", "show", "a", "b"},
        {"session", "save"},
        {"session", "save", "x", "--frob"},
    };
    ExpectUsageErrors(wrong);
}

TEST(CliUsage, HelpNamesEveryCommand)
{
    const CliRun run = RunCli({"--help"});
    EXPECT_EQ(run.status, 0);
    // Each word must appear somewhere in the help text; their order is not checked.
    for (const char* word :
         {"eval", "script", "sequence", "picture", "session", "save FILE", "open FILE", "--force", "--separator",
          "--steps", "--auto", "reset-all", "cycle (", "--version"})
        EXPECT_NE(run.out.find(word), std::string::npos) << word;
}

TEST(CliUsage, VersionIsTheProjectVersion)
{
    const CliRun run = RunCli({"--version"});
    EXPECT_EQ(run.status, 0);
    // ORBITULA_VERSION must be a string literal, because it is joined to the neighbouring
    // literals.
    EXPECT_EQ(run.out, "orbitula-cli " ORBITULA_VERSION "\n");
    EXPECT_EQ(run.err, "");
}

// ---- sessions ----

// What a script saved, a later script and "session show" open: show prints
// what it printed at saving, under the separator of the moment.
TEST(CliSession, SavedAndOpenedShowTheSameView)
{
    const fs::path file = TempPath("orbitula");
    // Lists, and a red formula field after a failed step.
    const std::string make = "edit Edit3 -0,75\nedit Edit7 z^10\nedit Edit1 1000,5\ncompute\ntransfer\ncompute\n"
                             "transfer\ncompute\nshow\n";
    // The script comes on standard input and ends with the save after show.
    const CliRun saved = RunCli({"--separator", ",", "script"}, make + "save " + file.string() + "\n");
    ASSERT_EQ(saved.status, 0);
    // shown starts at the JSON that show printed. The runs below must print exactly this text, so
    // reset-all and open add nothing, and nothing follows show here.
    const std::string shown = saved.out.substr(saved.out.find("{\"Edit1\""));
    ASSERT_NE(shown.find("\"Edit7Color\":\"#FF0000\""), std::string::npos);
    // 1000,5 to the tenth is about 1,005E30, and that to the tenth gives the 1,05E300 of z2. The
    // third compute would overflow, which turns the formula field red.
    ASSERT_NE(shown.find("z2 = 1,05125795994802E300 + i* 0"), std::string::npos);

    const CliRun opened = RunCli({"--separator", ",", "script"}, "reset-all\nopen " + file.string() + "\nshow\n");
    EXPECT_EQ(opened.out, shown);
    const CliRun show = RunCli({"--separator", ",", "session", "show", file.string()});
    EXPECT_EQ(show.status, 0);
    EXPECT_EQ(show.out, shown);

    // The same view, every number with the point.
    const CliRun point = RunCli({"--separator", ".", "session", "show", file.string()});
    // Only a comma with a digit on each side is a decimal comma, so the JSON's own commas stay:
    // "1,05E300" becomes "1.05E300", while "\",\"" is left alone.
    std::string expected = shown;
    for (std::size_t i = 0; i + 1 < expected.size(); ++i) {
        if (expected[i] == ',' && std::isdigit(static_cast<unsigned char>(expected[i + 1])) && i > 0 &&
            std::isdigit(static_cast<unsigned char>(expected[i - 1]))) {
            expected[i] = '.';
        }
    }
    EXPECT_EQ(point.out, expected);

    // session save: a script, then the file; an existing one only with --force.
    const fs::path script = TempPath("script");
    std::ofstream(script, std::ios::binary) << make;
    // The file saved above exists, so without --force the save is refused with exit 1 and a hint
    // on standard output.
    const CliRun refused = RunCli({"--separator", ",", "session", "save", file.string(), "--script", script.string()});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.out.find("--force"), std::string::npos);
    const CliRun forced =
        RunCli({"--separator", ",", "session", "save", file.string(), "--script", script.string(), "--force"});
    EXPECT_EQ(forced.status, 0);
    // session save prints what its script printed, so its output equals that of the first run.
    EXPECT_EQ(forced.out, saved.out);
    EXPECT_EQ(RunCli({"--separator", ",", "session", "show", file.string()}).out, shown);
    fs::remove(file);
    fs::remove(script);
}

// A picture from a session is the picture of its formula, start and c.
TEST(CliSession, PictureOfASession)
{
    const fs::path file = TempPath("orbitula");
    // Edit7 holds the formula, Edit1 the real part of the start, and Edit3 and Edit4 the parts of
    // c, as the spelled-out arguments below mirror.
    const CliRun saved = RunCli({"--separator", ",", "session", "save", file.string()},
                                "edit Edit7 z^3+c\nedit Edit1 0,1\nedit Edit3 -0,5\nedit Edit4 0,25\n");
    ASSERT_EQ(saved.status, 0);
    const std::vector<std::string> view = {"--size", "5x3", "--nmax", "30", "--center", "0", "0", "--width", "3"};
    for (const char* plane : {"c", "z"}) {
        SCOPED_TRACE(plane);
        std::vector<std::string> fromSession = {"--separator", ",", "picture", "--plane", plane, "--session", file.string()};
        std::vector<std::string> spelled = {"--separator", ",", "picture", "--plane", plane, "--formula", "z^3+c"};
        // The c plane needs the start z and the z plane needs c; the other value is the plane's
        // variable.
        if (plane == std::string("c")) spelled.insert(spelled.end(), {"--z", "0,1", "0"});
        else spelled.insert(spelled.end(), {"--c", "-0,5", "0,25"});
        fromSession.insert(fromSession.end(), view.begin(), view.end());
        spelled.insert(spelled.end(), view.begin(), view.end());
        const CliRun a = RunCli(fromSession);
        EXPECT_EQ(a.status, 0);
        EXPECT_EQ(a.out, RunCli(spelled).out);
    }
    // The picture window's view of the plane, where the session keeps one.
    {
        std::ifstream in(file, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Seven is the length of "lists" with its quotes. The key is replaced by a pictures part
        // followed by the key again, which gives the c plane its own center and width and the
        // window an nmax.
        text.replace(text.find("\"lists\""), 7,
                     "\"pictures\": {\"nmax\": 77, \"c\": {\"center\": [\"-0,75\", \"0,1\"], \"width\": \"0,02\"}}, \"lists\"");
        std::ofstream(file, std::ios::binary) << text;
    }
    // Without --plane, --center, --width or --nmax, the picture takes the session's stored c-plane
    // view and its nmax of 77.
    EXPECT_EQ(RunCli({"--separator", ",", "picture", "--size", "5x3", "--session", file.string()}).out,
              RunCli({"--separator", ",", "picture", "--size", "5x3", "--formula", "z^3+c", "--z", "0,1", "0",
                      "--center", "-0,75", "0,1", "--width", "0,02", "--nmax", "77"}).out);
    // A session that cannot be read is a failure while running: exit 1 and a JSON error on
    // standard output.
    const CliRun bad = RunCli({"picture", "--session", (file.string() + ".none")});
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.out.find("{\"error\":"), std::string::npos);
    fs::remove(file);
}

// The picture window's part of an opened session is written again by the
// next save, by "save" in a script and by "session save" alike; opening a
// session without one drops it.
TEST(CliSession, OpenThenSaveKeepsThePicturesPart)
{
    // TempPath's counter gives each of these its own file despite the shared suffix.
    const fs::path plain = TempPath("orbitula"), with = TempPath("orbitula"), again = TempPath("orbitula"),
                   byCommand = TempPath("orbitula"), dropped = TempPath("orbitula"), script = TempPath("script");
    ASSERT_EQ(RunCli({"--separator", ",", "session", "save", plain.string()}, "edit Edit3 -1\ncompute\ntransfer\n").status,
              0);
    {
        // with is plain with a pictures part, marked open, inserted before "lists".
        std::string text = ReadFile(plain);
        text.replace(text.find("\"lists\""), 7,
                     "\"pictures\": {\"open\": true, \"nmax\": 77, \"c\": {\"center\": [\"-0,75\", \"0,1\"], "
                     "\"width\": \"0,02\"}}, \"lists\"");
        std::ofstream(with, std::ios::binary) << text;
    }
    // Returns the text from the pictures key up to the lists key, or nothing when the file has no
    // pictures part; it relies on pictures coming before lists.
    const auto pictures = [](const fs::path& file) {
        const std::string text = ReadFile(file);
        const std::size_t at = text.find("\"pictures\"");
        return at == std::string::npos ? std::string() : text.substr(at, text.find("\"lists\"") - at);
    };

    // Opening with, editing a field and saving must carry the pictures part into again.
    EXPECT_EQ(RunCli({"--separator", ",", "script"}, "open " + with.string() + "\nedit Edit3 -0,5\nsave " +
                                                         again.string() + "\n").status,
              0);
    const std::string part = pictures(again);
    EXPECT_THAT(part, testing::HasSubstr("\"nmax\": 77"));
    EXPECT_THAT(part, testing::HasSubstr("\"-0,75\""));

    std::ofstream(script, std::ios::binary) << "open " << again.string() << "\ncompute\n";
    EXPECT_EQ(RunCli({"--separator", ",", "session", "save", byCommand.string(), "--script", script.string()}).status, 0);
    EXPECT_EQ(pictures(byCommand), part);

    // Opening plain, which has no pictures part, after again must drop the part kept from again;
    // the exit status is not checked here.
    RunCli({"--separator", ",", "script"},
           "open " + again.string() + "\nopen " + plain.string() + "\nsave " + dropped.string() + "\n");
    EXPECT_EQ(pictures(dropped), "");
    for (const fs::path& file : {plain, with, again, byCommand, dropped, script}) fs::remove(file);
}

TEST(CliSession, BadFilesPrintAnErrorAndTheScriptGoesOn)
{
    const fs::path file = TempPath("orbitula");
    // The declared format version is newer than the one the program reads.
    std::ofstream(file, std::ios::binary) << "{\"format\": \"orbitula-sitzung\", \"version\": 7}";
    const CliRun show = RunCli({"session", "show", file.string()});
    EXPECT_EQ(show.status, 1);
    EXPECT_EQ(show.out, "{\"error\":\"Die Sitzung \u201E" + file.string() +
                            "\u201C kann nicht ge\u00F6ffnet werden: Die Datei stammt aus einer neueren Version von "
                            "Orbitula (Format 7, gelesen wird bis 1).\"}\n");
    // Inside a script, the failed open and the failed save print errors, yet the script goes on
    // and exits 0; show then still finds Edit1 as it was set before the failed open.
    const CliRun script = RunCli({"--separator", ",", "script"},
                                 "edit Edit1 1\nopen " + file.string() + "\nsave /nonexistent/dir/x.orbitula\nshow\n");
    EXPECT_EQ(script.status, 0);
    EXPECT_NE(script.out.find("kann nicht ge\u00F6ffnet werden"), std::string::npos);
    EXPECT_NE(script.out.find("kann nicht gespeichert werden"), std::string::npos);
    EXPECT_NE(script.out.find("{\"Edit1\":\"1\""), std::string::npos);
    fs::remove(file);
}

// ---- script: malformed lines and junk ----

TEST(CliScriptInput, MalformedLineStopsWithItsNumber)
{
    struct Row {
        const char* name;
        std::string bad;
    };
    const Row rows[] = {
        {"UnknownCommand", "compute!"},
        {"UnknownField", "edit Edit5 1"},
        {"UnknownKey", "key Bsinus"},
        {"KeyWithOneNumber", "key Bsin 1"},
        {"KeyWithBadNumbers", "key Bsin 1 -2"},
        {"ArgumentToCommand", "show all"},
        {"CaseMatters", "Show"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const CliRun run = RunCli({"--separator", ",", "script"}, "# comment\n\ncompute\n" + row.bad + "\nshow\n");
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find("line 4"), std::string::npos) << run.err;
    }
}

TEST(CliScriptInput, EscapingErrorsAndCarriageReturns)
{
    // Standard input, CRLF line ends, blank lines of blanks; an error escapes
    // one command and the script goes on.
    const CliRun run = RunCli({"--separator", ",", "script"},
                              "edit Edit1 \"q\"\r\n   \r\ncompute\r\nedit Edit7 2\ncompute\nkey Bplus 1 0\ncompute\n");
    EXPECT_EQ(run.status, 0);
    // Edit1 keeps the quoted text, which is no number, so each of the three computes prints the
    // same error, with the quotes escaped in the JSON. Neither the edit of Edit7 nor key Bplus
    // resets Edit1 or prints a line.
    EXPECT_EQ(run.out,
              "{\"error\":\"'\\\"q\\\"' ist kein g\xc3\xbcltiger Gleitkommawert.\"}\n"
              "{\"error\":\"'\\\"q\\\"' ist kein g\xc3\xbcltiger Gleitkommawert.\"}\n"
              "{\"error\":\"'\\\"q\\\"' ist kein g\xc3\xbcltiger Gleitkommawert.\"}\n");
}

TEST(CliScriptInput, SurvivesJunk)
{
    std::string junk = "edit Edit7 z";
    junk += std::string("\0+\xff\xfe\x01c", 6);
    junk += "\ncompute\nedit Edit7 ";
    for (int i = 0; i < 20000; ++i) junk += "(z+";
    junk += "\ncompute\nedit Edit7 ";
    for (int i = 0; i < 50000; ++i) junk += "z+";
    junk += "c\ncompute\ntransfer\nauto\nedit Edit1 ";
    junk += std::string(200000, '9');
    junk += "\ncompute\n";
    for (int i = 0; i < 256; ++i)
        if (i != '\n') junk += static_cast<char>(i);
    junk += "\nshow\n";
    const CliRun run = RunCli({"--separator", ",", "script"}, junk);
    // Line 11 is no command: everything before it ran, nothing after it.
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("line 11"), std::string::npos) << run.err.substr(0, 200);
    EXPECT_NE(run.out.find("Gleitkomma"), std::string::npos);
    EXPECT_EQ(run.out.find("{\"Edit1\""), std::string::npos);
}

// ---- sequence ----

TEST(CliSequence, AutomaticFromZeroWithCOne)
{
    // Each member squares the previous one and adds c = 1, so 26 squared plus 1 gives 677. The
    // listing ends at z8, which the banner names as nmax=8.
    const CliRun run = RunCli({"--separator", ",", "sequence", "--z", "0", "0", "--c", "1", "0"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out,
              "z0 = 0 + i* 0                     |z0| = 0\n"
              "z1 = 1 + i* 0                     |z1| = 1\n"
              "z2 = 2 + i* 0                     |z2| = 2\n"
              "z3 = 5 + i* 0                     |z3| = 5\n"
              "z4 = 26 + i* 0                    |z4| = 26\n"
              "z5 = 677 + i* 0                   |z5| = 677\n"
              "z6 = 458330 + i* 0                |z6| = 458330\n"
              "z7 = 210066388901 + i* 0          |z7| = 210066388901\n"
              "z8 = 4,41278877459062E22 + i* 0   |z8| = 4,41278877459062E22 (sehr gro\xc3\x9f)\n"
              "Betrag > 2 (Mandelbrotmenge: F\xc3\xbcr nmax=8 wird der Punkt c wei\xc3\x9f eingef\xc3\xa4rbt)\n");
}

// The window's defaults compute under either separator (the default c is written with it).
TEST(CliSequence, StepsWithTheWindowsDefaults)
{
    struct Row {
        const char* separator;
        const char* steps;
        std::string out;
    };
    // With c = 0,2 + 0,8i, z2 = (0,2 + 0,8i)^2 + c = -0,6 + 0,32i + 0,2 + 0,8i = -0,4 + 1,12i, the
    // second line.
    const Row rows[] = {
        {",", "2",
         "z0 = 0 + i*0          |z0| = 0\n"
         "z1 = 0,2 + i* 0,8     |z1| = 0,824621125123532\n"
         "z2 = -0,4 + i* 1,12   |z2| = 1,18928549978548\n"
         "Betrag \xe2\x89\xa4 2 (Mandelbrotmenge: F\xc3\xbcr nmax=2 wird der Punkt c schwarz eingef\xc3\xa4rbt)\n"},
        {".", "1",
         "z0 = 0 + i*0        |z0| = 0\n"
         "z1 = 0.2 + i* 0.8   |z1| = 0.824621125123532\n"
         "Betrag \xe2\x89\xa4 2 (Mandelbrotmenge: F\xc3\xbcr nmax=1 wird der Punkt c schwarz eingef\xc3\xa4rbt)\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.separator);
        const CliRun run = RunCli({"--separator", row.separator, "sequence", "--steps", row.steps});
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, row.out);
    }
}

TEST(CliSequence, Formats)
{
    struct Row {
        const char* name;
        std::vector<std::string> args;
        std::string out;
    };
    // With the comma separator, csv splits fields by semicolons; with the point, by commas. A z
    // beyond the double range keeps its text in the JSON entry, but its modulus is null.
    const Row rows[] = {
        {"tsv", {"--separator", ",", "sequence", "--c", "0,2", "-0,8", "--steps", "2", "--format", "tsv"},
         "n\tRe(z)\tIm(z)\t|z|\n0\t0\t0\t0\n1\t0,2\t-0,8\t0,824621125123532\n2\t-0,4\t-1,12\t1,18928549978548\n"},
        {"csv comma", {"--separator", ",", "sequence", "--c", "0,2", "-0,8", "--steps", "2", "--format", "csv"},
         "n;Re(z);Im(z);|z|\n0;0;0;0\n1;0,2;-0,8;0,824621125123532\n2;-0,4;-1,12;1,18928549978548\n"},
        {"csv point", {"--separator", ".", "sequence", "--c", "0.2", "-0.8", "--steps", "2", "--format", "csv"},
         "n,Re(z),Im(z),|z|\n0,0,0,0\n1,0.2,-0.8,0.824621125123532\n2,-0.4,-1.12,1.18928549978548\n"},
        {"json", {"--separator", ",", "sequence", "--z", "1e3000", "0", "--steps", "0", "--format", "json"},
         R"j({"entries":[{"n":0,"re":"1E3000","im":"0","modulus":null,"entry":"z0 = 1E3000 + i* 0",)j"
         R"j("modulus_entry":null}],"banner":"Betrag )j" "\xe2\x89\xa4 2\",\"cycle\":null,\"approaches\":null}\n"},
        {"text is the default", {"--separator", ",", "sequence", "--steps", "1", "--format", "text"},
         "z0 = 0 + i*0        |z0| = 0\nz1 = 0,2 + i* 0,8   |z1| = 0,824621125123532\n"
         "Betrag \xe2\x89\xa4 2 (Mandelbrotmenge: F\xc3\xbcr nmax=1 wird der Punkt c schwarz eingef\xc3\xa4rbt)\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const CliRun run = RunCli(row.args);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.out, row.out);
    }
    const CliRun json = RunCli({"--separator", ",", "sequence", "--steps", "1", "--format", "json"});
    // Unlike the 1E3000 row, this banner carries the Mandelbrot clause.
    EXPECT_EQ(json.out,
              R"j({"entries":[{"n":0,"re":"0","im":"0","modulus":"0","entry":"z0 = 0 + i*0","modulus_entry":"|z0| = 0"},)j"
              R"j({"n":1,"re":"0,2","im":"0,8","modulus":"0,824621125123532","entry":"z1 = 0,2 + i* 0,8",)j"
              R"j("modulus_entry":"|z1| = 0,824621125123532"}],)j"
              "\"banner\":\"Betrag \xe2\x89\xa4 2 (Mandelbrotmenge: F\xc3\xbcr nmax=1 wird der Punkt c schwarz eingef\xc3\xa4rbt)\",\"cycle\":null,\"approaches\":null}\n");

    ExpectUsageErrors({{"sequence", "--format", "xlsx"}});
}

// The JSON ends with the lists' exact repeat and the cycle the members approach.
TEST(CliSequence, CyclesInJson)
{
    struct Row {
        const char* cRe;
        const char* cIm;
        std::string tail;
    };
    // c = -1 gives 0, -1, 0, -1, an exact 2-cycle from the very start, hence from 0.
    const Row rows[] = {
        {"-0,12", "0,75", R"j("cycle":{"period":3,"from":31},"approaches":{"period":3}})j"},
        // Neighbouring roundings of a fixed point repeat with period 2.
        {"-0,1", "0,1", R"j("cycle":{"period":2,"from":26},"approaches":{"period":1}})j"},
        {"-1", "0", R"j("cycle":{"period":2,"from":0},"approaches":{"period":2}})j"},
        // Parabolic: far too slow to agree to 10 digits by 1000 members.
        {"0,25", "0", R"j("cycle":null,"approaches":null})j"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.cRe);
        const CliRun run = RunCli({"--separator", ",", "sequence", "--c", row.cRe, row.cIm, "--format", "json"});
        EXPECT_EQ(run.status, 0);
        // The output must be longer than the tail, so the substr below starts inside it.
        ASSERT_GT(run.out.size(), row.tail.size() + 1);
        EXPECT_EQ(run.out.substr(run.out.size() - row.tail.size() - 1), row.tail + "\n");
    }
}

TEST(CliSequence, FailuresGoToStandardError)
{
    // The failing formula still prints the banner on standard output, without its Mandelbrot
    // clause, while the notice goes to standard error.
    const CliRun notice = RunCli({"--separator", ",", "sequence", "--formula", "z+", "--steps", "5"});
    EXPECT_EQ(notice.status, 1);
    EXPECT_EQ(notice.err, "Fehler (Funktion oder Zahlen zu gro\xc3\x9f)\n");
    EXPECT_EQ(notice.out, "Betrag \xe2\x89\xa4 2\n");

    // With the point separator, a number written with a comma is rejected with exit 1.
    const CliRun input = RunCli({"--separator", ".", "sequence", "--c", "0,2", "0.8"});
    EXPECT_EQ(input.status, 1);
    EXPECT_EQ(input.err, "'0,2' ist kein g\xc3\xbcltiger Gleitkommawert.\n");
}

// ---- picture ----

TEST(CliPicture, JsonOfASmallView)
{
    // c = 1 escapes at step 3, c = 0 and c = -1 stay inside; the failing
    // formula fails at its first step everywhere.
    const CliRun run = RunCli({"--separator", ",", "picture", "--center", "0", "0", "--width", "3", "--size", "3x1",
                               "--nmax", "20", "--threads", "2"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    // Three columns over width 3 around 0 are one unit wide each, so their centres are -1, 0 and
    // 1. null marks a point that stayed inside for all nmax steps.
    EXPECT_EQ(run.out, "{\"columns\":[\"-1\",\"0\",\"1\"],\"rows\":[\"0\"],\"nmax\":20,\"steps\":[[null,null,3]]}\n");

    // c = -1 is a 2-cycle, c = 0 a fixed point; an escaping pixel has no period.
    const CliRun periods = RunCli({"--separator", ",", "picture", "--center", "0", "0", "--width", "3", "--size",
                                   "3x1", "--nmax", "20", "--periods"});
    EXPECT_EQ(periods.status, 0);
    EXPECT_EQ(periods.out, "{\"columns\":[\"-1\",\"0\",\"1\"],\"rows\":[\"0\"],\"nmax\":20,"
                           "\"steps\":[[null,null,3]],\"periods\":[[2,1,null]]}\n");

    // Width 1 over two columns makes each column 0,5 wide, so the centres -1 and -0.5 put the
    // view's middle at -0.75. Rows run from the top down, and -1 is the step count of a point
    // where the formula failed.
    const CliRun failing = RunCli({"--separator", ".", "picture", "--formula", "z+", "--plane", "z", "--c", "0.5", "0",
                                   "--size", "2x2", "--width", "1"});
    EXPECT_EQ(failing.status, 0);
    EXPECT_EQ(failing.out, "{\"columns\":[\"-1\",\"-0.5\"],\"rows\":[\"0.2\",\"-0.2\"],\"nmax\":100,"
                           "\"steps\":[[-1,-1],[-1,-1]]}\n");
}

TEST(CliPicture, PgmOfTheDefaultOverview)
{
    // The default view is 400 by 400: a binary PGM header, then one byte per pixel, row by row.
    const CliRun run = RunCli({"picture", "--format", "pgm"});
    EXPECT_EQ(run.status, 0);
    const std::string header = "P5\n400 400\n255\n";
    ASSERT_EQ(run.out.size(), header.size() + 400 * 400);
    EXPECT_EQ(run.out.substr(0, header.size()), header);
    EXPECT_EQ(run.out[header.size()], '\xff') << "the corner -2 + 1,3i escapes at the first step";
    // Row 200, column 200 lies just below and right of the picture's middle.
    EXPECT_EQ(run.out[header.size() + 200 * 400 + 200], '\0') << "c near -0,7 is inside, black";
}

TEST(CliPicture, BadArgumentsExitWithTwo)
{
    // Each entry breaks one rule: an unknown plane, format or palette, and a size that is zero,
    // too wide, too large, overflowing or lacking an x. Also nmax 0, too many threads, palette or
    // smooth without PNG, --replace without --output, and an inside colour that is no hex. Also an
    // empty or out-of-range row range, a column range without a colon, and a width that is not
    // positive or too small for its center. Also bad or overflowing numbers, a start value for the
    // plane's own variable, a half center, a digit separator, and --periods with PGM.
    const std::vector<std::vector<std::string>> wrong = {
        {"picture", "--plane", "w"},
        {"picture", "--size", "0x5"},
        {"picture", "--size", "16385x1"},
        {"picture", "--size", "10000x10001"},
        {"picture", "--size", "99999999999999999999x1"},
        {"picture", "--size", "10"},
        {"picture", "--nmax", "0"},
        {"picture", "--threads", "1000"},
        {"picture", "--format", "gif"},
        {"picture", "--format", "png", "--palette", "rainbow"},
        {"picture", "--palette", "grey"},
        {"picture", "--smooth"},
        {"picture", "--format", "png", "--inside", "12345g"},
        {"picture", "--format", "png", "--replace"},
        {"picture", "--rows", "5:5"},
        {"picture", "--rows", "0:401"},
        {"picture", "--size", "10x10", "--columns", "3"},
        {"picture", "--width", "0"},
        {"picture", "--width", "-1"},
        {"picture", "--center", "1", "0", "--width", "1e-300"},
        {"picture", "--z", "abc", "0"},
        {"picture", "--plane", "z", "--c", "1e400", "0"},
        {"picture", "--plane", "z", "--z", "0", "0"},
        {"picture", "--c", "0", "0"},
        {"picture", "--center", "1"},
        {"--separator", "5", "picture", "--size", "2x2"},
        {"picture", "--periods", "--format", "pgm"},
    };
    ExpectUsageErrors(wrong);
}

}  // namespace
