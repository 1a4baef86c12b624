/*
 * Paints one connector: its picture at the top-left corner, or a solid green fill of the whole
 * widget when the picture is null. Mouse events pass through it to the controls beneath.
 */
#include "window/Connector.h"

#include <QPainter>

#include "window/Controls.h"

namespace orbitula {

TConnector::TConnector(QWidget* parent, QImage picture) : QWidget(parent), m_picture(std::move(picture))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TConnector::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_picture.isNull()) painter.fillRect(rect(), Rgb(kGreen));
    else painter.drawImage(0, 0, m_picture);
}

}  // namespace orbitula
