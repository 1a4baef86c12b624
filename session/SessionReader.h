// session/SessionReader.h: a session read from its bytes as the parser sees
// them, for the session's files only.
#pragma once

#include <cstdint>

#include "session/Session.h"
#include "session/SessionSource.h"

namespace orbitula {

/// Parses and checks the whole session; `fileSize` is the length of the
/// text or file the source reads. Throws as ReadSession does.
TSession ReadSessionFrom(TSessionSource& source, std::uint64_t fileSize);

}  // namespace orbitula
