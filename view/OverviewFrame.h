// view/OverviewFrame.h: the rectangle a panel's overview shows. The
// c-plane takes a coarse look at the formula in use (a small escape picture
// of a wide square) and frames the points that stay, with a margin; the
// z-plane always holds the circle |z| = 2, outside which every point escapes.
#pragma once

#include <string>

#include "escape/EscapeTime.h"
#include "runtime/Arith.h"

namespace orbitula {

struct TOverviewRect {
    Ext Left, Right, Bottom, Top;
    bool operator==(const TOverviewRect&) const = default;
};

/// The Mandelbrot set of z^2+c; also where a coarse look finds nothing to frame.
inline constexpr TOverviewRect ClassicOverviewC{-2.2L, 0.8L, -1.5L, 1.5L};
inline constexpr TOverviewRect OverviewZ{-2.2L, 2.2L, -2.2L, 2.2L};

/// The c-plane's overview for this formula and start. Where the classic
/// frame holds what the coarse look finds and is not much larger, it stays.
TOverviewRect CPlaneOverview(const std::u16string& formula, const std::u16string& startRe,
                             const std::u16string& startIm);

}  // namespace orbitula
