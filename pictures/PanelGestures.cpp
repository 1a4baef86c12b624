/*
 * Turns a panel's mouse events into gestures: a left-button drag into a panned view, a still click
 * into a delayed Clicked signal, a double click into a cancelled click, and wheel notches into a
 * zoom factor. Press stores the press point and the view at that moment. Move and Release then
 * decide between drag and click from the distance moved since that point. A click is only reported
 * once the single-shot timer runs out, which gives DoubleClick the chance to stop it first.
 */
#include "pictures/PanelGestures.h"

#include <cmath>

#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

namespace orbitula {

namespace {

// Measured as Manhattan length: a move of 2 right and 1 down (3) still counts as a click, while 2
// and 2 (4) starts a drag.
constexpr int kDragThreshold = 3;  // pixels the mouse may move and still click

}  // namespace

TPanelGestures::TPanelGestures(QWidget* panel) : QObject(panel), m_panel(panel)
{
    m_panel->setCursor(Qt::CrossCursor);
    m_clickTimer.setSingleShot(true);
    // The pixel reported is the one stored at release. It goes out only if DoubleClick did not
    // stop the timer before it fired.
    connect(&m_clickTimer, &QTimer::timeout, this, [this] { emit Clicked(m_clickAt); });
}

void TPanelGestures::Press(const QMouseEvent& event, const TPlaneView& view)
{
    if (event.button() != Qt::LeftButton) return;
    m_pressed = true;
    m_dragging = false;
    m_pressAt = event.position().toPoint();
    m_pressView = view;
}

std::optional<TPlaneView> TPanelGestures::Move(const QMouseEvent& event)
{
    // Hover moves and moves after the left button came up fall out here, as does a Move with no
    // left press recorded.
    if (!m_pressed || !(event.buttons() & Qt::LeftButton)) return std::nullopt;
    const QPoint moved = event.position().toPoint() - m_pressAt;
    // Once past the threshold the drag lasts until release, even if the mouse comes back near the
    // press point.
    if (!m_dragging && moved.manhattanLength() > kDragThreshold) {
        m_dragging = true;
        m_panel->setCursor(Qt::ClosedHandCursor);
    }
    if (!m_dragging) return std::nullopt;
    // Always pans the view stored at press time by the whole offset since the press, so each Move
    // returns an absolute view and nothing adds up across moves.
    return m_pressView.Panned(moved.x(), moved.y());
}

void TPanelGestures::Release(const QMouseEvent& event)
{
    // After DoubleClick has cleared m_pressed, the release that follows a double click returns
    // here and starts no new click timer.
    if (event.button() != Qt::LeftButton || !m_pressed) return;
    m_pressed = false;
    if (m_dragging) {
        m_dragging = false;
        m_panel->setCursor(Qt::CrossCursor);
        return;
    }
    m_clickAt = event.position().toPoint();
    // A second click within this interval turns into a double click, and DoubleClick then stops
    // the timer.
    m_clickTimer.start(QApplication::doubleClickInterval());
}

bool TPanelGestures::DoubleClick(const QMouseEvent& event)
{
    if (event.button() != Qt::LeftButton) return false;
    m_clickTimer.stop();
    // Clearing the press makes the release that ends the double click do nothing.
    m_pressed = false;
    return true;
}

std::optional<double> TPanelGestures::Zoom(const QWheelEvent& event)
{
    const int delta = event.angleDelta().y();
    // A wheel that only turns sideways, or reports no vertical angle, gives no zoom.
    if (delta == 0) return std::nullopt;
    // angleDelta counts 120 per standard notch. One notch up gives 1.25, one down gives 1/1.25 =
    // 0.8, and half a notch (60) gives about 1.118.
    return std::pow(1.25, delta / 120.0);
}

}  // namespace orbitula
