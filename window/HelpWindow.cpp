/*
 * Opens the help page in a top-level window that belongs to its owner, shows a short note instead
 * when no page is given, and closes on a bare Escape.
 */
#include "window/HelpWindow.h"

#include <QKeyEvent>

namespace orbitula {

THelpWindow::THelpWindow(QWidget* owner, const QUrl& page) : QTextBrowser(owner)
{
    // A window of its own that goes with its owner.
    setWindowFlag(Qt::Window);
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Orbitula - Hilfe"));
    setAccessibleName(QStringLiteral("Hilfe"));
    setAccessibleDescription(QStringLiteral("Die Hilfeseite des Programms"));
    setOpenExternalLinks(true);
    resize(720, 640);
    if (page.isEmpty()) setHtml(QStringLiteral("<p>Die Hilfeseite wurde nicht gefunden.</p>"));
    else setSource(page);
}

void THelpWindow::keyPressEvent(QKeyEvent* event)
{
    // Only Escape without modifiers closes; every other key, modified Escape included, goes to the
    // browser's own handling.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QTextBrowser::keyPressEvent(event);
}

}  // namespace orbitula
