/*
 * Draws |z_n| against n for a followed list of orbit members, optionally with Re and Im, and maps
 * mouse positions back to members. Follow keeps only the list's address and lets m_runs track it;
 * m_runs supplies the member count, the totals the value axis is built from and the per-column
 * ranges, so every method reads the count from m_runs rather than from the list. XOf and YOf are
 * the single mapping from member and value to pixel, shared by painting, PointOf and MemberAt,
 * which keeps hits in step with drawn points. The followed list must stay alive until Follow is
 * given another, since paint and mouse handlers read it through the stored pointer.
 */
#include "pictures/SequencePlot.h"

#include <algorithm>
#include <cmath>

#include <QFontMetrics>
#include <QLineF>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygonF>
#include <QVector>

#include "pictures/NumberLabels.h"
#include "pictures/PlotFrame.h"

namespace orbitula {

namespace {

constexpr QRgb kModulusColour = 0xFF1F4E9E;
constexpr QRgb kReColour = 0xFF2E8B57;
constexpr QRgb kImColour = 0xFFD2691E;

enum class TSeries { Modulus, Re, Im };

// The modulus goes through PlotModulus, as in PointOf and the selection ring, so all of them agree
// on where |z| is drawn.
Ext ValueOf(const TPoint& z, TSeries series)
{
    return series == TSeries::Re ? z.Re : series == TSeries::Im ? z.Im : PlotModulus(z);
}

// Anything other than Re or Im falls to the modulus range, matching ValueOf and ColourOf.
std::pair<Ext, Ext> RangeOf(const TSeriesRange& range, TSeries series)
{
    if (series == TSeries::Re) return {range.ReMin, range.ReMax};
    if (series == TSeries::Im) return {range.ImMin, range.ImMax};
    return {range.ModMin, range.ModMax};
}

QRgb ColourOf(TSeries series)
{
    return series == TSeries::Re ? kReColour : series == TSeries::Im ? kImColour : kModulusColour;
}

}  // namespace

// Mouse tracking lets mouseMoveEvent report hovered points without a button held; the opaque-paint
// attribute matches Paint, which fills the whole rectangle before drawing.
TSequencePlot::TSequencePlot(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("SequencePlot"));
    setMinimumSize(240, 140);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TSequencePlot::Follow(const TPoints& members, std::uint64_t generation)
{
    // A different address or generation means the list was swapped, which always needs a repaint;
    // otherwise only a changed count does, so the count is read before m_runs takes in the
    // appended members.
    const bool replaced = m_members != &members || generation != m_generation;
    const std::size_t before = m_runs.Count();
    m_members = &members;
    m_generation = generation;
    m_runs.Follow(members, generation);
    if (replaced || before != m_runs.Count()) update();
}

void TSequencePlot::SetParts(bool shown)
{
    // This setter and the two below return early on an unchanged value to spare a repaint.
    if (shown == m_parts) return;
    m_parts = shown;
    update();
}

void TSequencePlot::SetSelected(std::int64_t member)
{
    if (member == m_selected) return;
    m_selected = member;
    update();
}

void TSequencePlot::SetCycle(const QString& text, std::int64_t from)
{
    if (text == m_cycle && from == m_cycleFrom) return;
    m_cycle = text;
    m_cycleFrom = from;
    update();
}

// The axis comes from the runs' totals and whether parts are shown, so it can switch scale as
// members are appended or parts toggled.
bool TSequencePlot::Logarithmic() const { return Axis().Logarithmic(); }

// Two layouts. When members outnumber pixel columns, member n goes to integer column n * columns /
// count, centred in it: 1000 members over 250 columns put member 7 in column 1, at left + 1.5.
// Otherwise each member gets an equal slot of width / count and sits at its centre: 4 members over
// 200 px put member 1 at left + 75. An empty list counts as one member so nothing divides by zero.
double TSequencePlot::XOf(std::size_t member, const QRectF& area) const
{
    const std::size_t count = std::max<std::size_t>(m_runs.Count(), 1);
    // Floored to whole pixels and at least 1, so a zero-width area still yields one column.
    const auto columns = static_cast<std::size_t>(std::max(1.0, std::floor(area.width())));
    if (count > columns) return area.left() + static_cast<double>(member * columns / count) + 0.5;
    return area.left() + (static_cast<double>(member) + 0.5) * area.width() / static_cast<double>(count);
}

double TSequencePlot::YOf(Ext value, const TValueAxis& axis, const QRectF& area) const
{
    // Clamping to [-1, 2] keeps far-off values within one plot height above or below the area, so
    // lines to them stay drawable; Paint's clip hides the excess.
    const double fraction = std::clamp(axis.Fraction(value), -1.0, 2.0);
    return area.bottom() - fraction * area.height();
}

QPointF TSequencePlot::PointOf(std::int64_t member) const
{
    // (-1, -1) stands for no point: no list followed, or the member is outside the counted range.
    if (!m_members || member < 0 || static_cast<std::size_t>(member) >= m_runs.Count()) return {-1, -1};
    const QRectF area = PlotArea(rect());
    const auto n = static_cast<std::size_t>(member);
    return {XOf(n, area), YOf(PlotModulus((*m_members)[n]), Axis(), area)};
}

// Rather than scanning every member, it narrows to the few whose x can lie near the cursor, then
// compares squared distances to each shown series' point; the <= comparison hands ties to the
// later member.
std::int64_t TSequencePlot::MemberAt(QPointF at) const
{
    const std::size_t count = m_runs.Count();
    const QRectF area = PlotArea(rect());
    if (!m_members || count == 0) return -1;
    // The hit box reaches PointReach beyond the area, so points on its edge can still be picked.
    if (!area.adjusted(-PointReach, -PointReach, PointReach, PointReach).contains(at)) return -1;
    const auto columns = static_cast<std::size_t>(std::max(1.0, std::floor(area.width())));
    // Clamped at zero so a cursor just left of the area maps to column 0 instead of wrapping when
    // cast to an unsigned column.
    const double offset = std::max(0.0, at.x() - area.left());
    std::size_t from = 0;
    std::size_t to = 0;  // exclusive
    if (count > columns) {
        // Member n lies in column n * columns / count; the columns within reach.
        const auto reach = static_cast<std::size_t>(PointReach) + 1;
        const auto column = static_cast<std::size_t>(offset);
        const std::size_t first = column > reach ? column - reach : 0;
        const std::size_t last = std::min(columns, column + reach + 1);
        // Rounding up inverts n * columns / count: the first member landing in column first is
        // ceil(first * count / columns). With 1000 members over 250 columns each column holds 4,
        // so columns first to last - 1 cover members 4 * first up to 4 * last.
        from = (first * count + columns - 1) / columns;
        to = std::min(count, (last * count + columns - 1) / columns);
    } else {
        // In the slot layout the cursor's slot n and one neighbour on each side are checked.
        const auto n = static_cast<std::size_t>(offset * static_cast<double>(count) / area.width());
        from = n > 1 ? n - 1 : 0;
        to = std::min(count, n + 2);
    }
    const TValueAxis axis = Axis();
    std::int64_t best = -1;
    // Starting at reach squared makes anything farther than PointReach a miss, leaving best at -1.
    double bestDistance = PointReach * PointReach;
    for (std::size_t n = from; n < to; ++n) {
        const TPoint z = (*m_members)[n];
        const double x = XOf(n, area);
        for (const TSeries series : {TSeries::Modulus, TSeries::Re, TSeries::Im}) {
            // Re and Im points can be hit only while they are drawn.
            if (series != TSeries::Modulus && !m_parts) continue;
            const double dx = x - at.x();
            const double dy = YOf(ValueOf(z, series), axis, area) - at.y();
            const double distance = dx * dx + dy * dy;
            if (distance <= bestDistance) {
                bestDistance = distance;
                best = static_cast<std::int64_t>(n);
            }
        }
    }
    return best;
}

// Takes any painter and rectangle; the outer save and restore hand the painter back as it came.
void TSequencePlot::Paint(QPainter& painter, const QRectF& widget) const
{
    painter.save();
    painter.fillRect(widget, QColor::fromRgba(PlotBackground));
    painter.setFont(PlotFont());
    const QRectF area = PlotArea(widget);
    const TValueAxis axis = Axis();
    const std::size_t count = m_runs.Count();

    for (const TTick& tick : axis.Ticks(area.height(), 34)) {
        PaintValueTick(painter, area, YOf(tick.Value, axis, area), QString::fromStdU16String(tick.Label));
    }
    for (const std::size_t n : MemberTicks(count, area.width(), 64)) {
        PaintColumnTick(painter, area, XOf(n, area), QString::number(n));
    }
    QString title = QStringLiteral("|z\u2099| \u00FCber n, %1 Achse")
                        .arg(axis.Logarithmic() ? QStringLiteral("logarithmische") : QStringLiteral("lineare"));
    PaintTitle(painter, widget, title, false);
    if (m_parts) {
        // The Re and Im legends follow the title after three spaces' advance, Im 24 px further on,
        // each in its series' colour.
        const double at = QFontMetricsF(painter.font()).horizontalAdvance(title + QStringLiteral("   "));
        PaintTitle(painter, widget.adjusted(at, 0, 0, 0), QStringLiteral("Re"), false, kReColour);
        PaintTitle(painter, widget.adjusted(at + 24, 0, 0, 0), QStringLiteral("Im"), false, kImColour);
    }
    if (!m_cycle.isEmpty()) PaintTitle(painter, widget, m_cycle, true, 0xFF800000);

    // The inner save with the area clip keeps the escape line, the cycle mark and the series off
    // the ticks and titles; it is restored before the frame and the selection ring, so the ring
    // may reach past the area.
    painter.save();
    painter.setClipRect(area);
    const double escapeY = YOf(2, axis, area);
    painter.setPen(QPen(QColor::fromRgba(EscapeLineColour), 1, Qt::DashLine));
    painter.drawLine(QPointF(area.left(), escapeY), QPointF(area.right(), escapeY));
    painter.setPen(QColor::fromRgba(EscapeLineColour));
    const QFontMetricsF metrics(painter.font());
    const QString escapeLabel = QStringLiteral("|z| = 2");
    // The escape label sits just above its line unless that would cross the area's top, then just
    // below it.
    const double labelY = escapeY - area.top() > metrics.height() ? escapeY - 3 : escapeY + metrics.ascent() + 2;
    painter.drawText(QPointF(area.right() - metrics.horizontalAdvance(escapeLabel) - 4, labelY), escapeLabel);
    // The cycle line is drawn only when its start member is among the counted members.
    if (m_cycleFrom >= 0 && static_cast<std::size_t>(m_cycleFrom) < count) {
        // Where the exact repeat begins.
        const double x = XOf(static_cast<std::size_t>(m_cycleFrom), area);
        painter.setPen(QPen(QColor(0x80, 0x00, 0x00), 1, Qt::DotLine));
        painter.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
    }

    const auto columns = static_cast<int>(std::max(1.0, std::floor(area.width())));
    // With parts shown the modulus is drawn last, so it stays on top of Re and Im.
    std::vector<TSeries> series{TSeries::Modulus};
    if (m_parts) series = {TSeries::Re, TSeries::Im, TSeries::Modulus};
    // Past one member per column, each column becomes one vertical line from its least to its
    // largest value, so the drawing cost follows the width, not the list length.
    if (m_members && count > static_cast<std::size_t>(columns)) {
        // A column's least and largest value: as many lines as columns, however many members.
        const std::vector<TSeriesRange> ranges = m_runs.Columns(columns);
        QVector<QLineF> lines;
        lines.reserve(columns);
        for (const TSeries s : series) {
            lines.clear();
            double previousLow = 0, previousHigh = 0;
            bool previous = false;
            for (int c = 0; c < columns; ++c) {
                const TSeriesRange& range = ranges[static_cast<std::size_t>(c)];
                // An empty column breaks the chain, so the next column is not joined across the
                // gap.
                if (range.Empty()) {
                    previous = false;
                    continue;
                }
                const auto [low, high] = RangeOf(range, s);
                double top = YOf(high, axis, area);
                double bottom = YOf(low, axis, area);
                // Joined to the column before, so a steady climb reads as a line, not dots.
                if (previous) {
                    top = std::min(top, previousHigh);
                    bottom = std::max(bottom, previousLow);
                }
                previousHigh = YOf(high, axis, area);
                previousLow = YOf(low, axis, area);
                previous = true;
                const double x = area.left() + c + 0.5;
                // At least one pixel tall, so a column holding a single value still shows.
                lines.append(QLineF(x, top, x, std::max(bottom, top + 1)));
            }
            painter.setPen(QColor::fromRgba(ColourOf(s)));
            painter.drawLines(lines);
        }
    } else if (m_members && count > 0) {
        // Antialiasing is set only for this sparse case; the inner restore undoes it.
        painter.setRenderHint(QPainter::Antialiasing);
        for (const TSeries s : series) {
            QPolygonF points;
            points.reserve(static_cast<int>(count));
            for (std::size_t n = 0; n < count; ++n) points.append(QPointF(XOf(n, area), YOf(ValueOf((*m_members)[n], s), axis, area)));
            const QColor colour = QColor::fromRgba(ColourOf(s));
            painter.setPen(QPen(colour, 1));
            painter.drawPolyline(points);
            painter.setBrush(colour);
            painter.setPen(Qt::NoPen);
            // Dots shrink from 2.5 to 1.5 px above 200 members.
            const double radius = count <= 200 ? 2.5 : 1.5;
            for (const QPointF& p : points) painter.drawEllipse(p, radius, radius);
            painter.setBrush(Qt::NoBrush);
        }
    }
    painter.restore();
    PaintFrame(painter, area);
    // The ring marks the selected member's |z| point, only while that member is among the counted
    // ones.
    if (m_selected >= 0 && static_cast<std::size_t>(m_selected) < count && m_members) {
        const auto n = static_cast<std::size_t>(m_selected);
        PaintSelectionRing(painter, QPointF(XOf(n, area), YOf(PlotModulus((*m_members)[n]), axis, area)));
    }
    painter.restore();
}

void TSequencePlot::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    Paint(painter, rect());
}

void TSequencePlot::mousePressEvent(QMouseEvent* event) { m_click.Press(event->button(), event->position()); }

void TSequencePlot::mouseReleaseEvent(QMouseEvent* event)
{
    // Only a release that m_click accepts as a click on the pressed button picks a member.
    if (!m_click.IsClick(event->button(), event->position())) return;
    const std::int64_t member = MemberAt(event->position());
    if (member >= 0) emit MemberClicked(member);
}

void TSequencePlot::mouseMoveEvent(QMouseEvent* event)
{
    const std::int64_t member = MemberAt(event->position());
    // An empty status clears the status line when no point is within reach.
    if (member < 0 || !m_members) {
        emit Hovered(QString());
        return;
    }
    const TPoint z = (*m_members)[static_cast<std::size_t>(member)];
    // The modulus is always reported, Re and Im only while they are shown.
    QString text = QStringLiteral("Punkt z%1 der Folge   \u00B7   |z| = %2").arg(member).arg(ShortNumber(PlotModulus(z)));
    if (m_parts) text += QStringLiteral(", Re = %1, Im = %2").arg(ShortNumber(z.Re), ShortNumber(z.Im));
    emit Hovered(text);
}

// Leaving the widget clears the status, since no move event follows.
void TSequencePlot::leaveEvent(QEvent*) { emit Hovered(QString()); }

}  // namespace orbitula
