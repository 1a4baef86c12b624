// orbitula-cli picture as files: PNG strips that join into the whole picture,
// the view in the PNG's text chunk, and targets that cannot be written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CliRun.h"
#include "PngFile.h"

namespace {

using namespace orbitula::test;

// The JSON picture with "." as separator: no commas inside the texts.
struct JsonPicture {
    // Both lists hold the texts as they stand between the brackets, quotes included, since Split
    // keeps them; the tests only compare two parsed outputs, so the quotes never need removing.
    // steps holds one list per picture row.
    std::vector<std::string> columns, rows;
    std::vector<std::vector<std::string>> steps;
};

// Cuts at every comma and keeps empty pieces: "a,b" gives "a" and "b", "" gives one empty item,
// and "a," gives "a" and an empty item.
std::vector<std::string> Split(const std::string& list)
{
    std::vector<std::string> items;
    std::size_t from = 0;
    while (from <= list.size()) {
        // find returns npos after the last comma; clamping it to the size makes the final piece
        // run to the end and pushes from past the size, which ends the loop.
        const std::size_t comma = std::min(list.find(',', from), list.size());
        items.push_back(list.substr(from, comma - from));
        from = comma + 1;
    }
    return items;
}

JsonPicture ParseJson(const std::string& json)
{
    // Returns the text after the first occurrence of open, up to the next close after it.
    auto between = [&json](const std::string& open, const std::string& close) {
        const std::size_t at = json.find(open) + open.size();
        return json.substr(at, json.find(close, at) - at);
    };
    JsonPicture p{Split(between("\"columns\":[", "]")), Split(between("\"rows\":[", "]")), {}};
    // Steps is the last key, so its outer brackets close with "]]}". What remains is the rows
    // joined by "],[", which is why from skips three characters below: "1,2],[3,4" gives the rows
    // "1,2" and "3,4".
    const std::string steps = between("\"steps\":[[", "]]}");
    std::size_t from = 0;
    while (from <= steps.size()) {
        const std::size_t end = std::min(steps.find("],[", from), steps.size());
        p.steps.push_back(Split(steps.substr(from, end - from)));
        from = end + 3;
    }
    return p;
}

// The point separator keeps commas out of the numbers, so ParseJson can split on them. Every test
// appends its own options to this 48 by 30 view.
const std::vector<std::string> kView = {"--separator", ".", "picture", "--center", "-0.75", "0.1", "--width", "0.6",
                                        "--size", "48x30", "--nmax", "300"};

std::vector<std::string> With(std::vector<std::string> more)
{
    std::vector<std::string> args = kView;
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

TEST(CliPng, StripsJoinIntoTheWholePicture)
{
    const fs::path whole = TempPath("whole.png");
    const std::vector<std::string> colours = {"--format", "png", "--palette", "safe", "--smooth"};
    auto args = With(colours);
    args.insert(args.end(), {"--output", whole.string()});
    ASSERT_EQ(RunCli(args).status, 0);
    const Png all = ReadPng(whole);
    ASSERT_EQ(all.columns, 48);
    ASSERT_EQ(all.rows, 30);

    struct Tile {
        int row0, row1, column0, column1;
    };
    // The four tiles cover all 48 columns and 30 rows without overlap. Rows 0 to 7 split at column
    // 20, and rows 7 to 30 split at column 1, so a one-column strip is tried too. The size checks
    // show that the ranges are half-open.
    for (const Tile t : {Tile{0, 7, 0, 20}, Tile{0, 7, 20, 48}, Tile{7, 30, 0, 1}, Tile{7, 30, 1, 48}}) {
        const fs::path file = TempPath("strip.png");
        auto strip = With(colours);
        // Three threads here, against the default for the whole picture, so the pixels must not
        // depend on the thread count.
        strip.insert(strip.end(), {"--rows", std::to_string(t.row0) + ":" + std::to_string(t.row1), "--columns",
                                   std::to_string(t.column0) + ":" + std::to_string(t.column1), "--threads", "3",
                                   "--output", file.string()});
        ASSERT_EQ(RunCli(strip).status, 0);
        const Png part = ReadPng(file);
        ASSERT_EQ(part.columns, t.column1 - t.column0);
        ASSERT_EQ(part.rows, t.row1 - t.row0);
        // The strip's text chunk names no rows or columns of its own.
        EXPECT_EQ(part.text, all.text) << "the view is the whole picture's";
        for (int y = 0; y < part.rows; ++y) {
            for (int x = 0; x < part.columns; ++x) {
                // x is the column and y the row; the tile's origin shifts them into the whole
                // picture.
                ASSERT_EQ(part.At(x, y), all.At(t.column0 + x, t.row0 + y)) << "pixel " << x << "," << y;
            }
        }
        fs::remove(file);
    }
    fs::remove(whole);

    // The JSON of a strip lists just its rows' and columns' texts and steps.
    const JsonPicture full = ParseJson(RunCli(kView).out);
    // Rows 12 to 15 and columns 40 to 48 give three rows of eight entries, ending at the last
    // column.
    const JsonPicture strip = ParseJson(RunCli(With({"--rows", "12:15", "--columns", "40:48"})).out);
    ASSERT_EQ(full.rows.size(), 30u);
    EXPECT_EQ(strip.rows, std::vector<std::string>(full.rows.begin() + 12, full.rows.begin() + 15));
    EXPECT_EQ(strip.columns, std::vector<std::string>(full.columns.begin() + 40, full.columns.end()));
    ASSERT_EQ(strip.steps.size(), 3u);
    for (std::size_t y = 0; y < 3; ++y) {
        // Row y of the strip is row 12 + y of the whole, cut from column 40 to the end.
        EXPECT_EQ(strip.steps[y], std::vector<std::string>(full.steps[12 + y].begin() + 40, full.steps[12 + y].end()));
    }
}

// --legend adds a band under the picture, and a strip carries its part of
// the band when it ends at the last row, so strips still join into the whole.
TEST(CliPng, TheLegendComesOnRequestAndWithTheLastStrip)
{
    const fs::path plain = TempPath("plain.png"), keyed = TempPath("keyed.png"), strip = TempPath("strip.png");
    ASSERT_EQ(RunCli(With({"--format", "png", "--output", plain.string()})).status, 0);
    ASSERT_EQ(RunCli(With({"--format", "png", "--legend", "--output", keyed.string()})).status, 0);
    const Png without = ReadPng(plain), with = ReadPng(keyed);
    ASSERT_EQ(without.rows, 30);
    // The band makes the keyed picture taller than 30 rows, and its text gains exactly one line at
    // the end.
    ASSERT_GT(with.rows, 30);
    EXPECT_EQ(with.text, without.text + "legend: yes\n");
    // --legend leaves the picture rows above the band unchanged.
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 48; ++x) ASSERT_EQ(with.At(x, y), without.At(x, y)) << x << "," << y;
    }

    struct Case {
        const char* rows;
        const char* columns;
        int top, left, height;
    };
    // The first case stops above the band and is 12 rows high. The second runs from row 12 to the
    // last row, so its height is the 18 picture rows plus the whole band, taken from columns 9 to
    // 40.
    for (const Case c : {Case{"0:12", "0:48", 0, 0, 12}, Case{"12:30", "9:40", 12, 9, with.rows - 12}}) {
        // --replace is given because the second case writes over the file that the first case
        // made.
        ASSERT_EQ(RunCli(With({"--format", "png", "--legend", "--rows", c.rows, "--columns", c.columns, "--output",
                               strip.string(), "--replace"}))
                      .status,
                  0);
        const Png part = ReadPng(strip);
        ASSERT_EQ(part.rows, c.height) << c.rows;
        for (int y = 0; y < part.rows; ++y) {
            for (int x = 0; x < part.columns; ++x) {
                ASSERT_EQ(part.At(x, y), with.At(c.left + x, c.top + y)) << c.rows << " pixel " << x << "," << y;
            }
        }
    }
    // --legend without --format png is a usage error.
    EXPECT_EQ(RunCli(With({"--legend"})).status, 2) << "no legend in the JSON";
    fs::remove(plain);
    fs::remove(keyed);
    fs::remove(strip);
}

TEST(CliPng, TheViewTravelsInTheTextChunk)
{
    const fs::path file = TempPath("view.png");
    // With the comma separator, every number in the text chunk is written with a comma; the inside
    // colour is given in mixed case.
    ASSERT_EQ(RunCli({"--separator", ",", "picture", "--plane", "z", "--formula", "z^3+c", "--c", "-0,5", "0,6",
                      "--size", "20x10", "--nmax", "50", "--format", "png", "--palette", "grey", "--inside",
                      "FfFfFf", "--output", file.string()})
                  .status,
              0);
    const Png png = ReadPng(file);
    EXPECT_EQ(png.key, "Orbitula view");
    // The center and width were not passed, yet the text holds them, and the inside colour comes
    // back upper case with a leading #.
    EXPECT_EQ(png.text, "formula: z^3+c\nplane: z\nc: -0,5 0,6\ncenter: -0,7 0\nwidth: 2,6\nsize: 20x10\n"
                        "nmax: 50\npalette: grey\nsmooth: no\ninside: #FFFFFF\n");
    fs::remove(file);
}

TEST(CliPng, ATargetThatCannotBeWrittenIsReportedAndLeftAlone)
{
    const fs::path folder = TempPath("folder");
    fs::create_directory(folder);
    // The parent folder does not exist, so the file cannot be created.
    const fs::path missing = folder / "no-such-folder" / "bild.png";
    const CliRun run = RunCli({"picture", "--size", "8x8", "--format", "png", "--output", missing.string()});
    // Exit 1 marks a failure while running, unlike the usage error of exit 2.
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "orbitula-cli: Die Datei \u201E" + missing.string() +
                           "\u201C l\u00E4sst sich nicht anlegen. Gibt es den Ordner, und darf dort geschrieben werden?\n");

    // An existing file stays as it was without --replace, and is replaced with it.
    const fs::path existing = folder / "bild.png";
    std::ofstream(existing) << "alt";
    const std::vector<std::string> args = {"picture", "--size", "8x8", "--format", "png", "--output", existing.string()};
    const CliRun refused = RunCli(args);
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("gibt es schon"), std::string::npos) << refused.err;
    EXPECT_EQ(ReadFile(existing), "alt");
    std::vector<std::string> replacing = args;
    replacing.push_back("--replace");
    EXPECT_EQ(RunCli(replacing).status, 0);
    EXPECT_EQ(ReadPng(existing).columns, 8);

    std::vector<fs::path> left;
    for (const auto& entry : fs::directory_iterator(folder)) left.push_back(entry.path());
    // Only the replaced file may remain in the folder, so writing must leave no second file
    // behind.
    EXPECT_EQ(left, std::vector<fs::path>{existing}) << "no temporary file stays behind";
    fs::remove_all(folder);
}

}  // namespace
