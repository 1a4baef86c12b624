// window/HelpWindow.h: the bundled help page in a window of the program's
// own, for a desktop that cannot open it.
#pragma once

#include <QTextBrowser>
#include <QUrl>

namespace orbitula {

/// A plain HTML viewer: the links inside the page lead to their places in it,
/// links out of it go to the desktop.
class THelpWindow : public QTextBrowser {
public:
    /// page: the bundled help page; empty when there is none.
    THelpWindow(QWidget* owner, const QUrl& page);

protected:
    /// Escape closes it, as it closes a dialog.
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace orbitula
