// cli/Script.h: the line commands of "orbitula-cli script".
#pragma once

#include <functional>
#include <iosfwd>

namespace orbitula {
class TWorkbench;
}

namespace orbitula::cli {

/// Runs the commands of in, one a line, on one started workbench (width 400).
/// JSON lines go to out; a malformed line is reported on err with its number.
/// Returns the exit status: 0, or 2 at the first malformed line.
int RunScript(std::istream& in, std::ostream& out, std::ostream& err);

/// As above; afterCommand sees the workbench after every command line that ran,
/// also after one whose error was printed (a fuzz target checks invariants there).
int RunScript(std::istream& in, std::ostream& out, std::ostream& err,
              const std::function<void(const TWorkbench&)>& afterCommand);

}  // namespace orbitula::cli
