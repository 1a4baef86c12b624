// window/SessionMark.h: what tells whether the session shown differs from
// the one last saved or opened (or from the fresh start).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "session/PictureState.h"

namespace orbitula {

class TWorkbench;

/// Everything a session file keeps, compared as it is, but the lists: they
/// only grow between two emptyings, so their generation and length tell
/// them apart without reading them. Where the picture window stands and
/// whether it is open are left out: no work is lost with them.
struct TSessionMark {
    std::string Head;
    std::uint64_t Generation = 0;
    std::size_t Members = 0;

    static TSessionMark Of(const TWorkbench& workbench, const TPictureState& pictures);
    bool operator==(const TSessionMark&) const = default;
};

}  // namespace orbitula
