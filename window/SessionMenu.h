// window/SessionMenu.h: the menu "Sitzung" of the main window: open, save and
// save as a session file, and the files opened last; whether the session
// shown has changed since, the question before it is given up, the title
// naming its file, and the recovery copy.
#pragma once

#include <exception>

#include <QObject>
#include <QString>
#include <QTimer>

#include "window/SessionMark.h"

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace orbitula {

class TForm2;
class TRecoveryCopy;

class TSessionMenu : public QObject {
    Q_OBJECT
public:
    /// Adds the menu at the end of the bar.
    TSessionMenu(TForm2* form, QMenuBar* bar);

    /// Asks first when the session shown has changed; then reads the file
    /// whole and checked off the window's thread, and only then the window
    /// takes it over. A bad file: a message naming it and the reason, nothing
    /// changed (a file that is gone leaves "Zuletzt geöffnet" too).
    bool Open(const QString& path);
    /// Writes beside and renames, off the window's thread; a failure: a
    /// message, the file as it was.
    bool SaveTo(const QString& path);

    void OpenClick();
    /// False when nothing was saved (a failure, or the dialog cancelled).
    bool SaveClick();
    bool SaveAsClick();

    /// Whether the session shown differs from the one last saved or opened,
    /// or from the fresh start.
    bool IsModified() const;
    /// Takes the session shown as the one saved (the fresh start, at creation).
    void MarkUnchanged();
    /// "Die Sitzung wurde geändert. Speichern?" when it has: true when the
    /// window may give the session up (saved or discarded), false to keep it.
    bool MayDiscard();
    /// After every command: the title's change mark.
    void Follow();

    /// Keeps a recovery copy in `folder` from now on; when an earlier run
    /// left one there, offers it first.
    void KeepRecoveryCopy(const QString& folder);
    TRecoveryCopy* Recovery() const { return m_recovery; }
    /// The window closes and the session goes: the copy goes with it.
    void EndCleanly();

    /// How long an open or save runs before its progress dialog shows.
    void SetProgressDelay(int ms) { m_progressDelay = ms; }

    /// The last files opened or saved, newest first.
    static QStringList RecentFiles();

    QMenu* Menu() const { return m_menu; }

private:
    /// Reads the file off the window's thread and shows it; a failure is told.
    bool Load(const QString& path, const QString& label);
    /// Tells the error a task ended with, but a cancel; true when there was none.
    bool Succeeded(const std::exception_ptr& error);
    void Remember(const QString& path);
    void Forget(const QString& path);
    void FillRecent();
    void Warn(const QString& text);
    void ShowTitle();
    void OfferRecovery();
    void KeepCopyUpToDate();
    TSessionMark Mark() const;

    TForm2* m_form;
    QMenu* m_menu;
    QMenu* m_recent;
    QString m_title;     // the window's own, without a file
    QString m_path;      // the file of the session shown, once opened or saved
    QString m_proposal;  // a name to offer instead (beside a picture it came from)
    TSessionMark m_saved;
    TSessionMark m_copied;  // the state the recovery copy holds
    TRecoveryCopy* m_recovery = nullptr;
    int m_progressDelay = 400;  // ms: short ones pass without a dialog flashing up
    QTimer m_tick;
};

}  // namespace orbitula
