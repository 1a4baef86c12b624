// pictures/PanelPainting.h: one panel's frame, from the bottom up: the escape
// picture, axes, then for plane z the circle, the orbit's path, dots, rings
// and arrows, for plane c the cross; a notice on top.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <QImage>
#include <QRect>
#include <QString>

#include "escape/EscapeTime.h"
#include "view/PlaneView.h"
#include "workbench/SequenceStore.h"

class QPainter;

namespace orbitula {

struct TPanelScene {
    TPlane Plane = TPlane::Z;
    QRect Area;
    const TPlaneView* View = nullptr;
    const QImage* Picture = nullptr;
    /// Plane z: the members and their dots (both null or both set).
    const TPoints* Members = nullptr;
    const QImage* Dots = nullptr;
    /// How many of the members are drawn (a replay shows the first ones).
    std::size_t Shown = 0;
    std::int64_t Selected = -1;
    /// The start the members were computed from, where the lists do not hold it.
    std::optional<TPoint> UnlistedStart;
    /// Plane c: where the cross stands.
    std::optional<TPoint> Cross;
    QString Notice;
    /// Shown where there is no notice: why the picture looks as it does.
    QString Remark;
    /// The picture is in black and white (the path takes a colour that shows on both).
    bool BlackWhite = false;
    /// The panel has the keyboard focus (the arrow keys move it).
    bool Focused = false;
};

void PaintPanel(QPainter& painter, const TPanelScene& scene);

}  // namespace orbitula
