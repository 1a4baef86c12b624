// pictures/PanelStatus.h: the status line a panel shows while the mouse is
// over it: the point under the mouse, its outcome, the orbit dot there.
#pragma once

#include <cstdint>
#include <string>

#include <QString>

#include "escape/EscapeTime.h"

namespace orbitula {

/// "c = ... + i* ...", then the outcome when it is known, then the member
/// whose dot lies there (member < 0: none). `stepOfFirst`: the step from the
/// start that the lists' z0 is (1 where they began without the start); the
/// members are named as the lists name them, and where the steps counted
/// from the start differ, both are said.
/// `period`: the period an inside point approaches, 0 where none is known.
/// `firstAbove`: the first step beyond 2 (-1: none); where the sequence came
/// back below 2 after it, the text says so.
QString HoverStatus(TPlane plane, const std::u16string& re, const std::u16string& im, const TOutcome* outcome,
                    int nmax, std::int64_t member, int stepOfFirst = 0, int period = 0, int firstAbove = -1);

/// Where the lists' numbering differs from the steps counted from the start: why, in one line.
QString NumberingNote(int stepOfFirst);

/// Why the wheel zooms no further.
QString ZoomLimitStatus();

}  // namespace orbitula
