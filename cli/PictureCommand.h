// cli/PictureCommand.h: `orbitula-cli picture`, an escape picture as JSON, PGM or PNG.
#pragma once

#include <ostream>

#include "cli/Args.h"

namespace orbitula::cli {

/// The lines `orbitula-cli --help` shows for the command.
extern const char* const PictureHelp;

/// Runs `picture` with the words after it and writes the picture to out;
/// returns 0. Bad arguments throw UsageError, number texts that are no
/// numbers (or too large) throw as the workbench's input step does.
int RunPicture(Args& args, std::ostream& out);

}  // namespace orbitula::cli
