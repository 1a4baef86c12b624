// TPictureWindow's part in sessions: its state written and taken over, and
// session files or pictures dropped on it.
#include <algorithm>
#include <sstream>

#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLayout>
#include <QScreen>
#include <QSpinBox>

#include "pictures/PictureWindow.h"
#include "pictures/PlanePanel.h"
#include "qtkit/DroppedSession.h"
#include "session/Session.h"

namespace orbitula {

namespace {

constexpr int kPaletteCount = static_cast<int>(std::size(PictureSessionPalettes));

}  // namespace

TPictureState TPictureWindow::SessionState() const
{
    TPictureState state;
    state.Open = isVisible();
    state.Nmax = m_nmax->value();
    state.BlackWhite = m_blackWhite->isChecked();
    const int palette = m_palette->currentIndex();
    state.Palette = PictureSessionPalettes[palette >= 0 && palette < kPaletteCount ? palette : 0];
    state.Legend = m_showLegend->isChecked();
    state.Periods = m_periods->isChecked();
    state.Smooth = m_smooth->isChecked();
    state.Sequence = m_showSequence->isChecked();
    state.WindowWidth = width();
    state.WindowHeight = height();
    state.Z = m_z->ViewState();
    state.C = m_c->ViewState();
    return state;
}

void TPictureWindow::RestoreSession(const TPictureState& state, const QRect& keepVisible)
{
    // The controls first: each redraws through its own signal, as a click would.
    m_nmax->setValue(state.Nmax);
    for (int i = 0; i < kPaletteCount; ++i) {
        if (state.Palette == PictureSessionPalettes[i]) m_palette->setCurrentIndex(i);
    }
    m_blackWhite->setChecked(state.BlackWhite);
    m_periods->setChecked(state.Periods);  // a file that asks for both gets the periods
    m_smooth->setChecked(state.Smooth);
    m_showLegend->setChecked(state.Legend);
    m_showSequence->setChecked(state.Sequence);
    // The size it had, as far as the screen allows, so the panels are as
    // wide as they were and each pixel keeps its number.
    QSize size;
    if (state.WindowWidth > 0 && state.WindowHeight > 0) {
        size = QSize(state.WindowWidth, state.WindowHeight);
        if (screen()) size = size.boundedTo(screen()->availableGeometry().size());
        size = size.expandedTo(minimumSize());
    }
    if (state.Open) {
        Open(keepVisible, size);
    } else {
        hide();
        if (size.isValid()) resize(size);
    }
    layout()->activate();
    m_z->TakeView(state.Z);
    m_c->TakeView(state.C);
}

std::string TPictureWindow::SessionText() const
{
    const TPictureState state = SessionState();
    std::ostringstream out;
    WriteSession(out, m_workbench, &state);
    return out.str();
}

void TPictureWindow::dragEnterEvent(QDragEnterEvent* event)
{
    if (!DroppedSessionFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void TPictureWindow::dropEvent(QDropEvent* event)
{
    const QString path = DroppedSessionFile(event->mimeData());
    if (path.isEmpty()) return;
    event->acceptProposedAction();
    emit SessionDropped(path);
}

}  // namespace orbitula
