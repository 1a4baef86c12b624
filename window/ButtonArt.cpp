/*
 * Draws the form's pictures in code rather than loading them. ArrowPicture sets green pixels row
 * by row into a transparent 32 x 32 image. ResetPicture paints an antialiased circle with a radial
 * gradient and puts a white arrow on it.
 */
#include "window/ButtonArt.h"

#include <QPainter>
#include <QRadialGradient>

namespace orbitula {

QImage ArrowPicture(TArrow direction)
{
    QImage picture(32, 32, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    const QRgb green = qRgb(0x00, 0x80, 0x00);
    // Colours the pixels from..to of one row, both ends included.
    const auto span = [&](int row, int from, int to) {
        for (int x = from; x <= to; ++x) picture.setPixel(x, row, green);
    };
    switch (direction) {
    case TArrow::Up:
        // The tip is the single pixel (15, 0). Each k adds two rows of width 2k+1, so with k = 9
        // rows 17 and 18 run from 6 to 24, which is 19 pixels.
        span(0, 15, 15);
        for (int k = 1; k <= 9; ++k) {
            span(2 * k - 1, 15 - k, 15 + k);
            span(2 * k, 15 - k, 15 + k);
        }
        break;
    case TArrow::Right:
        // The middle row runs 13..31. The rows d above and below it end two pixels earlier for
        // each step, so with d = 9 rows 6 and 24 span only 13..14.
        span(15, 13, 31);
        for (int d = 1; d <= 9; ++d) {
            span(15 - d, 13, 32 - 2 * d);
            span(15 + d, 13, 32 - 2 * d);
        }
        break;
    case TArrow::Left:
        // This mirrors the right arrow: the middle row is 0..18, and row 15±d starts at 2d-1, so
        // with d = 9 rows 6 and 24 span 17..18.
        span(15, 0, 18);
        for (int d = 1; d <= 9; ++d) {
            span(15 - d, 2 * d - 1, 18);
            span(15 + d, 2 * d - 1, 18);
        }
        break;
    }
    return picture;
}

QPixmap ResetPicture()
{
    QImage picture(16, 16, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QRadialGradient shine(QPointF(5.5, 5.0), 10.0);
    shine.setColorAt(0.0, QColor(0x7F, 0xA8, 0xFF));
    shine.setColorAt(1.0, QColor(0x00, 0x2C, 0xB8));
    painter.setPen(QColor(0x00, 0x1E, 0x80));
    painter.setBrush(shine);
    painter.drawEllipse(QRectF(0.5, 0.5, 15.0, 15.0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    // The triangle is the arrowhead pointing left; the rectangle after it is the shaft,
    // overlapping the head's flat side.
    painter.drawPolygon(QPolygonF({QPointF(3.0, 8.0), QPointF(8.0, 3.5), QPointF(8.0, 12.5)}));
    painter.drawRect(QRectF(7.5, 6.5, 5.0, 3.0));
    painter.end();
    return QPixmap::fromImage(picture);
}

}  // namespace orbitula
