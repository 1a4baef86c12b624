// pictures/PlotFrame.h: what the Folge view's two diagrams share: the plot
// area inside the labels, the frame with ticks and labels, the ring of the
// selected member, how near a click must come to a point.
#pragma once

#include <Qt>
#include <QColor>
#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QString>

class QPainter;

namespace orbitula {

/// How far (pixels) from a point a click still picks it.
inline constexpr double PointReach = 6;

inline constexpr QRgb PlotBackground = 0xFFFFFFFF;
inline constexpr QRgb PlotInk = 0xFF303030;
inline constexpr QRgb PlotGrid = 0xFFE4E4E4;
inline constexpr QRgb EscapeLineColour = 0xFFD00000;

/// A left press and its release near the same place: a click on a point, not a drag.
class TPlotClick {
public:
    void Press(Qt::MouseButton button, QPointF at)
    {
        m_pressed = button == Qt::LeftButton;
        m_at = at;
    }
    bool IsClick(Qt::MouseButton button, QPointF at)
    {
        if (!m_pressed || button != Qt::LeftButton) return false;
        m_pressed = false;
        return (at - m_at).manhattanLength() <= PointReach;
    }

private:
    QPointF m_at;
    bool m_pressed = false;
};

QFont PlotFont();

/// The diagram's area in a widget of this size: room for labels left and below, a title line above.
QRectF PlotArea(const QRectF& widget);

/// A horizontal grid line at `y` with its label left of the area.
void PaintValueTick(QPainter& painter, const QRectF& area, double y, const QString& label);
/// A vertical grid line at `x` with its label under the area.
void PaintColumnTick(QPainter& painter, const QRectF& area, double x, const QString& label);
/// The frame round the area, drawn last so it covers the ends of the series.
void PaintFrame(QPainter& painter, const QRectF& area);
/// A light blue ring with a dark edge: shows on the white area and on the series.
void PaintSelectionRing(QPainter& painter, QPointF at);
/// A line of text in the title row above the area, left or right aligned.
void PaintTitle(QPainter& painter, const QRectF& widget, const QString& text, bool right, QRgb colour = PlotInk);

}  // namespace orbitula
