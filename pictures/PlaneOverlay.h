// pictures/PlaneOverlay.h: what a panel draws over its escape picture: the
// axes with their ticks, the circle |z| = 2, the cross at c, the lines of the
// latest members, rings, arrows towards members outside the view, a notice.
// Every far-away point is clipped in the plane before it becomes a pixel.
// The axes and the circle have a dark outline, so they show on black and on white.
#pragma once

#include <cstdint>
#include <vector>

#include <QColor>
#include <QRectF>
#include <QString>

#include "view/PlaneView.h"
#include "workbench/Workbench.h"

class QPainter;

namespace orbitula {

/// How many of the latest members are joined by lines.
inline constexpr std::size_t JoinedMembers = 1000;

inline constexpr QRgb CircleColour = 0xFFFFD700;
inline constexpr QRgb LatestRingColour = 0xFFFFFFFF;
inline constexpr QRgb SelectedRingColour = 0xFF00E5FF;

/// The real and imaginary axes (along the border when they lie outside) with
/// a few labelled ticks; the imaginary ones end in "i".
void PaintAxes(QPainter& painter, const TPlaneView& view);

/// The circle about 0 with this radius, also when it is far larger than the panel.
void PaintCircle(QPainter& painter, const TPlaneView& view, Ext radius);

/// A cross at the point, when it is in view.
void PaintCross(QPainter& painter, const TPlaneView& view, TPoint point);

/// Thin lines joining the members from `first` to before `end`, in a colour
/// that shows on the colouring's pictures (white on the steps' colours, an
/// orange on black and white).
void PaintPath(QPainter& painter, const TPlaneView& view, const TPoints& members, std::size_t first, std::size_t end,
               bool blackWhite);

/// A ring round the member, when it is in view.
void PaintRing(QPainter& painter, const TPlaneView& view, const TPoint& member, QRgb colour, int radius);

/// For the members from `first` to before `end` that lie outside the view
/// (and the selected one, wherever it is), an arrow at the border pointing
/// towards it, labelled "z8: 4,4E22"; where arrows crowd, the latest keeps its
/// place, and labels never cover one another (one that finds no room is left out).
void PaintArrows(QPainter& painter, const TPlaneView& view, const TPoints& members, std::size_t first,
                 std::size_t end, std::int64_t selected);

/// A calm notice across the middle of the panel.
void PaintNotice(QPainter& painter, const QRectF& area, const QString& text);

}  // namespace orbitula
