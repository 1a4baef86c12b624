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
#include <functional>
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

/// A read or write stopped by its progress callback; a file being written
/// is left as it was.
class TSessionCancelled : public std::runtime_error {
public:
    TSessionCancelled() : std::runtime_error("Abgebrochen.") {}
};

/// How far a long read or write has come: `done` of `total` (bytes read, or
/// members written). Called on the reading or writing thread, every few
/// hundred kilobytes or thousand members; returns false to stop it.
using TSessionProgress = std::function<bool(std::uint64_t done, std::uint64_t total)>;

struct TSession {
    TSessionState State;
    /// The picture window's part; none when the file has none.
    std::optional<TPictureState> Pictures;
};

/// A copy of the workbench's session, to be written while the workbench goes on.
TSession SessionOf(const TWorkbench& workbench, const TPictureState* pictures = nullptr);

/// Writes the workbench's session, with the picture window's part if given.
void WriteSession(std::ostream& out, const TWorkbench& workbench, const TPictureState* pictures = nullptr,
                  const TSessionProgress& progress = {});
void WriteSession(std::ostream& out, const TSession& session, const TSessionProgress& progress = {});

/// The session's text before its lists: everything the file keeps but the
/// members, as cheap for a million members as for none.
std::string SessionHead(const TWorkbench& workbench, const TPictureState* pictures = nullptr);

/// Reads a whole session from its text, checked throughout before anything
/// is returned. Throws TSessionError with the reason, TSessionCancelled when
/// the progress callback stopped it. Memory stays near the lists' size
/// whatever the text holds.
TSession ReadSession(std::string_view text, const TSessionProgress& progress = {});

/// The same for files: written to a temporary file beside the target, then
/// renamed over it; read in blocks, up to SessionSizeLimit. The messages name the file.
void SaveSessionFile(const std::string& path, const TWorkbench& workbench, const TPictureState* pictures = nullptr,
                     const TSessionProgress& progress = {});
void SaveSessionFile(const std::string& path, const TSession& session, const TSessionProgress& progress = {});
TSession LoadSessionFile(const std::string& path, const TSessionProgress& progress = {});

}  // namespace orbitula
