// pictures/PanelGestures.h: what the mouse means on a panel: a drag pans, a
// click (held back for the double-click time, so the first click of a double
// click writes nothing) picks a pixel, a double click returns to the
// overview, the wheel zooms.
#pragma once

#include <optional>

#include <QObject>
#include <QPoint>
#include <QTimer>

#include "view/PlaneView.h"

class QMouseEvent;
class QWheelEvent;
class QWidget;

namespace orbitula {

class TPanelGestures : public QObject {
    Q_OBJECT

public:
    /// Sets the cursor of `panel`, which owns it.
    explicit TPanelGestures(QWidget* panel);

    /// `view`: the panel's view when the button went down; a drag pans it.
    void Press(const QMouseEvent& event, const TPlaneView& view);
    /// While dragging: the view the drag asks for.
    std::optional<TPlaneView> Move(const QMouseEvent& event);
    void Release(const QMouseEvent& event);
    /// True for a double click with the left button; the held-back click is dropped.
    bool DoubleClick(const QMouseEvent& event);
    /// The factor the wheel zooms by (none for a wheel that turned no notch).
    static std::optional<double> Zoom(const QWheelEvent& event);

signals:
    /// A click that became no drag and no double click.
    void Clicked(QPoint pixel);

private:
    QWidget* m_panel;
    QPoint m_pressAt;
    TPlaneView m_pressView;
    bool m_pressed = false;
    bool m_dragging = false;
    QTimer m_clickTimer;
    QPoint m_clickAt;
};

}  // namespace orbitula
