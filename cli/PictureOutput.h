// cli/PictureOutput.h: the picture `orbitula-cli picture` computes, written
// band after band as JSON, PGM or PNG.
#pragma once

#include <ostream>

#include "cli/PictureOptions.h"
#include "escape/ViewText.h"

namespace orbitula::cli {

/// The strip of options.Request's grid in options.Format, to standard output
/// (out) or through a temporary file to options.Output. `view` is what a PNG's
/// text chunk names. Throws FileError when the file cannot be written.
void WritePicture(std::ostream& out, const PictureOptions& options, const TEscapeIteration& iteration,
                  const TStrip& strip, const TViewDescription& view);

}  // namespace orbitula::cli
