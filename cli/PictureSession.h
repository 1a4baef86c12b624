// cli/PictureSession.h: `picture --session FILE`, what a saved session's
// picture would show as the defaults of the options not given.
#pragma once

#include "cli/PictureOptions.h"

namespace orbitula::cli {

/// Its formula, the lists' start texts as the start of plane c, its c for
/// plane z, and the picture window's centre, width and nmax for the plane
/// where the session has them. Throws TSessionError when the file cannot be read.
void TakeSessionDefaults(PictureOptions& options);

}  // namespace orbitula::cli
