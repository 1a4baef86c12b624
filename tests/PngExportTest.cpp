// The picture window's export, without the window: cancelling stops at once
// and leaves no file; a finished export is the picture orbitula-cli writes.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include <unistd.h>

#include "cli/OutputFile.h"
#include "cli/PngExport.h"
#include "escape/PixelGrid.h"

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
