/*
 * Draws a cobweb diagram for a real sequence: the graph of Re f(x, c) over the members' range, the
 * diagonal, and the staircase path between successive members. TRealMembers scans the members
 * incrementally for their real range and for the first one with an imaginary part, and
 * CobwebRefusal turns that scan, together with z and c, into a message saying why the sequence is
 * not real. X and Y share one scale on a square, so the diagonal is exactly y = x, and hit testing
 * reuses the painting geometry.
 */
#include "pictures/Cobweb.h"

#include <algorithm>
#include <cmath>

#include <QMouseEvent>
#include <QPainter>
#include <QPolygonF>
#include <QVector>

#include "parser/CQParser.h"
#include "pictures/NumberLabels.h"
#include "pictures/PlotFrame.h"
#include "view/SequenceScale.h"

namespace orbitula {

namespace {

constexpr QRgb kGraphColour = 0xFF2E7D32;
constexpr QRgb kDiagonalColour = 0xFF909090;
constexpr QRgb kPathColour = 0xC01F4E9E;
constexpr QRgb kMemberColour = 0xFF1F4E9E;
constexpr QRgb kLatestColour = 0xFFD00000;

}  // namespace

// Scans only the members added since the last call; the first call, a new generation or a shorter
// list starts over from a fresh state.
void TRealMembers::Follow(const TPoints& members, std::uint64_t generation)
{
    if (!m_followed || generation != m_generation || members.size() < m_count) *this = TRealMembers();
    m_followed = true;
    m_generation = generation;
    for (; m_count < members.size(); ++m_count) {
        const TPoint z = members[m_count];
        // Only the first index with a nonzero imaginary part is kept; a negative value means none
        // has been found so far.
        if (z.Im != 0 && m_firstComplex < 0) m_firstComplex = static_cast<std::int64_t>(m_count);
        // Only members with |Re| within Near widen the range, so a far-off member does not stretch
        // the scale.
        if (std::fabs(z.Re) <= Near) {
            m_low = std::min(m_low, z.Re);
            m_high = std::max(m_high, z.Re);
        }
    }
}

// Checks c first, then z, then the members, so the message names the first one that fails; an
// empty string means nothing was found that is not real.
QString CobwebRefusal(const std::optional<TComplex>& z, const std::optional<TComplex>& c, const TRealMembers& members)
{
    QString why;
    if (!c) why = QStringLiteral("c ist keine Zahl");
    else if (c->Im != 0) why = QStringLiteral("c ist nicht reell");
    else if (!z) why = QStringLiteral("z ist keine Zahl");
    else if (z->Im != 0) why = QStringLiteral("z ist nicht reell");
    else if (members.FirstComplex() >= 0) why = QStringLiteral("z%1 ist nicht reell").arg(members.FirstComplex());
    if (why.isEmpty()) return why;
    return QStringLiteral("Nur f\u00FCr reelle Folgen (z, c und alle Glieder mit Imagin\u00E4rteil 0): ") + why;
}

std::vector<std::optional<double>> SampleGraph(const std::u16string& formula, const TComplex& c, double from,
                                               double to, int columns)
{
    std::vector<std::optional<double>> values(static_cast<std::size_t>(std::max(columns, 0)));
    TCQParser parser;
    parser.Compile(formula);
    parser.C = c;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const double t = values.size() > 1 ? static_cast<double>(i) / static_cast<double>(values.size() - 1) : 0.0;
        // The last sample is set to exactly to, so rounding cannot miss the end: 3 columns from 0
        // to 2 give z = 0, 1, 2. A single column samples at to.
        parser.Z = {i + 1 == values.size() ? to : from + (to - from) * t, 0.0};
        try {
            TComplex result;
            parser.Evaluate(result);
            // Only the real part is kept. An exception of any kind leaves the slot empty, which
            // breaks the drawn line there.
            values[i] = result.Re;
        } catch (...) {
            // Not drawn: the formula has no value there.
        }
    }
    return values;
}

TCobwebPlot::TCobwebPlot(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CobwebPlot"));
    setMinimumSize(200, 140);
    // A square diagram: it keeps its width and leaves the rest to |z| over n.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TCobwebPlot::Follow(const TPoints& members, std::uint64_t generation, const std::u16string& formula,
                         const TComplex& c)
{
    // Kept by pointer and read again at each paint and mouse event, so the list has to outlive its
    // use here.
    m_members = &members;
    m_real.Follow(members, generation);
    m_formula = formula;
    m_c = c;
    update();
}

void TCobwebPlot::SetSelected(std::int64_t member)
{
    if (member == m_selected) return;
    m_selected = member;
    update();
}

QRectF TCobwebPlot::Square(const QRectF& area) const
{
    const double side = std::min(area.width(), area.height());
    return {area.left(), area.top(), side, side};
}

// Pads the range by 5% on each side: with Low 0 and High 10 the axis runs from -0.5 to 10.5, so 0
// lands at 0.5/11 of the width. The clamp keeps far-off values at finite coordinates.
double TCobwebPlot::X(Ext value, const QRectF& square) const
{
    const Ext span = m_real.High() - m_real.Low();
    const Ext low = m_real.Low() - span * 0.05L;
    const Ext fraction = (value - low) / (span * 1.1L);
    return square.left() + static_cast<double>(std::clamp(fraction, Ext(-4), Ext(5))) * square.width();
}

double TCobwebPlot::Y(Ext value, const QRectF& square) const
{
    // Reuses the horizontal scale, measured upwards from the bottom, so on a square the point (x,
    // x) lies on the diagonal from bottom left to top right.
    return square.bottom() - (X(value, square) - square.left());
}

std::size_t TCobwebPlot::FirstDrawn() const
{
    const std::size_t count = m_members ? m_members->size() : 0;
    // Only the latest PathMembers members are drawn and hit-tested: with 10 members and a
    // PathMembers of 4, the first one drawn is member 6.
    return count > PathMembers ? count - PathMembers : 0;
}

QPointF TCobwebPlot::PointIn(std::int64_t member, const QRectF& square) const
{
    if (!m_members || member < static_cast<std::int64_t>(FirstDrawn()) || static_cast<std::size_t>(member) >= m_members->size()) {
        // A member outside the drawn range maps to a point above and to the left of the widget.
        // Paint rings a point only if it lies inside the square.
        return {-1, -1};
    }
    const Ext x = (*m_members)[static_cast<std::size_t>(member)].Re;
    return {X(x, square), Y(x, square)};
}

QPointF TCobwebPlot::PointOf(std::int64_t member) const { return PointIn(member, Square(PlotArea(rect()))); }

std::int64_t TCobwebPlot::MemberAt(QPointF at) const
{
    if (!m_members) return -1;
    double best = PointReach * PointReach;
    std::int64_t found = -1;
    // The latest first: in a cycle many members share a point, the latest speaks for them.
    for (std::size_t n = m_members->size(); n-- > FirstDrawn();) {
        const QPointF p = PointOf(static_cast<std::int64_t>(n));
        const double dx = p.x() - at.x();
        const double dy = p.y() - at.y();
        // Squared distances are compared, so no root is needed. The strict comparison lets the
        // later member, which is found first, keep a tie.
        if (dx * dx + dy * dy < best) {
            best = dx * dx + dy * dy;
            found = static_cast<std::int64_t>(n);
        }
    }
    return found;
}

void TCobwebPlot::Paint(QPainter& painter, const QRectF& widget) const
{
    painter.save();
    painter.fillRect(widget, QColor::fromRgba(PlotBackground));
    painter.setFont(PlotFont());
    const QRectF square = Square(PlotArea(widget));
    const Ext span = m_real.High() - m_real.Low();
    const Ext low = m_real.Low() - span * 0.05L;
    const Ext high = m_real.High() + span * 0.05L;
    // One axis serves both directions because X and Y share a scale, so each tick is labelled on
    // both sides.
    const TValueAxis axis = TValueAxis::Linear(low, high);
    for (const TTick& tick : axis.Ticks(square.height(), 34)) {
        const QString label = QString::fromStdU16String(tick.Label);
        PaintValueTick(painter, square, Y(tick.Value, square), label);
        PaintColumnTick(painter, square, X(tick.Value, square), label);
    }
    PaintTitle(painter, widget, QStringLiteral("x \u2192 Re f(x, c)"), false);

    painter.save();
    painter.setClipRect(square);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor::fromRgba(kDiagonalColour), 1, Qt::DashLine));
    painter.drawLine(square.bottomLeft(), square.topRight());

    // The graph, one point per pixel column of the square, broken where f has no value.
    const int columns = std::max(2, static_cast<int>(square.width()));
    // The graph is resampled only when the formula, c, the range or the width changes; otherwise
    // the cached m_graph is reused.
    const TGraphKey key{m_formula, m_c.Re, m_c.Im, static_cast<double>(low), static_cast<double>(high), columns};
    if (!(key == m_graphKey)) {
        m_graphKey = key;
        m_graph = SampleGraph(m_formula, m_c, key.From, key.To, columns);
    }
    painter.setPen(QPen(QColor::fromRgba(kGraphColour), 1.5));
    QPolygonF piece;
    const auto flush = [&] {
        if (piece.size() > 1) painter.drawPolyline(piece);
        piece.clear();
    };
    for (int i = 0; i < columns; ++i) {
        const std::optional<double>& y = m_graph[static_cast<std::size_t>(i)];
        if (!y || !std::isfinite(*y)) {
            flush();
            continue;
        }
        // Column i sits at i/(columns - 1) of the width, exactly where X puts the sampled z, since
        // the samples span the same padded low..high range. Because columns is at least 2, the
        // divisor is never zero.
        piece.append(QPointF(square.left() + square.width() * i / (columns - 1), Y(*y, square)));
    }
    flush();

    if (m_members && !m_members->empty()) {
        // Up to the graph and across to the diagonal, member by member; the
        // segments are level or upright, so clipping keeps them exact.
        QVector<QLineF> path;
        const std::size_t first = FirstDrawn();
        for (std::size_t n = first; n + 1 < m_members->size(); ++n) {
            const Ext x = (*m_members)[n].Re;
            const Ext next = (*m_members)[n + 1].Re;
            // Each step rises upright from (x, x) on the diagonal to (x, next) on the graph, then
            // runs level to (next, next).
            path.append(QLineF(X(x, square), Y(x, square), X(x, square), Y(next, square)));
            path.append(QLineF(X(x, square), Y(next, square), X(next, square), Y(next, square)));
        }
        painter.setPen(QPen(QColor::fromRgba(kPathColour), 1));
        painter.drawLines(path);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgba(kMemberColour));
        for (std::size_t n = first; n < m_members->size(); ++n) {
            const Ext x = (*m_members)[n].Re;
            painter.drawEllipse(QPointF(X(x, square), Y(x, square)), 2.5, 2.5);
        }
        const Ext latest = m_members->back().Re;
        painter.setBrush(QColor::fromRgba(kLatestColour));
        painter.drawEllipse(QPointF(X(latest, square), Y(latest, square)), 3.5, 3.5);
    }
    painter.restore();
    PaintFrame(painter, square);
    const QPointF selected = PointIn(m_selected, square);
    // Drawn after the clip is removed, so the ring is not cut off at the square's edge.
    if (square.contains(selected)) PaintSelectionRing(painter, selected);
    painter.restore();
}

void TCobwebPlot::paintEvent(QPaintEvent*)
{
    // Paint fills the whole rectangle first, which the opaque-paint attribute set in the
    // constructor relies on.
    QPainter painter(this);
    Paint(painter, rect());
}

void TCobwebPlot::mousePressEvent(QMouseEvent* event) { m_click.Press(event->button(), event->position()); }

void TCobwebPlot::mouseReleaseEvent(QMouseEvent* event)
{
    // Only a press and release that m_click counts as a click can select a member.
    if (!m_click.IsClick(event->button(), event->position())) return;
    const std::int64_t member = MemberAt(event->position());
    if (member >= 0) emit MemberClicked(member);
}

void TCobwebPlot::mouseMoveEvent(QMouseEvent* event)
{
    const std::int64_t member = MemberAt(event->position());
    if (member < 0 || !m_members) {
        // An empty string clears the hover text, as it also does when the pointer leaves the
        // widget.
        emit Hovered(QString());
        return;
    }
    const Ext x = (*m_members)[static_cast<std::size_t>(member)].Re;
    emit Hovered(QStringLiteral("Punkt z%1 der Folge   \u00B7   x = %2").arg(member).arg(ShortNumber(x)));
}

void TCobwebPlot::leaveEvent(QEvent*) { emit Hovered(QString()); }

}  // namespace orbitula
