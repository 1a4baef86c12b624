#include "window/SessionMenu.h"

#include <exception>
#include <utility>

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QSettings>

#include "qtkit/AppFrame.h"
#include "qtkit/DroppedSession.h"
#include "session/Session.h"
#include "window/Form2.h"

namespace orbitula {

namespace {

constexpr int kRecentCount = 6;
const QString kFilter = QStringLiteral("Orbitula-Sitzungen (*.orbitula)");
const QString kRecentKey = QStringLiteral("Sitzung/ZuletztGeoeffnet");

QSettings Settings() { return QSettings(QStringLiteral("Orbitula"), QStringLiteral("Orbitula")); }

std::string LocalPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

}  // namespace

TSessionMenu::TSessionMenu(TForm2* form, QMenuBar* bar)
    : QObject(form), m_form(form), m_menu(bar->addMenu(QStringLiteral("Sitzung")))
{
    m_menu->setObjectName(QStringLiteral("Sitzung1"));
    QAction* open = m_menu->addAction(QStringLiteral("\u00D6ffnen..."));
    open->setObjectName(QStringLiteral("SitzungOeffnen1"));
    open->setShortcut(QKeySequence::Open);
    QAction* save = m_menu->addAction(QStringLiteral("Speichern"));
    save->setObjectName(QStringLiteral("SitzungSpeichern1"));
    save->setShortcut(QKeySequence::Save);
    QAction* saveAs = m_menu->addAction(QStringLiteral("Speichern unter..."));
    saveAs->setObjectName(QStringLiteral("SitzungSpeichernUnter1"));
    m_recent = m_menu->addMenu(QStringLiteral("Zuletzt ge\u00F6ffnet"));
    m_recent->setObjectName(QStringLiteral("ZuletztGeoeffnet1"));
    // The shortcuts work while the menu is closed, from anywhere in the window.
    form->addAction(open);
    form->addAction(save);
    connect(open, &QAction::triggered, this, &TSessionMenu::OpenClick);
    connect(save, &QAction::triggered, this, &TSessionMenu::SaveClick);
    connect(saveAs, &QAction::triggered, this, &TSessionMenu::SaveAsClick);
    connect(m_recent, &QMenu::aboutToShow, this, &TSessionMenu::FillRecent);
    FillRecent();
}

bool TSessionMenu::IsSessionFile(const QString& path) { return IsSessionFileName(path); }

QStringList TSessionMenu::RecentFiles() { return Settings().value(kRecentKey).toStringList(); }

void TSessionMenu::Remember(const QString& path)
{
    // "Speichern" writes session files only, never over a picture: opened
    // from one, the session is yet to be named.
    m_path = path.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive) ? QString() : path;
    QStringList files = RecentFiles();
    const QString absolute = QFileInfo(path).absoluteFilePath();
    files.removeAll(absolute);
    files.prepend(absolute);
    while (files.size() > kRecentCount) files.removeLast();
    Settings().setValue(kRecentKey, files);
}

void TSessionMenu::FillRecent()
{
    m_recent->clear();
    const QStringList files = RecentFiles();
    for (const QString& file : files) {
        QAction* action = m_recent->addAction(QDir::toNativeSeparators(file));
        connect(action, &QAction::triggered, this, [this, file] { Open(file); });
    }
    m_recent->setEnabled(!files.isEmpty());
}

void TSessionMenu::Warn(const QString& text)
{
    QMessageBox box(QMessageBox::Warning, ApplicationTitle(), text, QMessageBox::Ok, m_form);
    box.setObjectName(QStringLiteral("SessionError"));
    box.exec();
}

bool TSessionMenu::Open(const QString& path)
{
    TSession session;
    try {
        session = LoadSessionFile(LocalPath(path));
    } catch (const std::exception& e) {
        Warn(QString::fromStdString(e.what()));
        return false;
    }
    m_form->RestoreSession(std::move(session.State));
    if (session.Pictures) m_form->RestorePictures(*session.Pictures);
    Remember(path);
    return true;
}

bool TSessionMenu::SaveTo(const QString& path)
{
    try {
        const TPictureState pictures = m_form->PictureSession();
        SaveSessionFile(LocalPath(path), m_form->Workbench(), &pictures);
    } catch (const std::exception& e) {
        Warn(QString::fromStdString(e.what()));
        return false;
    }
    Remember(path);
    return true;
}

void TSessionMenu::OpenClick()
{
    QFileDialog dialog(m_form, QStringLiteral("Sitzung \u00F6ffnen"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({QStringLiteral("Orbitula-Sitzungen und Bilder mit Sitzung (*.orbitula *.png)"), kFilter,
                           QStringLiteral("Alle Dateien (*)")});
    const QStringList recent = RecentFiles();
    const QString last = !m_path.isEmpty() ? m_path : recent.value(0);
    dialog.setDirectory(last.isEmpty() ? QDir::homePath() : QFileInfo(last).absolutePath());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    Open(dialog.selectedFiles().constFirst());
}

void TSessionMenu::SaveClick()
{
    if (m_path.isEmpty()) SaveAsClick();
    else SaveTo(m_path);
}

void TSessionMenu::SaveAsClick()
{
    QFileDialog dialog(m_form, QStringLiteral("Sitzung speichern unter"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters({kFilter});
    dialog.setDefaultSuffix(QStringLiteral("orbitula"));
    // The dialog itself asks before it replaces a file.
    if (m_path.isEmpty()) {
        dialog.setDirectory(QDir::homePath());
        dialog.selectFile(QStringLiteral("Sitzung.orbitula"));
    } else {
        dialog.selectFile(m_path);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    SaveTo(dialog.selectedFiles().constFirst());
}

}  // namespace orbitula
