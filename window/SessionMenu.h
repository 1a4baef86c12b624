// window/SessionMenu.h: the menu "Sitzung" of the main window: open, save and
// save as a session file, and the files opened last.
#pragma once

#include <QObject>
#include <QString>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace orbitula {

class TForm2;

class TSessionMenu : public QObject {
    Q_OBJECT
public:
    /// Adds the menu at the end of the bar.
    TSessionMenu(TForm2* form, QMenuBar* bar);

    /// Reads the file whole and checked; only then the window takes it over.
    /// A bad file: a message naming it and the reason, nothing changed.
    bool Open(const QString& path);
    /// Writes beside and renames; a failure: a message, the file as it was.
    bool SaveTo(const QString& path);

    void OpenClick();
    void SaveClick();
    void SaveAsClick();

    /// Whether a dropped or named file is one to open as a session (a picture may carry one).
    static bool IsSessionFile(const QString& path);
    /// The last files opened or saved, newest first.
    static QStringList RecentFiles();

    QMenu* Menu() const { return m_menu; }

private:
    void Remember(const QString& path);
    void FillRecent();
    void Warn(const QString& text);

    TForm2* m_form;
    QMenu* m_menu;
    QMenu* m_recent;
    QString m_path;  // the file of the session shown, once opened or saved
};

}  // namespace orbitula
