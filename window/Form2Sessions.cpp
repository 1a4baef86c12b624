// TForm2's part in sessions: taking one over, and files dropped on the window.
#include <utility>

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include "window/Form2.h"
#include "window/SessionMenu.h"
#include "workbench/SessionState.h"

namespace orbitula {

namespace {

// The one local session file among the dropped things, or empty.
QString DroppedSession(const QMimeData* data)
{
    if (!data || !data->hasUrls() || data->urls().size() != 1) return {};
    const QUrl& url = data->urls().constFirst();
    if (!url.isLocalFile() || !TSessionMenu::IsSessionFile(url.toLocalFile())) return {};
    return url.toLocalFile();
}

}  // namespace

bool TForm2::OpenSession(const QString& path) { return m_sessions->Open(path); }

void TForm2::RestoreSession(TSessionState&& state)
{
    Guarded([&] { m_workbench->Restore(std::move(state)); });
}

void TForm2::dragEnterEvent(QDragEnterEvent* event)
{
    if (!DroppedSession(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void TForm2::dropEvent(QDropEvent* event)
{
    const QString path = DroppedSession(event->mimeData());
    if (path.isEmpty()) return;
    event->acceptProposedAction();
    OpenSession(path);
}

}  // namespace orbitula
