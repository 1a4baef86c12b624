// pictures/PanelStatus.h: the status line a panel shows while the mouse is
// over it: the point under the mouse, its outcome, the orbit dot there.
#pragma once

#include <cstdint>
#include <string>

#include <QString>

#include "escape/EscapeTime.h"

namespace orbitula {

/// "c = ... + i* ...", then the outcome when it is known, then the member
/// whose dot lies there (member < 0: none).
QString HoverStatus(TPlane plane, const std::u16string& re, const std::u16string& im, const TOutcome* outcome,
                    int nmax, std::int64_t member, int period = 0);

/// Why the wheel zooms no further.
QString ZoomLimitStatus();

}  // namespace orbitula
