// window/Connector.h: the green bars and arrows that show the way of a value.
#pragma once

#include <QImage>
#include <QWidget>

namespace orbitula {

/// A bar or an arrow of the connector graphics. Transparent where it draws
/// nothing, and blind to the mouse like a picture on the form.
class TConnector : public QWidget {
public:
    /// A null picture makes a green bar filling the widget.
    TConnector(QWidget* parent, QImage picture);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QImage m_picture;
};

}  // namespace orbitula
