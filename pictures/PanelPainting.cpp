#include "pictures/PanelPainting.h"

#include <QPainter>

#include "pictures/PlaneOverlay.h"

namespace orbitula {

namespace {

constexpr int kLatestRing = 7;
constexpr int kSelectedRing = 10;

}  // namespace

void PaintPanel(QPainter& painter, const TPanelScene& scene)
{
    const TPlaneView& view = *scene.View;
    painter.fillRect(scene.Area, QColor(0x6E, 0x6E, 0x6E));
    if (scene.Picture && !scene.Picture->isNull()) painter.drawImage(0, 0, *scene.Picture);
    PaintAxes(painter, view);
    if (scene.Plane == TPlane::Z) {
        PaintCircle(painter, view, 2);
        if (scene.Members && !scene.Members->empty() && scene.Dots) {
            const TPoints& members = *scene.Members;
            const std::size_t first = members.size() > JoinedMembers ? members.size() - JoinedMembers : 0;
            PaintPath(painter, view, members, first);  // under the dots
            painter.drawImage(0, 0, *scene.Dots);
            PaintRing(painter, view, members.back(), LatestRingColour, kLatestRing);
            const bool selected = scene.Selected >= 0 && static_cast<std::size_t>(scene.Selected) < members.size();
            if (selected) {
                PaintRing(painter, view, members[static_cast<std::size_t>(scene.Selected)], SelectedRingColour,
                          kSelectedRing);
            }
            PaintArrows(painter, view, members, first, selected ? scene.Selected : -1);
        }
    } else if (scene.Cross) {
        PaintCross(painter, view, *scene.Cross);
    }
    if (!scene.Notice.isEmpty()) PaintNotice(painter, scene.Area, scene.Notice);
}

}  // namespace orbitula
