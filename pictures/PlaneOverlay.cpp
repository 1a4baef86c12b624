/*
 * Paints the overlays on a plane panel's picture: axes with ticks and numbers, a circle around 0,
 * a cross at a point, the orbit's path, rings around members, border arrows toward members outside
 * the view, and a notice band. Every function takes a painter and a TPlaneView that maps plane
 * points to pixels. Each public painter saves and restores the painter, so they can be called in
 * any order on one painter. Light lines are laid over a wider dark outline so that they show on
 * both black and white colourings.
 */
#include "pictures/PlaneOverlay.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QVector>

#include "pictures/LabelPlaces.h"
#include "pictures/NumberLabels.h"
#include "runtime/NumText.h"
#include "qtkit/Fonts.h"

namespace orbitula {

namespace {

// Colours are ARGB; the axis is a translucent white.
constexpr QRgb kAxis = 0xB0FFFFFF;
constexpr QRgb kOutline = 0x78000000;  // under the light lines, for the white of the black/white colouring
// TickStep rounds the tick step up from this, so real spacing is between this and about two and a
// half times it.
constexpr double kTickSpacing = 90;  // pixels between ticks, roughly

QFont LabelFont() { return DesignFont(11, false); }

// Light text on a dark halo: readable on black, white and every colour between.
void HaloText(QPainter& painter, QPointF at, const QString& text)
{
    painter.setPen(QColor(0, 0, 0, 200));
    // Four dark copies, shifted one pixel each way, form the halo before the white text goes on
    // top.
    for (const QPointF d : {QPointF(-1, 0), QPointF(1, 0), QPointF(0, -1), QPointF(0, 1)}) painter.drawText(at + d, text);
    painter.setPen(Qt::white);
    painter.drawText(at, text);
}

// Axis numbers on a dark plate: the thin halo is lost on the light parts of a picture.
void PlateText(QPainter& painter, QPointF at, const QString& text)
{
    const QFontMetricsF metrics(painter.font());
    // The plate covers the text's box with 2 pixels to spare on the left and right and 1 pixel
    // above and below.
    painter.fillRect(QRectF(at.x() - 2, at.y() - metrics.ascent() - 1, metrics.horizontalAdvance(text) + 4,
                            metrics.ascent() + metrics.descent() + 2),
                     QColor(0, 0, 0, 160));
    painter.setPen(Qt::white);
    painter.drawText(at, text);
}

// Value is Mantissa times ten to the Exponent; the two parts are kept so TickText can write the
// numbers as exact decimals.
struct TTickStep {
    int Mantissa;
    int Exponent;
    Ext Value;
};

// Picks the smallest step of 1, 2 or 5 times a power of ten that is at least kTickSpacing pixels.
// For pixel 0.003, raw is 0.27, the exponent is -1 and the decade is 0.1. 0.1 and 0.2 fall short,
// so 0.5 is taken. For pixel 0.01, raw is 0.9 and only m = 10 reaches it, which becomes mantissa 1
// at exponent 0: a step of 1.
TTickStep TickStep(Ext pixel)
{
    const Ext raw = pixel * kTickSpacing;
    int exponent = static_cast<int>(std::floor(std::log10(static_cast<double>(raw))));
    const Ext decade = ScaleByPowerOfTen(1, exponent);
    int mantissa = 1;
    for (const int m : {1, 2, 5, 10}) {
        if (decade * m >= raw) {
            mantissa = m;
            break;
        }
    }
    // Ten times a decade is written as one of the next decade, so the mantissa stays 1, 2 or 5.
    if (mantissa == 10) {
        mantissa = 1;
        ++exponent;
    }
    return {mantissa, exponent, ScaleByPowerOfTen(mantissa, exponent)};
}

// Narrows the view's pixel coordinates to double for Qt.
QPointF ToPixel(const TPlaneView& view, TPoint p)
{
    return {static_cast<double>(view.X(p.Re)), static_cast<double>(view.Y(p.Im))};
}

void PaintCircleLine(QPainter& painter, const TPlaneView& view, Ext radius);

}  // namespace

void PaintAxes(QPainter& painter, const TPlaneView& view)
{
    const double width = view.Columns();
    const double height = view.Rows();
    const Ext x0 = view.X(0);
    const Ext y0 = view.Y(0);
    // Outside the view the axis runs along the nearer border, so its ticks stay readable.
    const double axisY = y0 >= 0 && y0 <= height ? static_cast<double>(y0) : (y0 < 0 ? 0.5 : height - 0.5);
    const double axisX = x0 >= 0 && x0 <= width ? static_cast<double>(x0) : (x0 < 0 ? 0.5 : width - 0.5);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setFont(LabelFont());
    const QFontMetrics metrics(painter.font());
    // Same lines twice: a 3-pixel dark outline first, then the 1-pixel axis colour over it.
    painter.setPen(QPen(QColor::fromRgba(kOutline), 3));
    painter.drawLine(QPointF(0, axisY), QPointF(width, axisY));
    painter.drawLine(QPointF(axisX, 0), QPointF(axisX, height));
    painter.setPen(QColor::fromRgba(kAxis));
    painter.drawLine(QPointF(0, axisY), QPointF(width, axisY));
    painter.drawLine(QPointF(axisX, 0), QPointF(axisX, height));

    const TTickStep step = TickStep(view.Pixel());
    const Ext left = view.Left();
    // Pixel y grows downward, so the bottom edge of the plane is top minus the height.
    const Ext right = left + view.Pixel() * view.Columns();
    const Ext top = view.Top();
    const Ext bottom = top - view.Pixel() * view.Rows();
    // Numbers go under the horizontal axis unless it lies too near the bottom for a line of text.
    const bool labelsBelow = axisY < height - metrics.height() - 2;
    // Far out from 0 the tick numbers would leave the integers; the view's
    // own limits (18 digits) keep this from happening, but stay safe.
    if (std::fabs(left / step.Value) > 1e17L || std::fabs(top / step.Value) > 1e17L) {
        painter.restore();
        return;
    }
    // The first tick is the lowest multiple of the step at or right of the left edge; k times the
    // step keeps each tick an exact multiple rather than a running sum.
    for (auto k = static_cast<std::int64_t>(std::ceil(left / step.Value)); k * step.Value <= right; ++k) {
        const double x = static_cast<double>(view.X(k * step.Value));
        painter.setPen(QColor::fromRgba(kAxis));
        painter.drawLine(QPointF(x, axisY - 3), QPointF(x, axisY + 3));
        // The origin gets a tick but no number.
        if (k == 0) continue;
        // Each number stands on the far side of its tick from 0, off the
        // circle |z| = 2 where that crosses the axis.
        const QString text = TickText(k, step.Mantissa, step.Exponent);
        const double w = metrics.horizontalAdvance(text);
        // Clamped so a number near either edge stays whole inside the panel, 2 pixels in.
        const double tx = std::clamp(k > 0 ? x + 3 : x - 3 - w, 2.0, width - w - 2.0);
        PlateText(painter, QPointF(tx, labelsBelow ? axisY + 5 + metrics.ascent() : axisY - 6), text);
    }
    // Numbers go right of the vertical axis unless it lies within 60 pixels of the right edge.
    const bool labelsRight = axisX < width - 60;
    for (auto k = static_cast<std::int64_t>(std::ceil(bottom / step.Value)); k * step.Value <= top; ++k) {
        const double y = static_cast<double>(view.Y(k * step.Value));
        painter.setPen(QColor::fromRgba(kAxis));
        painter.drawLine(QPointF(axisX - 3, y), QPointF(axisX + 3, y));
        if (k == 0) continue;
        const QString text = TickText(k, step.Mantissa, step.Exponent) + u'i';
        // Positive numbers sit above their tick, negative ones below, clamped into the panel.
        const double ty = std::clamp(k > 0 ? y - 4.0 : y + 4.0 + metrics.ascent(), metrics.ascent() + 2.0, height - 3.0);
        PlateText(painter, QPointF(labelsRight ? axisX + 6 : axisX - 6 - metrics.horizontalAdvance(text), ty), text);
    }
    painter.restore();
}

void PaintCircle(QPainter& painter, const TPlaneView& view, Ext radius)
{
    // Two passes: a wide dark stroke, then the thin circle colour centred on it.
    for (const auto& [colour, width] : {std::pair{kOutline, 3.4}, std::pair{CircleColour, 1.2}}) {
        painter.save();
        painter.setPen(QPen(QColor::fromRgba(colour), width));
        PaintCircleLine(painter, view, radius);
        painter.restore();
    }
}

namespace {

void PaintCircleLine(QPainter& painter, const TPlaneView& view, Ext radius)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setBrush(Qt::NoBrush);
    // The radius in pixels decides how the circle is drawn.
    const Ext pixels = radius / view.Pixel();
    const double diagonal = std::hypot(view.Columns(), view.Rows());
    // Up to four diagonals across, Qt draws the whole ellipse; an origin over a million pixels off
    // is skipped.
    if (pixels < 4 * diagonal) {
        const QPointF centre = ToPixel(view, {0, 0});
        if (std::abs(centre.x()) < 1e6 && std::abs(centre.y()) < 1e6) {
            painter.drawEllipse(centre, static_cast<double>(pixels), static_cast<double>(pixels));
        }
    } else {
        // Far larger than the panel: only the arc near the view, sampled in
        // the plane, where it is almost straight.
        const TPoint c = view.Centre();
        const Ext distance = std::hypot(c.Re, c.Im);
        const Ext halfDiagonal = view.Pixel() * diagonal / 2;
        // The arc reaches the view only when the view's centre is within half a diagonal of the
        // circle.
        if (std::fabs(distance - radius) <= halfDiagonal) {
            // The arc is centred on the direction from 0 to the view's centre; at the origin
            // itself, angle 0 is taken.
            const Ext angle = distance > 0 ? std::atan2(c.Im, c.Re) : 0;
            // The half-angle for an arc of about one diagonal on each side of that direction; 65
            // points make 64 short segments.
            const Ext span = 2 * halfDiagonal / radius;
            QPolygonF arc;
            for (int i = 0; i <= 64; ++i) {
                const Ext a = angle - span + 2 * span * i / 64;
                arc << ToPixel(view, {radius * std::cos(a), radius * std::sin(a)});
            }
            painter.drawPolyline(arc);
        }
    }
    painter.restore();
}

}  // namespace

void PaintCross(QPainter& painter, const TPlaneView& view, TPoint point)
{
    // Nothing is drawn for a point the view does not hold within the given 8.
    if (!view.Contains(point, 8)) return;
    const QPointF p = ToPixel(view, point);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Black 4-pixel arms under white 2-pixel ones, 9 pixels each way with flat ends, give a white
    // cross with a dark edge.
    for (const auto& [colour, width] : {std::pair{QColor(Qt::black), 4.0}, std::pair{QColor(Qt::white), 2.0}}) {
        painter.setPen(QPen(colour, width, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(p + QPointF(-9, 0), p + QPointF(9, 0));
        painter.drawLine(p + QPointF(0, -9), p + QPointF(0, 9));
    }
    painter.restore();
}

void PaintPath(QPainter& painter, const TPlaneView& view, const TPoints& members, std::size_t first, std::size_t end,
               bool blackWhite)
{
    // The end is clamped to the members; a first past the end leaves nothing to reserve and
    // nothing to draw.
    end = std::min(end, members.size());
    QVector<QLineF> lines;
    lines.reserve(static_cast<qsizetype>(end - std::min(first, end)));
    // Segment n joins member n-1 to n, so it starts at 1. With first 3 and end 6, the segments
    // 2–3, 3–4 and 4–5 are drawn, and the path reaches member first from its predecessor.
    for (std::size_t n = std::max<std::size_t>(first, 1); n < end; ++n) {
        TPoint a{members[n - 1].Re, members[n - 1].Im};
        TPoint b{members[n].Re, members[n].Im};
        // ClipSegment trims each segment to the view with a 2-pixel margin and drops those wholly
        // outside, so far members give no huge pixel coordinates.
        if (view.ClipSegment(a, b, 2)) lines.append(QLineF(ToPixel(view, a), ToPixel(view, b)));
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    // One thin stroke: an outline would double the redraw of a long orbit.
    QPen pen(blackWhite ? QColor(255, 120, 0, 210) : QColor(255, 255, 255, 150), 1.0);
    pen.setCosmetic(true);  // the raster engine's fast stroker
    painter.setPen(pen);
    painter.drawLines(lines);
    painter.restore();
}

void PaintRing(QPainter& painter, const TPlaneView& view, const TPoint& member, QRgb colour, int radius)
{
    const TPoint p{member.Re, member.Im};
    if (!view.Contains(p, radius)) return;
    const QPointF centre = ToPixel(view, p);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setBrush(Qt::NoBrush);
    // A black 4-pixel ring under a 2-pixel ring in the given colour, both of the same radius.
    painter.setPen(QPen(Qt::black, 4));
    painter.drawEllipse(centre, radius, radius);
    painter.setPen(QPen(QColor::fromRgba(colour), 2));
    painter.drawEllipse(centre, radius, radius);
    painter.restore();
}

void PaintArrows(QPainter& painter, const TPlaneView& view, const TPoints& members, std::size_t first,
                 std::size_t end, std::int64_t selected)
{
    end = std::min(end, members.size());
    const double width = view.Columns();
    const double height = view.Rows();
    const QPointF middle(width / 2, height / 2);
    constexpr double kInset = 14;
    constexpr double kCrowd = 16;  // arrows closer than this share one place
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setFont(LabelFont());
    const QFontMetrics metrics(painter.font());
    std::vector<QPointF> taken;
    TLabelPlaces labels;
    const QRectF labelArea(1, 1, width - 2, height - 2);

    // Members inside the view get no arrow; for the others, an arrowhead on the border points from
    // the view's middle toward the member.
    auto arrow = [&](std::size_t n, bool highlighted) {
        const TPoint& m = members[n];
        if (view.Contains({m.Re, m.Im})) return;
        // The direction from the middle of the view, in the plane (no pixel can hold it).
        const Ext dx = m.Re - view.Centre().Re;
        const Ext dy = m.Im - view.Centre().Im;
        const double angle = static_cast<double>(std::atan2(dy, dx));
        if (!std::isfinite(angle)) return;
        // Pixel y grows downward, hence the negated sine.
        const QPointF direction(std::cos(angle), -std::sin(angle));
        // The tip lands where the ray from the middle meets the rectangle inset kInset from the
        // edges. In a 400×300 panel, straight right gives sx = 186 and sy = 1e9, so the tip is at
        // (386, 150).
        const double sx = direction.x() != 0 ? (width / 2 - kInset) / std::abs(direction.x()) : 1e9;
        const double sy = direction.y() != 0 ? (height / 2 - kInset) / std::abs(direction.y()) : 1e9;
        const QPointF tip = middle + direction * std::min(sx, sy);
        // An arrow within kCrowd pixels of one already drawn is dropped, label and all.
        for (const QPointF& t : taken) {
            if (QLineF(t, tip).length() < kCrowd) return;
        }
        taken.push_back(tip);

        // The head is 12 pixels long and 10 wide, its base toward the middle.
        const QPointF back = tip - direction * 12;
        const QPointF side(-direction.y() * 5, direction.x() * 5);
        const QPolygonF head({tip, back + side, back - side});
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(highlighted ? QColor::fromRgba(SelectedRingColour) : QColor(Qt::white));
        painter.drawPolygon(head);

        // The label names the member and its distance from 0.
        const QString label = QStringLiteral("z%1: %2").arg(n).arg(ShortNumber(std::hypot(m.Re, m.Im)));
        const double w = metrics.horizontalAdvance(label);
        const QPointF wanted = back - direction * 4 - QPointF(w / 2, metrics.ascent() / 2.0 + 1);
        // A label that would cover an earlier one stacks above or below it; where
        // no place is free, the arrow goes without it.
        const std::optional<QPointF> box = labels.Take(wanted, QSizeF(w + 2, metrics.height() + 2), labelArea);
        if (box) HaloText(painter, *box + QPointF(1, metrics.ascent() + 1), label);
    };

    // The selected member is drawn first, so its arrow and label claim their places before any
    // other.
    if (selected >= 0 && static_cast<std::size_t>(selected) < end) arrow(static_cast<std::size_t>(selected), true);
    // The rest go from the last member down to first, so later members win crowded places over
    // earlier ones.
    for (std::size_t n = end; n-- > first;) {
        if (static_cast<std::int64_t>(n) != selected) arrow(n, false);
    }
    painter.restore();
}

void PaintNotice(QPainter& painter, const QRectF& area, const QString& text)
{
    painter.save();
    painter.setFont(DesignFont(13, true));
    // An 80-pixel band, centred vertically, inset 16 pixels from each side of the area; the text
    // wraps and centres inside it.
    const QRectF band(area.left() + 16, area.center().y() - 40, area.width() - 32, 80);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 200));
    painter.drawRoundedRect(band, 6, 6);
    painter.setPen(QColor(0x40, 0x40, 0x40));
    painter.drawText(band.adjusted(8, 4, -8, -4), Qt::AlignCenter | Qt::TextWordWrap, text);
    painter.restore();
}

}  // namespace orbitula
