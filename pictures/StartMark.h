// pictures/StartMark.h: the start a sequence was computed from where the
// lists do not hold it (after a formula edit they begin with the first
// computed member): a hollow mark with "Start", and a dashed step to z0.
#pragma once

#include "view/PlaneView.h"

class QPainter;

namespace orbitula {

void PaintStartMark(QPainter& painter, const TPlaneView& view, TPoint start, TPoint first);

}  // namespace orbitula
