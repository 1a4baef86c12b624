/*
 * Renders one or more escape-time planes band by band and streams them side by side into a single
 * PNG, with an optional legend strip under each plane. ExportPng first checks that all planes
 * share one row count, then sizes a band of rows from the total width. Each plane gets a
 * TPlaneBand that holds the band's outcomes or periods, its moduli and its legend. Every band is
 * rendered for every plane, then converted row by row into one shared RGB row handed to
 * TPngStream, and the legend rows follow the last picture row. Output goes through a TOutputFile
 * that is committed only after the PNG is finished and the stream is still good.
 */
#include "cli/PngExport.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "cli/LegendBand.h"
#include "cli/OutputFile.h"
#include "cli/PngStream.h"
#include "escape/Palettes.h"
#include "escape/StripRenderer.h"

namespace orbitula::cli {

namespace {

// A plane's band of rows, computed before it is written.
struct TPlaneBand {
    const TExportPlane* Plane;
    int Columns;
    std::vector<TOutcome> Outcomes;
    std::vector<double> Moduli;
    std::vector<TPeriodOutcome> Periods;  // in place of Outcomes where the plane shows periods
    std::unique_ptr<TLegendBand> Legend;
};

// Unpacks a 0xRRGGBB colour into three bytes in R, G, B order; bits above the 24th are dropped by
// the casts.
void PutColour(std::uint8_t* p, std::uint32_t colour)
{
    p[0] = static_cast<std::uint8_t>(colour >> 16);
    p[1] = static_cast<std::uint8_t>(colour >> 8);
    p[2] = static_cast<std::uint8_t>(colour);
}

}  // namespace

bool ExportPng(const std::vector<TExportPlane>& planes, const std::string& path, TExportProgress& progress,
               int threads)
{
    if (planes.empty()) throw std::invalid_argument("ExportPng: no plane");
    const int rows = planes.front().Iteration->Rows();
    long long total = 0;
    std::vector<TViewDescription> views;
    for (const TExportPlane& plane : planes) {
        if (plane.Iteration->Rows() != rows) throw std::invalid_argument("ExportPng: planes of unequal height");
        total += plane.Iteration->Columns();
        views.push_back(plane.View);
    }
    // The sum of all planes' columns is both the PNG's width and the length of one RGB row.
    const int columns = static_cast<int>(total);
    // Rows computed at a time: about a quarter of a million pixels across all
    // planes, a few megabytes whatever the size.
    constexpr long kBandPixels = 1L << 18;
    // Example: 1000 columns in total gives 262144 / 1000 = 262 rows per band. A total wider than
    // 262144 still gets one row, and a band never exceeds the picture's height.
    const int band = static_cast<int>(std::clamp<long>(kBandPixels / columns, 1, rows));

    std::vector<TPlaneBand> bands;
    int legendRows = 0;
    for (const TExportPlane& plane : planes) {
        const int planeColumns = plane.Iteration->Columns();
        const std::size_t size = static_cast<std::size_t>(band) * static_cast<std::size_t>(planeColumns);
        // A plane coloured by periods needs its period iteration, and this is checked before any
        // file is opened.
        if (plane.View.Colours.Periods && !plane.Periods) throw std::invalid_argument("ExportPng: periods without their iteration");
        // Moduli is sized for both kinds of plane, but only one of Outcomes and Periods gets a
        // size; an empty Periods later marks an outcome plane.
        TPlaneBand b{&plane, planeColumns, {}, std::vector<double>(size, 0.0), {}, nullptr};
        if (plane.View.Colours.Periods) b.Periods.resize(size);
        else b.Outcomes.resize(size);
        if (plane.View.Legend) {
            b.Legend = std::make_unique<TLegendBand>(planeColumns, plane.Iteration->Nmax(), plane.View.Colours,
                                                     plane.LegendInset);
            // The legends share the rows under the picture, so the tallest legend sets how many
            // rows are added.
            legendRows = std::max(legendRows, b.Legend->Rows());
        }
        bands.push_back(std::move(b));
    }
    std::vector<std::uint8_t> rgb(3 * static_cast<std::size_t>(columns));

    TOutputFile file(path, true);
    try {
        TPngStream png(file.Stream(), columns, rows + legendRows, ViewTextKey, ViewText(views.data(), views.size()));
        for (int row = 0; row < rows; row += band) {
            const int end = std::min(rows, row + band);
            for (TPlaneBand& b : bands) {
                const TStrip strip{row, end, 0, b.Columns};
                const bool done = b.Periods.empty()
                                      ? RenderStrip(*b.Plane->Iteration, strip, threads, b.Outcomes.data(),
                                                    b.Moduli.data(), &progress.Cancel)
                                      : RenderStrip(*b.Plane->Periods, strip, threads, b.Periods.data(), &progress.Cancel);
                // A cancelled render returns false here, before Commit is reached.
                if (!done) return false;
            }
            for (int y = 0; y < end - row; ++y) {
                std::uint8_t* out = rgb.data();
                for (const TPlaneBand& b : bands) {
                    // The band buffers start at the band's first row, so y counts from 0 rather
                    // than from row.
                    const std::size_t first = static_cast<std::size_t>(y) * static_cast<std::size_t>(b.Columns);
                    const int nmax = b.Plane->Iteration->Nmax();
                    for (int x = 0; x < b.Columns; ++x, out += 3) {
                        const std::size_t at = first + static_cast<std::size_t>(x);
                        PutColour(out, b.Periods.empty()
                                           ? OutcomeRgb(b.Plane->View.Colours, b.Outcomes[at], b.Moduli[at], nmax)
                                           : PixelRgb(b.Plane->View.Colours, b.Periods[at].Outcome,
                                                      b.Periods[at].Period, b.Moduli[at], nmax));
                    }
                }
                png.WriteRow(rgb.data());
            }
            // Reported only after the whole band has been written, so RowsDone moves in steps of
            // band rows.
            progress.RowsDone.store(end);
            if (progress.Cancel.load()) return false;
        }
        for (int y = 0; y < legendRows; ++y) {
            std::uint8_t* out = rgb.data();
            for (const TPlaneBand& b : bands) {
                if (b.Legend) b.Legend->Row(y, out);
                else std::fill(out, out + 3 * static_cast<std::size_t>(b.Columns), std::uint8_t{0xFF});
                out += 3 * static_cast<std::size_t>(b.Columns);
            }
            png.WriteRow(rgb.data());
        }
        png.Finish();
    } catch (const std::runtime_error&) {
        throw FileError{file.WriteFailure()};
    }
    // A stream that went bad without throwing still stops the commit.
    if (!file.Stream()) throw FileError{file.WriteFailure()};
    file.Commit();
    return true;
}

bool ExportPng(const TEscapeIteration& iteration, const TViewDescription& view, const std::string& path,
               TExportProgress& progress, int threads)
{
    return ExportPng({TExportPlane{&iteration, view}}, path, progress, threads);
}

}  // namespace orbitula::cli
