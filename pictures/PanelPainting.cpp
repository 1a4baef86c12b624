/*
 * Paints one panel frame from a TPanelScene, with each step drawn over the ones before. The scene
 * is only read. View is dereferenced without a check, while the other pointers and options are
 * tested before use. On plane z, the path and arrows cover only the last JoinedMembers of the
 * shown members. Rings mark the newest shown member and the selected entry. At most one text is
 * drawn, notice before remark, and a dotted frame marks keyboard focus.
 */
#include "pictures/PanelPainting.h"

#include <algorithm>

#include <QPainter>

#include "pictures/PlaneOverlay.h"
#include "pictures/StartMark.h"

namespace orbitula {

namespace {

constexpr int kLatestRing = 7;
constexpr int kSelectedRing = 10;

}  // namespace

void PaintPanel(QPainter& painter, const TPanelScene& scene)
{
    // The caller must set View: it is used without a null check.
    const TPlaneView& view = *scene.View;
    painter.fillRect(scene.Area, QColor(0x6E, 0x6E, 0x6E));
    // Without a picture, or with an empty one, the filled background shows through.
    if (scene.Picture && !scene.Picture->isNull()) painter.drawImage(0, 0, *scene.Picture);
    PaintAxes(painter, view);
    if (scene.Plane == TPlane::Z) {
        PaintCircle(painter, view, 2);
        // Shown may be SIZE_MAX for "all". With 40 members it clamps to 40, and with no members it
        // is 0.
        const std::size_t shown = scene.Members ? std::min(scene.Shown, scene.Members->size()) : 0;
        if (shown > 0 && scene.Dots) {
            const TPoints& members = *scene.Members;
            // With more shown members than JoinedMembers, the path starts at shown -
            // JoinedMembers. Otherwise it starts at member 0.
            const std::size_t first = shown > JoinedMembers ? shown - JoinedMembers : 0;
            if (scene.UnlistedStart) PaintStartMark(painter, view, *scene.UnlistedStart, members[0]);
            PaintPath(painter, view, members, first, shown, scene.BlackWhite);  // under the dots
            painter.drawImage(0, 0, *scene.Dots);
            // The ring marks the last shown member, which is the replay's current step and not
            // necessarily the newest list entry.
            PaintRing(painter, view, members[shown - 1], LatestRingColour, kLatestRing);
            // A selection beyond the shown members, for example while the replay stands behind it,
            // gets no ring and no arrow highlight.
            const bool selected = scene.Selected >= 0 && static_cast<std::size_t>(scene.Selected) < shown;
            if (selected) {
                PaintRing(painter, view, members[static_cast<std::size_t>(scene.Selected)], SelectedRingColour,
                          kSelectedRing);
            }
            PaintArrows(painter, view, members, first, shown, selected ? scene.Selected : -1);
        }
    } else if (scene.Cross) {
        PaintCross(painter, view, *scene.Cross);
    }
    if (!scene.Notice.isEmpty()) {
        // The notice wins. The remark only shows when there is no notice, so the two never
        // overlap.
        PaintNotice(painter, scene.Area, scene.Notice);
    } else if (!scene.Remark.isEmpty()) {
        PaintNotice(painter, scene.Area, scene.Remark);
    }
    if (scene.Focused) {
        painter.save();
        painter.setPen(QPen(QColor(0x00, 0xE5, 0xFF), 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        // Shrinking by one pixel keeps the one-pixel outline inside the area, because drawRect's
        // right and bottom edges fall one pixel outside the given rectangle.
        painter.drawRect(scene.Area.adjusted(0, 0, -1, -1));
        painter.restore();
    }
}

}  // namespace orbitula
