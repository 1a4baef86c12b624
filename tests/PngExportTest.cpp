// The picture window's export, without the window: cancelling stops at once
// and leaves no file; both planes are the two single exports side by side;
// the legend comes only when asked for.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <set>
#include <thread>

#include <unistd.h>

#include "cli/OutputFile.h"
#include "cli/PngExport.h"
#include "escape/Palettes.h"
#include "escape/PixelGrid.h"
#include "runtime/NumText.h"
#include "PngFile.h"

namespace orbitula {
namespace {

namespace fs = std::filesystem;

struct Folder {
    fs::path Path = fs::temp_directory_path() / ("orbitula-export-" + std::to_string(::getpid()));
    Folder() { fs::create_directories(Path); }
    ~Folder() { fs::remove_all(Path); }
    std::size_t Files() const { return static_cast<std::size_t>(std::distance(fs::directory_iterator(Path), {})); }
};

TPictureRequest Overview(int columns, int rows, int nmax)
{
    TPictureRequest request;
    request.Grid = MakePixelGrid(-0.7L, 0, 2.6L, columns, rows);
    request.Nmax = nmax;
    return request;
}

TEST(PngExport, CancelsAtOnceAndLeavesNoFile)
{
    Folder folder;
    // Minutes of work: 4000 x 4000 pixels with nmax 100000.
    const TEscapeIteration iteration(Overview(4000, 4000, 100000));
    TViewDescription view;
    cli::TExportProgress progress;
    bool written = true;
    std::thread worker([&] { written = cli::ExportPng(iteration, view, (folder.Path / "bild.png").string(), progress); });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const auto cancelled = std::chrono::steady_clock::now();
    progress.Cancel = true;
    worker.join();
    EXPECT_LT(std::chrono::steady_clock::now() - cancelled, std::chrono::seconds(2));
    EXPECT_FALSE(written);
    EXPECT_EQ(folder.Files(), 0u) << "neither the picture nor its temporary file";
}

// Both planes of a small view, each alone and side by side, with and without
// the legend: the joined picture is the two single ones pixel for pixel,
// legend rows included, and its text names both views.
TEST(PngExport, BothPlanesAreTheSinglePlanesSideBySide)
{
    Folder folder;
    constexpr int kColumns = 36, kRows = 22, kNmax = 60;
    TPictureRequest cRequest = Overview(kColumns, kRows, kNmax);
    TPictureRequest zRequest = cRequest;
    zRequest.Plane = TPlane::Z;
    zRequest.CRe = FormatReal(-0.4L);
    zRequest.CIm = FormatReal(0.6L);
    zRequest.Grid = MakePixelGrid(0, 0, 3.2L, kColumns, kRows);
    const TEscapeIteration z(zRequest), c(cRequest);
    TViewDescription zView, cView;
    zView.Plane = TPlane::Z;
    zView.CRe = zRequest.CRe;
    zView.CIm = zRequest.CIm;
    zView.Colours = {TPalette::Safe, true, 0x000000};
    cView.Colours = {TPalette::Classic, false, 0x102030};
    auto write = [&](std::vector<cli::TExportPlane> planes, const char* name) {
        cli::TExportProgress progress;
        const fs::path path = folder.Path / name;
        EXPECT_TRUE(cli::ExportPng(planes, path.string(), progress, 3));
        return test::ReadPng(path);
    };
    for (const bool legend : {false, true}) {
        SCOPED_TRACE(legend ? "with the legend" : "without");
        zView.Legend = cView.Legend = legend;
        const test::Png left = write({{&z, zView}}, "z.png");
        const test::Png right = write({{&c, cView}}, "c.png");
        const test::Png both = write({{&z, zView}, {&c, cView}}, "both.png");
        ASSERT_EQ(both.columns, 2 * kColumns);
        ASSERT_EQ(both.rows, left.rows);
        ASSERT_EQ(both.rows, right.rows);
        ASSERT_EQ(left.rows > kRows, legend);
        for (int y = 0; y < both.rows; ++y) {
            for (int x = 0; x < kColumns; ++x) {
                ASSERT_EQ(both.At(x, y), left.At(x, y)) << "z-plane pixel " << x << "," << y;
                ASSERT_EQ(both.At(kColumns + x, y), right.At(x, y)) << "c-plane pixel " << x << "," << y;
            }
        }
        EXPECT_EQ(both.text, "views: 2 side by side\n\n" + left.text + "\n" + right.text);
        EXPECT_EQ(left.text.find("legend: yes") != std::string::npos, legend);
    }
}

// The legend is a band under the picture: the picture's rows stay as they
// were, the band shows the palette's colours from step 1 to nmax between
// white margins, and its digits in black.
TEST(PngExport, TheLegendIsABandUnderThePicture)
{
    Folder folder;
    const TEscapeIteration iteration(Overview(700, 30, 500));
    TViewDescription view;
    view.Colours.Palette = TPalette::Grey;
    cli::TExportProgress progress;
    const fs::path plain = folder.Path / "ohne.png", keyed = folder.Path / "mit.png";
    ASSERT_TRUE(cli::ExportPng(iteration, view, plain.string(), progress));
    view.Legend = true;
    ASSERT_TRUE(cli::ExportPng(iteration, view, keyed.string(), progress));
    const test::Png without = test::ReadPng(plain), with = test::ReadPng(keyed);
    ASSERT_EQ(without.rows, 30);
    ASSERT_GT(with.rows, 30);
    ASSERT_EQ(with.columns, 700);
    EXPECT_TRUE(std::equal(without.rgb.begin(), without.rgb.end(), with.rgb.begin()));
    std::set<std::uint32_t> band;
    for (int y = 30; y < with.rows; ++y) {
        for (int x = 0; x < with.columns; ++x) band.insert(with.At(x, y));
    }
    for (const std::uint32_t expected : {EscapeRgb(TPalette::Grey, 1, 500), EscapeRgb(TPalette::Grey, 22, 500),
                                         EscapeRgb(TPalette::Grey, 500, 500), 0xFFFFFFu, 0x000000u}) {
        EXPECT_TRUE(band.count(expected)) << std::hex << expected;
    }
    EXPECT_EQ(with.At(0, with.rows - 1), 0xFFFFFFu);
}

TEST(PngExport, WritesTheWholePictureOrReports)
{
    Folder folder;
    const TEscapeIteration iteration(Overview(30, 20, 50));
    TViewDescription view;
    cli::TExportProgress progress;
    EXPECT_TRUE(cli::ExportPng(iteration, view, (folder.Path / "bild.png").string(), progress));
    EXPECT_EQ(progress.RowsDone, 20);
    EXPECT_GT(fs::file_size(folder.Path / "bild.png"), 100u);
    EXPECT_EQ(folder.Files(), 1u);
    EXPECT_THROW(cli::ExportPng(iteration, view, (folder.Path / "fehlt" / "bild.png").string(), progress),
                 cli::FileError);
    EXPECT_EQ(folder.Files(), 1u);
}

}  // namespace
}  // namespace orbitula
