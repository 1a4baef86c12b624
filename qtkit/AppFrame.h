// qtkit/AppFrame.h: the application frame around the main window: the
// application title, the notice dialog, the error box and the guard that
// reports every error escaping an event handler. The one Qt piece of runtime/.
#pragma once

#include <exception>

#include <QApplication>
#include <QString>

class QWidget;

namespace orbitula {

/// The title for an executable path: the part after the last "/", cut before
/// its first ".", every character after the first in lower case.
/// "/opt/ZAHLEN.EXE" gives "Zahlen", "/x/rechner.v2.exe" gives "rechner".
QString TitleFromExecutablePath(const QString& path);

/// The application title, fixed when TApplication is created (derived from the
/// running executable if no TApplication exists). Caption of both dialogs.
QString ApplicationTitle();

/// The closing-period rule of runtime/Errors.h for a QString.
QString WithClosingPeriod(const QString& message);

/// The message an error carries (what() read as UTF-8; empty for a non-standard exception).
QString ErrorMessage(std::exception_ptr error);

/// Modal notice: caption the application title, no icon, one default "OK"
/// button; Enter, Escape and the close box close it. Centred on the screen.
/// Every box here quotes a long input short, so it fits on the screen.
void ShowNotice(const QString& text);

/// Modal warning box over parent: caption the application title, the warning
/// icon, one OK button.
void ShowWarning(QWidget* parent, const QString& text, const QString& objectName = QString());

/// Modal error box for an error that escaped an event handler: releases any
/// mouse grab first, shows the message by the "." rule with the error icon and
/// one OK button, then gives the active window and the focus back.
void ReportUnhandledError(std::exception_ptr error);

/// The application object. Its notify() is the last guard: an error that
/// escapes any event handler is reported and the event loop goes on. Qt's own
/// texts are German when Qt's German translation is installed.
class TApplication : public QApplication {
public:
    TApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace orbitula
