// workbench/SessionState.h: everything a workbench needs to go on exactly where
// another one stood: the view, and the state behind it that the next command reads.
#pragma once

#include "complex/QMath.h"
#include "workbench/Workbench.h"

namespace orbitula {

struct TSessionState {
    TViewFields View;
    bool SuppressReset = false;
    TComplex LastResult{};
    TOrbitStart OrbitStart;
};

}  // namespace orbitula
