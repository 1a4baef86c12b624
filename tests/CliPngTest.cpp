// orbitula-cli picture as files: PNG strips that join into the whole picture,
// the view in the PNG's text chunk, and targets that cannot be written.
#include <gtest/gtest.h>

#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <string>
#include <vector>

#include "CliRun.h"

namespace {

using namespace orbitula::test;

struct Png {
    int columns = 0;
    int rows = 0;
    std::vector<std::uint8_t> rgb;
    std::string key;
    std::string text;
    std::uint32_t At(int x, int y) const
    {
        const std::uint8_t* p = &rgb[3 * (static_cast<std::size_t>(y) * columns + x)];
        return std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2];
    }
};

// libpng's jumps land here, in a function without C++ objects.
bool ReadInto(FILE* file, png_structp png, png_infop info, Png& out)
{
    if (setjmp(png_jmpbuf(png))) return false;
    png_init_io(png, file);
    png_read_info(png, info);
    if (png_get_color_type(png, info) != PNG_COLOR_TYPE_RGB || png_get_bit_depth(png, info) != 8) return false;
    out.columns = static_cast<int>(png_get_image_width(png, info));
    out.rows = static_cast<int>(png_get_image_height(png, info));
    out.rgb.resize(3 * static_cast<std::size_t>(out.columns) * out.rows);
    for (int y = 0; y < out.rows; ++y) png_read_row(png, &out.rgb[3 * static_cast<std::size_t>(y) * out.columns], nullptr);
    png_read_end(png, info);
    png_textp texts = nullptr;
    int count = 0;
    png_get_text(png, info, &texts, &count);
    if (count == 1) {
        out.key = texts[0].key;
        out.text.assign(texts[0].text, texts[0].itxt_length ? texts[0].itxt_length : texts[0].text_length);
    }
    return true;
}

Png ReadPng(const fs::path& path)
{
    Png result;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return result;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (!ReadInto(file, png, info, result)) result = Png{};
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return result;
}

// The JSON picture with "." as separator: no commas inside the texts.
struct JsonPicture {
    std::vector<std::string> columns, rows;
    std::vector<std::vector<std::string>> steps;
};

std::vector<std::string> Split(const std::string& list)
{
    std::vector<std::string> items;
    std::size_t from = 0;
    while (from <= list.size()) {
        const std::size_t comma = std::min(list.find(',', from), list.size());
        items.push_back(list.substr(from, comma - from));
        from = comma + 1;
    }
    return items;
}

JsonPicture ParseJson(const std::string& json)
{
    auto between = [&json](const std::string& open, const std::string& close) {
        const std::size_t at = json.find(open) + open.size();
        return json.substr(at, json.find(close, at) - at);
    };
    JsonPicture p{Split(between("\"columns\":[", "]")), Split(between("\"rows\":[", "]")), {}};
    const std::string steps = between("\"steps\":[[", "]]}");
    std::size_t from = 0;
    while (from <= steps.size()) {
        const std::size_t end = std::min(steps.find("],[", from), steps.size());
        p.steps.push_back(Split(steps.substr(from, end - from)));
        from = end + 3;
    }
    return p;
}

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
    for (const Tile t : {Tile{0, 7, 0, 20}, Tile{0, 7, 20, 48}, Tile{7, 30, 0, 1}, Tile{7, 30, 1, 48}}) {
        const fs::path file = TempPath("strip.png");
        auto strip = With(colours);
        strip.insert(strip.end(), {"--rows", std::to_string(t.row0) + ":" + std::to_string(t.row1), "--columns",
                                   std::to_string(t.column0) + ":" + std::to_string(t.column1), "--threads", "3",
                                   "--output", file.string()});
        ASSERT_EQ(RunCli(strip).status, 0);
        const Png part = ReadPng(file);
        ASSERT_EQ(part.columns, t.column1 - t.column0);
        ASSERT_EQ(part.rows, t.row1 - t.row0);
        EXPECT_EQ(part.text, all.text) << "the view is the whole picture's";
        for (int y = 0; y < part.rows; ++y) {
            for (int x = 0; x < part.columns; ++x) {
                ASSERT_EQ(part.At(x, y), all.At(t.column0 + x, t.row0 + y)) << "pixel " << x << "," << y;
            }
        }
        fs::remove(file);
    }
    fs::remove(whole);

    // The JSON of a strip lists just its rows' and columns' texts and steps.
    const JsonPicture full = ParseJson(RunCli(kView).out);
    const JsonPicture strip = ParseJson(RunCli(With({"--rows", "12:15", "--columns", "40:48"})).out);
    ASSERT_EQ(full.rows.size(), 30u);
    EXPECT_EQ(strip.rows, std::vector<std::string>(full.rows.begin() + 12, full.rows.begin() + 15));
    EXPECT_EQ(strip.columns, std::vector<std::string>(full.columns.begin() + 40, full.columns.end()));
    ASSERT_EQ(strip.steps.size(), 3u);
    for (std::size_t y = 0; y < 3; ++y) {
        EXPECT_EQ(strip.steps[y], std::vector<std::string>(full.steps[12 + y].begin() + 40, full.steps[12 + y].end()));
    }
}

TEST(CliPng, TheViewTravelsInTheTextChunk)
{
    const fs::path file = TempPath("view.png");
    ASSERT_EQ(RunCli({"--separator", ",", "picture", "--plane", "z", "--formula", "z^3+c", "--c", "-0,5", "0,6",
                      "--size", "20x10", "--nmax", "50", "--format", "png", "--palette", "grey", "--inside",
                      "FfFfFf", "--output", file.string()})
                  .status,
              0);
    const Png png = ReadPng(file);
    EXPECT_EQ(png.key, "Orbitula view");
    EXPECT_EQ(png.text, "formula: z^3+c\nplane: z\nc: -0,5 0,6\ncenter: -0,7 0\nwidth: 2,6\nsize: 20x10\n"
                        "nmax: 50\npalette: grey\nsmooth: no\ninside: #FFFFFF\n");
    fs::remove(file);
}

TEST(CliPng, ATargetThatCannotBeWrittenIsReportedAndLeftAlone)
{
    const fs::path folder = TempPath("folder");
    fs::create_directory(folder);
    const fs::path missing = folder / "no-such-folder" / "bild.png";
    const CliRun run = RunCli({"picture", "--size", "8x8", "--format", "png", "--output", missing.string()});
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
    EXPECT_EQ(left, std::vector<fs::path>{existing}) << "no temporary file stays behind";
    fs::remove_all(folder);
}

}  // namespace
