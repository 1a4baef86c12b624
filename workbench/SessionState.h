// workbench/SessionState.h: everything a workbench needs to go on exactly where
// another one stood: the view, and the state behind it that the next command reads.
#pragma once

#include <optional>

#include "complex/QMath.h"
#include "workbench/Workbench.h"

namespace orbitula {

struct TSessionState {
    TViewFields View;
    bool SuppressReset = false;
    TComplex LastResult{};
    TOrbitStart OrbitStart;
    /// Where the cycle watch's search started (none: no transfer of the lists
    /// was watched). Not known, as from a file that does not keep it, it is
    /// worked out again from the members (ChainOfMembers).
    bool CycleChainKnown = false;
    std::optional<TCycleChain> CycleChain;
};

}  // namespace orbitula
