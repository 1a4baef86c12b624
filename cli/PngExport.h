// cli/PngExport.h: a picture of any size computed strip by strip and written
// as PNG through a temporary file, cancellable, with its progress, for the
// picture window's export (which runs it on a thread of its own).
#pragma once

#include <atomic>
#include <string>

#include "escape/EscapeTime.h"
#include "escape/ViewText.h"

namespace orbitula::cli {

struct TExportProgress {
    std::atomic<bool> Cancel{false};  // set by the caller: stops within milliseconds
    std::atomic<int> RowsDone{0};     // rows written so far
};

/// Computes every pixel of the iteration's grid in view.Colours and writes
/// the PNG (with the view text) to path, an existing file replaced. True when
/// written; false when cancelled, and then nothing is left behind. Throws
/// FileError (German, naming the file) when it cannot be written; the
/// memory needed stays at a few megabytes whatever the size.
bool ExportPng(const TEscapeIteration& iteration, const TViewDescription& view, const std::string& path,
               TExportProgress& progress, int threads = 0);

}  // namespace orbitula::cli
