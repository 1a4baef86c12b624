// session/SessionCancel.h: the progress callback's last word on a read or
// write, for the session's files only.
#pragma once

#include <cstdint>

#include "session/Session.h"

namespace orbitula {

/// A cancel asked for while the last part ran still counts: asked once more
/// before the result is handed over (or a written file takes the target's place).
inline void StopIfCancelled(const TSessionProgress& progress, std::uint64_t total)
{
    if (progress && !progress(total, total)) throw TSessionCancelled();
}

}  // namespace orbitula
