// window/GroupBox.h: the group boxes of the window.
#pragma once

#include <QGroupBox>

namespace orbitula {

/// A group box of the classic kind: an etched frame whose top line runs
/// through the middle of the caption.
class TGroupBox : public QGroupBox {
public:
    using QGroupBox::QGroupBox;

protected:
    void paintEvent(QPaintEvent*) override;
};

}  // namespace orbitula
