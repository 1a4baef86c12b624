#include "cli/PngExport.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "cli/OutputFile.h"
#include "cli/PngStream.h"
#include "escape/Palettes.h"
#include "escape/StripRenderer.h"

namespace orbitula::cli {

bool ExportPng(const TEscapeIteration& iteration, const TViewDescription& view, const std::string& path,
               TExportProgress& progress, int threads)
{
    const int columns = iteration.Columns();
    const int rows = iteration.Rows();
    constexpr long kBandPixels = 1L << 18;
    const int band = static_cast<int>(std::clamp<long>(kBandPixels / columns, 1, rows));
    std::vector<TOutcome> outcomes(static_cast<std::size_t>(band) * static_cast<std::size_t>(columns));
    std::vector<double> moduli(outcomes.size(), 0.0);
    std::vector<std::uint8_t> rgb(3 * static_cast<std::size_t>(columns));

    TOutputFile file(path, true);
    try {
        TPngStream png(file.Stream(), columns, rows, ViewTextKey, ViewText(view));
        for (int row = 0; row < rows; row += band) {
            const TStrip strip{row, std::min(rows, row + band), 0, columns};
            if (!RenderStrip(iteration, strip, threads, outcomes.data(), moduli.data(), &progress.Cancel)) return false;
            for (int y = 0; y < strip.Rows(); ++y) {
                for (int x = 0; x < columns; ++x) {
                    const std::size_t at =
                        static_cast<std::size_t>(y) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(x);
                    const std::uint32_t colour = OutcomeRgb(view.Colours, outcomes[at], moduli[at], iteration.Nmax());
                    rgb[3 * static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(colour >> 16);
                    rgb[3 * static_cast<std::size_t>(x) + 1] = static_cast<std::uint8_t>(colour >> 8);
                    rgb[3 * static_cast<std::size_t>(x) + 2] = static_cast<std::uint8_t>(colour);
                }
                png.WriteRow(rgb.data());
            }
            progress.RowsDone.store(strip.RowEnd);
            if (progress.Cancel.load()) return false;
        }
        png.Finish();
    } catch (const std::runtime_error&) {
        throw FileError{file.WriteFailure()};
    }
    if (!file.Stream()) throw FileError{file.WriteFailure()};
    file.Commit();
    return true;
}

}  // namespace orbitula::cli
