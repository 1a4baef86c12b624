/*
 * Draws on a plane view a hollow diamond labelled "Start" at a sequence's start point and a dashed
 * step from it to the first listed member. Each part is drawn twice, dark and wide beneath, light
 * and narrow on top, so it stays visible on any background.
 */
#include "pictures/StartMark.h"

#include <QPainter>

#include "qtkit/Fonts.h"

namespace orbitula {

void PaintStartMark(QPainter& painter, const TPlaneView& view, TPoint start, TPoint first)
{
    const auto pixel = [&view](TPoint p) { return QPointF(static_cast<double>(view.X(p.Re)), static_cast<double>(view.Y(p.Im))); };
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    TPoint a = start;
    TPoint b = first;
    // The segment is clipped on copies, so start keeps its place for the mark below; when no part
    // of it is in view, no line is drawn.
    if (view.ClipSegment(a, b, 2)) {
        for (const auto& [colour, width] : {std::pair{QColor(0, 0, 0, 140), 3.0}, std::pair{QColor(255, 255, 255, 220), 1.2}}) {
            painter.setPen(QPen(colour, width, Qt::DashLine));
            painter.drawLine(pixel(a), pixel(b));
        }
    }
    if (view.Contains(start, 8)) {
        const QPointF at = pixel(start);
        const QPolygonF diamond({at + QPointF(0, -6), at + QPointF(6, 0), at + QPointF(0, 6), at + QPointF(-6, 0)});
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(Qt::black, 4));
        painter.drawPolygon(diamond);
        painter.setPen(QPen(QColor(0x00, 0xC0, 0x00), 2));
        painter.drawPolygon(diamond);
        painter.setFont(DesignFont(11, true));
        const QPointF label = at + QPointF(8, -6);
        painter.setPen(QColor(0, 0, 0, 200));
        // Four dark copies shifted by one pixel each way outline the white label.
        for (const QPointF d : {QPointF(-1, 0), QPointF(1, 0), QPointF(0, -1), QPointF(0, 1)}) {
            painter.drawText(label + d, QStringLiteral("Start"));
        }
        painter.setPen(Qt::white);
        painter.drawText(label, QStringLiteral("Start"));
    }
    painter.restore();
}

}  // namespace orbitula
