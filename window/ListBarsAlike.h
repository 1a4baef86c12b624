// window/ListBarsAlike.h: two lists side by side end on the same row: where
// either needs its horizontal scroll bar, both show one.
#pragma once

class QAbstractScrollArea;

namespace orbitula {

void KeepHorizontalBarsAlike(QAbstractScrollArea& left, QAbstractScrollArea& right);

}  // namespace orbitula
