/*
 * Paints the colour key under a plane in one of three forms, chosen by the colouring. For periods
 * and for black/white it draws labelled swatches that wrap to the widget's width. For steps it
 * draws a bar in which each pixel column has the escape colour of a step on a logarithmic axis,
 * with power-of-ten ticks under it. Set and SetColouring store their values and request a repaint,
 * and the tooltip follows the colouring.
 */
#include "pictures/Legend.h"

#include <algorithm>
#include <cmath>

#include <QPainter>

namespace orbitula {

namespace {

QString ToolTipOf(TColouring colouring)
{
    switch (colouring) {
    case TColouring::Periods:
        return QStringLiteral("Farbe je Periode des Zyklus, dem die Folge zustrebt; schwarz: bis nmax keine erkannt; "
                              "grau: Betrag bei nmax gr\u00F6\u00DFer als 2");
    case TColouring::BlackWhite:
        return QStringLiteral("schwarz: Betrag bei nmax h\u00F6chstens 2; wei\u00DF: Betrag bei nmax gr\u00F6\u00DFer als 2");
    // Steps breaks out of the switch to the shared text below.
    case TColouring::Steps: break;
    }
    return QStringLiteral("Farbe je Schritt, von dem an der Betrag bis nmax gr\u00F6\u00DFer als 2 bleibt; "
                          "schwarz: Betrag bei nmax h\u00F6chstens 2");
}

}  // namespace

TLegend::TLegend(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Legend"));
    setMinimumHeight(34);
    setToolTip(ToolTipOf(m_colouring));
}

void TLegend::Set(TPalette palette, int nmax, bool smooth)
{
    m_palette = palette;
    // An nmax below 1 becomes 1, so the log span in paintEvent is 0 or more; at 1 every column
    // shows step 1.
    m_nmax = std::max(1, nmax);
    m_smooth = smooth;
    update();
}

void TLegend::SetColouring(TColouring colouring)
{
    // The same colouring again changes neither the tooltip nor the picture.
    if (colouring == m_colouring) return;
    m_colouring = colouring;
    setToolTip(ToolTipOf(colouring));
    update();
}

void TLegend::PaintSwatches(QPainter& painter, const QString& title, const std::vector<std::pair<QRgb, QString>>& swatches)
{
    // Under a narrow plane the swatches wrap to a second line.
    const QFontMetrics metrics(font());
    // The swatch side is half the height less the margins, kept between 8 and 14 pixels; at the
    // minimum height of 34 it is (34 - 6) / 2 = 14.
    const int side = std::min(14, std::max(8, (height() - 6) / 2));
    int x = 4;
    int top = 2;
    // This reads top each time it is called, so after a wrap the text is centred on the swatch of
    // the new line.
    const auto baseline = [&] { return top + side - (side - metrics.ascent()) / 2 - 1; };
    painter.setPen(palette().color(QPalette::WindowText));
    if (!title.isEmpty()) {
        painter.drawText(x, baseline(), title);
        x += metrics.horizontalAdvance(title) + 8;
    }
    for (const auto& [colour, label] : swatches) {
        const int needed = side + 3 + metrics.horizontalAdvance(label);
        // A swatch wraps only when it is not already at the start of a line (x > 4), so one item
        // wider than the widget is drawn on the current line instead of leaving an empty line
        // above it.
        if (x + needed > width() - 2 && x > 4) {
            x = 4;
            top += side + 3;
        }
        painter.fillRect(x, top, side, side, QColor::fromRgb(colour));
        painter.drawRect(x, top, side - 1, side - 1);
        painter.drawText(x + side + 3, baseline(), label);
        x += needed + 10;
    }
}

void TLegend::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_colouring == TColouring::Periods) {
        std::vector<std::pair<QRgb, QString>> swatches;
        for (int period = 1; period <= DistinctPeriodColours; ++period) {
            const QString label = period == DistinctPeriodColours ? QStringLiteral("%1, ...").arg(period) : QString::number(period);
            // Setting 0xFF000000 gives the RGB from PeriodRgb full alpha.
            swatches.emplace_back(0xFF000000 | PeriodRgb(period), label);
        }
        swatches.emplace_back(0xFF000000, QStringLiteral("keine erkannt"));
        PaintSwatches(painter, QStringLiteral("Periode"), swatches);
        return;
    }
    if (m_colouring == TColouring::BlackWhite) {
        // A single escaped outcome serves as the sample colour for the second swatch.
        const TOutcome escaped = TOutcome::Escaped(1);
        PaintSwatches(painter, QString(),
                      {{OutcomeColour(TOutcome::Inside(), TColouring::BlackWhite),
                        QStringLiteral("Betrag bei nmax=%1 h\u00F6chstens 2").arg(m_nmax)},
                       {OutcomeColour(escaped, TColouring::BlackWhite),
                        QStringLiteral("Betrag bei nmax=%1 > 2").arg(m_nmax)}});
        return;
    }
    const int left = 4;
    const int width = std::max(1, this->width() - 8);
    const int barHeight = 14;
    // Steps on a logarithmic axis, 1 at the left, nmax at the right, as the
    // many quick escapes take most of a picture.
    const double span = std::log(static_cast<double>(m_nmax));
    // stepAt(x) = nmax^(x / width); with nmax 1000 and width 300, x = 0 gives 1, x = 100 gives 10
    // and x = 200 gives 100.
    auto stepAt = [&](int x) { return span > 0 ? std::exp(span * x / width) : 1.0; };
    for (int x = 0; x < width; ++x) {
        // Without smooth colouring the step is rounded, so the bar shows whole-step bands.
        const double step = m_smooth ? stepAt(x) : std::round(stepAt(x));
        painter.setPen(QColor::fromRgb(0xFF000000 | EscapeRgb(m_palette, step, m_nmax)));
        painter.drawLine(left + x, 2, left + x, 2 + barHeight);
    }
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawRect(left, 2, width - 1, barHeight);
    const QFontMetrics metrics(font());
    const int baseline = 2 + barHeight + metrics.ascent() + 1;
    const QString last = QStringLiteral("nmax %1").arg(m_nmax);
    // The nmax label is right-aligned with a 2-pixel margin, and the tick labels stop before they
    // reach it.
    const int lastAt = this->width() - metrics.horizontalAdvance(last) - 2;
    painter.drawText(lastAt, baseline, last);
    // Ticks fall at 1, 10, 100 and so on up to nmax, placed with the same log scale as the bar;
    // with nmax 1000 and width 300 they sit at x = 0, 100, 200 and 300. The step is a long long so
    // that multiplying by 10 cannot overflow an int.
    for (long long step = 1; step <= m_nmax; step *= 10) {
        const int x = span > 0 ? static_cast<int>(width * std::log(static_cast<double>(step)) / span) : 0;
        const QString label = QString::number(step);
        // Each tick label is centred on its column but never starts left of the widget.
        const int at = std::max(0, left + x - metrics.horizontalAdvance(label) / 2);
        if (at + metrics.horizontalAdvance(label) + 6 > lastAt) break;  // nmax's own label says it
        painter.drawText(at, baseline, label);
    }
}

}  // namespace orbitula
