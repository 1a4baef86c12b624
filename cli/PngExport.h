// cli/PngExport.h: a picture of any size computed strip by strip and written
// as PNG through a temporary file, cancellable, with its progress, for the
// picture window's export (which runs it on a thread of its own).
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "escape/EscapeTime.h"
#include "escape/Period.h"
#include "escape/ViewText.h"

namespace orbitula::cli {

struct TExportProgress {
    std::atomic<bool> Cancel{false};  // set by the caller: stops within milliseconds
    std::atomic<int> RowsDone{0};     // rows written so far
};

/// One plane of an exported picture: its grid and how it is described and coloured.
struct TExportPlane {
    const TEscapeIteration* Iteration = nullptr;
    TViewDescription View;  // View.Legend: the key to the colours under this plane
    /// With View.Colours.Periods: the same grid's periods, computed in place of Iteration's outcomes.
    const TPeriodIteration* Periods = nullptr;
    int LegendInset = 0;  // see TLegendBand
};

/// Computes every pixel of the planes' grids, each in its View.Colours, and
/// writes them side by side, left to right and without a gap, as one PNG
/// (with the views' text) to path, an existing file replaced. The planes
/// need the same number of rows (std::invalid_argument otherwise). True when
/// written; false when cancelled, and then nothing is left behind. Throws
/// FileError (German, naming the file) when it cannot be written; the
/// memory needed stays at a few megabytes whatever the size.
bool ExportPng(const std::vector<TExportPlane>& planes, const std::string& path, TExportProgress& progress,
               int threads = 0);

/// One plane.
bool ExportPng(const TEscapeIteration& iteration, const TViewDescription& view, const std::string& path,
               TExportProgress& progress, int threads = 0);

}  // namespace orbitula::cli
