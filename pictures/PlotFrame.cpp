/*
 * Lays out and paints the shared frame of the plots. PlotArea insets a widget by fixed margins
 * that leave room for labels and a title row. The tick painters draw a grid line, a short mark and
 * a label clamped into the widget; the frame is painted over the series, then the selection ring
 * and titles in their own places.
 */
#include "pictures/PlotFrame.h"

#include <algorithm>

#include <QFontMetrics>
#include <QPainter>

#include "qtkit/Fonts.h"

namespace orbitula {

namespace {

// For a widget 400 × 300 at the origin the area runs from (58, 20) to (390, 280).
constexpr double kLeft = 58;
constexpr double kRight = 10;
constexpr double kTop = 20;
constexpr double kBottom = 20;

}  // namespace

QFont PlotFont() { return DesignFont(11, false); }

QRectF PlotArea(const QRectF& widget)
{
    // A widget narrower than the margins gives swapped edges, which normalized turns back into a
    // non-negative size.
    return widget.adjusted(kLeft, kTop, -kRight, -kBottom).normalized();
}

void PaintValueTick(QPainter& painter, const QRectF& area, double y, const QString& label)
{
    // The half-pixel slack keeps ticks that lie on the border.
    if (y < area.top() - 0.5 || y > area.bottom() + 0.5) return;
    painter.setPen(QColor::fromRgba(PlotGrid));
    painter.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
    painter.setPen(QColor::fromRgba(PlotInk));
    painter.drawLine(QPointF(area.left() - 3, y), QPointF(area.left(), y));
    const QFontMetricsF metrics(painter.font());
    const double width = metrics.horizontalAdvance(label);
    // Centres the label on y, but never above the widget's top and never far below the area.
    const double baseline = std::max(metrics.ascent(), std::min(y + metrics.ascent() / 2 - 1, area.bottom() + metrics.ascent() / 2));
    painter.drawText(QPointF(std::max(1.0, area.left() - 5 - width), baseline), label);
}

void PaintColumnTick(QPainter& painter, const QRectF& area, double x, const QString& label)
{
    if (x < area.left() - 0.5 || x > area.right() + 0.5) return;
    painter.setPen(QColor::fromRgba(PlotGrid));
    painter.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
    painter.setPen(QColor::fromRgba(PlotInk));
    painter.drawLine(QPointF(x, area.bottom()), QPointF(x, area.bottom() + 3));
    const QFontMetricsF metrics(painter.font());
    const double width = metrics.horizontalAdvance(label);
    // Centred under x, kept within the right margin and one pixel in from the left edge.
    const double left = std::max(1.0, std::min(x - width / 2, area.right() + kRight - width - 1));
    painter.drawText(QPointF(left, area.bottom() + 4 + metrics.ascent()), label);
}

void PaintFrame(QPainter& painter, const QRectF& area)
{
    painter.setPen(QColor::fromRgba(PlotInk));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(area);
}

void PaintSelectionRing(QPainter& painter, QPointF at)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    // A wide dark ring under a narrow bright one of the same radius leaves a dark edge on both
    // sides.
    painter.setPen(QPen(QColor(0x00, 0x30, 0x40), 4));
    painter.drawEllipse(at, 6, 6);
    painter.setPen(QPen(QColor(0x00, 0xE5, 0xFF), 2));
    painter.drawEllipse(at, 6, 6);
    painter.restore();
}

void PaintTitle(QPainter& painter, const QRectF& widget, const QString& text, bool right, QRgb colour)
{
    const QFontMetricsF metrics(painter.font());
    painter.setPen(QColor::fromRgba(colour));
    const double width = metrics.horizontalAdvance(text);
    // A right title ends at the right margin; a left one starts where the area starts.
    const double x = right ? widget.right() - kRight - width : widget.left() + kLeft;
    painter.drawText(QPointF(x, widget.top() + 3 + metrics.ascent()), text);
}

}  // namespace orbitula
