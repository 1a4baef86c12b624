// session/Session.h: a session file, the workbench's whole state as UTF-8 JSON.
//
// The file keeps the seven fields, the view, the state the next command reads
// (the last result, the pending suppression of a list restart, the orbit's
// start texts) and both lists, one member a line: its two entries as listed,
// and the exact values they were written from in hexadecimal. Reading checks
// the entries against those values. Numbers are written with the separator
// they were listed with; the file names the separator of the session, and
// opened under another one, every number text takes the current one.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "session/PictureState.h"
#include "workbench/SessionState.h"

namespace orbitula {

inline constexpr std::string_view SessionFormat = "orbitula-sitzung";
inline constexpr int SessionVersion = 1;
/// Larger files are refused before they are read.
inline constexpr std::uint64_t SessionSizeLimit = 256ull << 20;
/// Nesting deeper than this is refused while parsing.
inline constexpr int SessionMaxDepth = 12;

/// Why a session cannot be read or written; the message is German, UTF-8.
class TSessionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct TSession {
    TSessionState State;
    /// The picture window's part; none when the file has none.
    std::optional<TPictureState> Pictures;
};

/// Writes the workbench's session, with the picture window's part if given.
void WriteSession(std::ostream& out, const TWorkbench& workbench, const TPictureState* pictures = nullptr);

/// Reads a whole session from its text, checked throughout before anything
/// is returned. Throws TSessionError with the reason.
TSession ReadSession(std::string_view text);

/// The same for files: written to a temporary file beside the target, then
/// renamed over it; read only up to SessionSizeLimit. The messages name the file.
void SaveSessionFile(const std::string& path, const TWorkbench& workbench, const TPictureState* pictures = nullptr);
TSession LoadSessionFile(const std::string& path);

}  // namespace orbitula
