// cli/Script.h: the line commands of "orbitula-cli script".
#pragma once

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

#include "session/PictureState.h"

namespace orbitula {
class TWorkbench;
}

namespace orbitula::cli {

/// Runs the commands of in, one a line, on one started workbench (width 400).
/// JSON lines go to out; a malformed line is reported on err with its number.
/// Returns the exit status: 0, or 2 at the first malformed line.
int RunScript(std::istream& in, std::ostream& out, std::ostream& err);

/// As above on a given started workbench; afterCommand sees it after every
/// command line that ran, also after one whose error was printed (a fuzz
/// target checks invariants there). files: whether "save FILE" and "open FILE"
/// are commands (they write and read session files); without, they are unknown.
/// pictures: the picture window's part of the session, which "open" takes
/// from its file and "save" writes again; the script's own when not given.
int RunScript(std::istream& in, std::ostream& out, std::ostream& err, TWorkbench& wb,
              const std::function<void(const TWorkbench&)>& afterCommand, bool files,
              std::optional<TPictureState>* pictures = nullptr);

/// What "show" prints: the whole view state as one JSON line; with from1 and
/// from2, each list's entries from that index on only (the page keeps the
/// ones it has).
std::string ShowLine(const TWorkbench& wb, std::size_t from1 = 0, std::size_t from2 = 0);

}  // namespace orbitula::cli
