// cli/Script.h: the line commands of "orbitula-cli script".
#pragma once

#include <iosfwd>

namespace orbitula::cli {

/// Runs the commands of in, one a line, on one started workbench (width 400).
/// JSON lines go to out; a malformed line is reported on err with its number.
/// Returns the exit status: 0, or 2 at the first malformed line.
int RunScript(std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace orbitula::cli
