/*
 * Paints the group box itself: an etched frame whose top edge lies at half the caption's height,
 * with the caption drawn across that edge.
 */
#include "window/GroupBox.h"

#include <QPainter>
#include <qdrawutil.h>

namespace orbitula {

void TGroupBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QFontMetrics metrics(font());
    const int middle = metrics.height() / 2;
    qDrawShadeRect(&painter, QRect(0, middle, width(), height() - middle), palette(), true, 1);
    const QRect caption(8, 0, metrics.horizontalAdvance(title()), metrics.height());
    // The button-coloured patch hides the frame line behind the caption before the text goes on
    // it.
    painter.fillRect(caption, palette().button());
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(caption, Qt::AlignLeft | Qt::AlignVCenter, title());
}

}  // namespace orbitula
