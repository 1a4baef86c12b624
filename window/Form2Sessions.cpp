// TForm2's part in sessions: taking one over, the picture window's part,
// files dropped on the window, and the question before closing.
#include <utility>

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>

#include "pictures/PictureWindow.h"
#include "qtkit/DroppedSession.h"
#include "window/Form2.h"
#include "window/SessionMenu.h"
#include "workbench/SessionState.h"

namespace orbitula {

bool TForm2::OpenSession(const QString& path) { return m_sessions->Open(path); }

void TForm2::RestoreSession(TSessionState&& state)
{
    Guarded([&] { m_workbench->Restore(std::move(state)); });
}

TPictureState TForm2::PictureSession() const
{
    return m_pictures ? m_pictures->SessionState() : TPictureState{};
}

void TForm2::RestorePictures(const TPictureState& state)
{
    // A window never opened already has the defaults.
    if (!m_pictures && state == TPictureState{}) return;
    CreatePictures();
    m_pictures->RestoreSession(state, ListsOnScreen());
}

void TForm2::dragEnterEvent(QDragEnterEvent* event)
{
    if (!DroppedSessionFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void TForm2::dropEvent(QDropEvent* event)
{
    const QString path = DroppedSessionFile(event->mimeData());
    if (path.isEmpty()) return;
    event->acceptProposedAction();
    OpenSession(path);
}

void TForm2::closeEvent(QCloseEvent* event)
{
    if (!m_sessions->MayDiscard()) {
        event->ignore();
        return;
    }
    m_sessions->EndCleanly();
    QMainWindow::closeEvent(event);
}

}  // namespace orbitula
