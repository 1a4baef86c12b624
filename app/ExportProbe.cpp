// orbitula_export_probe: the time and peak memory of "Bild exportieren..."'s
// export without the window (the very code the dialog runs on its thread).
// Not installed. Usage:
//   orbitula_export_probe [COLUMNS ROWS NMAX] [both] [legend] [FILE]
// The c-plane's overview of z^2+c (centre -0,7 0, width 2,6), or with "both"
// the z-plane for c = 0,2 + 0,8i (centre 0 0, width 4,4) beside it; each plane
// COLUMNS x ROWS (default 8000 x 8000, nmax 1000); FILE defaults to a
// temporary file that is removed again.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

#include "app/PeakMemory.h"
#include "cli/OutputFile.h"
#include "cli/PngExport.h"
#include "escape/PixelGrid.h"
#include "runtime/NumText.h"

using namespace orbitula;

int main(int argc, char** argv)
{
    SetDecimalSeparator(u',');
    std::vector<std::string> words(argv + 1, argv + argc);
    int columns = 8000, rows = 8000, nmax = 1000;
    if (words.size() >= 3 && std::atoi(words[0].c_str()) > 0) {
        columns = std::atoi(words[0].c_str());
        rows = std::atoi(words[1].c_str());
        nmax = std::atoi(words[2].c_str());
        words.erase(words.begin(), words.begin() + 3);
    }
    bool both = false, legend = false;
    std::string path = "/tmp/orbitula-export-probe-" + std::to_string(::getpid()) + ".png";
    bool keep = false;
    for (const std::string& word : words) {
        if (word == "both") both = true;
        else if (word == "legend") legend = true;
        else {
            path = word;
            keep = true;
        }
    }

    struct TPlaneSetup {
        TPlane Plane;
        Ext CentreRe, Width;
    };
    std::vector<TPlaneSetup> setups;
    if (both) setups.push_back({TPlane::Z, 0, 4.4L});
    setups.push_back({TPlane::C, -0.7L, 2.6L});

    std::vector<std::unique_ptr<TEscapeIteration>> iterations;
    std::vector<cli::TExportPlane> planes;
    for (const TPlaneSetup& setup : setups) {
        TPictureRequest request;
        request.Plane = setup.Plane;
        request.CRe = u"0,2";
        request.CIm = u"0,8";
        request.Nmax = nmax;
        request.Grid = MakePixelGrid(setup.CentreRe, 0, setup.Width, columns, rows);
        iterations.push_back(std::make_unique<TEscapeIteration>(request));
        cli::TExportPlane& plane = planes.emplace_back();
        plane.Iteration = iterations.back().get();
        plane.View.Plane = setup.Plane;
        plane.View.CRe = request.CRe;
        plane.View.CIm = request.CIm;
        plane.View.CenterRe = FormatReal(setup.CentreRe);
        plane.View.CenterIm = u"0";
        plane.View.Width = FormatReal(setup.Width);
        plane.View.Columns = columns;
        plane.View.Rows = rows;
        plane.View.Nmax = nmax;
        plane.View.Legend = legend;
    }

    cli::TExportProgress progress;
    const auto began = std::chrono::steady_clock::now();
    try {
        cli::ExportPng(planes, path, progress);
    } catch (const cli::FileError& e) {
        std::fprintf(stderr, "%s\n", e.what.c_str());
        return 1;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const double cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                       static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    std::printf("export %s%dx%d nmax %d%s: %.1f s wall, %.1f s CPU, %s\n", both ? "both planes, each " : "", columns,
                rows, nmax, legend ? " with legend" : "", seconds, cpu, PeakMemory().c_str());
    if (!keep) std::remove(path.c_str());
    return 0;
}
