// session/SessionWriter.h: what a session file holds, whether taken off a
// workbench or a copy of one, and its text, for the session's files only.
#pragma once

#include <iosfwd>
#include <optional>

#include "session/Session.h"

namespace orbitula {

struct TSessionView {
    const TViewFields& View;
    bool SuppressReset;
    TComplex LastResult;
    const TOrbitStart& OrbitStart;
    bool CycleChainKnown;  // false for a read older file: it is worked out when opened, so none is written
    std::optional<TCycleChain> CycleChain;
    const TPictureState* Pictures;
};

TSessionView SessionViewOf(const TWorkbench& workbench, const TPictureState* pictures);
TSessionView SessionViewOf(const TSession& session);

/// The whole file; long lists are written on two threads. Throws
/// TSessionCancelled when the progress callback stops it.
void WriteSessionView(std::ostream& out, const TSessionView& view, const TSessionProgress& progress);

}  // namespace orbitula
