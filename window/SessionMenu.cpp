/*
 * Runs the main window's session menu. Opening and saving go through Load and SaveTo, which do the
 * file work through RunSessionTask and then record the path in the recent list and the saved mark.
 * Whether the session has changed is decided each time by comparing a fresh TSessionMark with
 * m_saved, and the title's change mark follows from that. A timer every three seconds refreshes
 * the title and, through KeepCopyUpToDate, writes the recovery copy when the mark differs from
 * both m_saved and m_copied. Open asks MayDiscard before loading, and EndCleanly stops the timer
 * and removes the copy.
 */
#include "window/SessionMenu.h"

#include <exception>
#include <utility>

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>

#include "qtkit/AppFrame.h"
#include "session/Session.h"
#include "window/Form2.h"
#include "window/RecoveryCopy.h"
#include "window/SessionTask.h"

namespace orbitula {

namespace {

// Remember keeps at most this many entries in the recent list and drops the oldest from the end.
constexpr int kRecentCount = 6;
// How often the recovery copy and the title catch up with changes the
// window is not told of (the picture window's views).
constexpr int kTickMs = 3000;
const QString kFilter = QStringLiteral("Orbitula-Sitzungen (*.orbitula)");
// Settings key under which the recent list is stored as a string list, newest first.
const QString kRecentKey = QStringLiteral("Sitzung/ZuletztGeoeffnet");

// A new QSettings for each read or write; the same organisation and application names select the
// same store every time.
QSettings Settings() { return QSettings(QStringLiteral("Orbitula"), QStringLiteral("Orbitula")); }

// Converts to the local 8-bit file name encoding that the session file functions take.
std::string LocalPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

// A .png, in any letter case, is a picture that may carry a session; Remember treats it apart from
// session files.
bool IsPicture(const QString& path) { return path.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive); }

}  // namespace

// m_title keeps the window's title as it is at construction, so that ShowTitle can later put the
// file name in front of it.
TSessionMenu::TSessionMenu(TForm2* form, QMenuBar* bar)
    : QObject(form), m_form(form), m_menu(bar->addMenu(QStringLiteral("Sitzung"))), m_title(form->windowTitle())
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
    // The submenu is filled once now, so it starts disabled when the list is empty, and again each
    // time it is about to show, so that later changes appear.
    FillRecent();
    connect(&m_tick, &QTimer::timeout, this, &TSessionMenu::KeepCopyUpToDate);
    // The ticks start with the menu, so the title and the recovery copy follow changes from the
    // start.
    m_tick.start(kTickMs);
}

QStringList TSessionMenu::RecentFiles() { return Settings().value(kRecentKey).toStringList(); }

TSessionMark TSessionMenu::Mark() const { return TSessionMark::Of(m_form->Workbench(), m_form->PictureSession()); }

// Any difference in head, generation or member count counts as a change, even one the user has
// undone by hand.
bool TSessionMenu::IsModified() const { return Mark() != m_saved; }

void TSessionMenu::MarkUnchanged()
{
    m_saved = Mark();
    ShowTitle();
}

void TSessionMenu::Follow() { ShowTitle(); }

void TSessionMenu::ShowTitle()
{
    // Example: m_path "/data/a.orbitula" gives "a.orbitula[*] – " followed by the window's own
    // title; Qt shows the [*] placeholder only while the window is marked modified.
    const QString title =
        m_path.isEmpty() ? m_title : QFileInfo(m_path).fileName() + QStringLiteral("[*] \u2013 ") + m_title;
    // The title is set only when it differs, so the tick every three seconds does not reset it
    // needlessly.
    if (m_form->windowTitle() != title) m_form->setWindowTitle(title);
    // Without a file the title carries no change mark, even when the session has changed.
    m_form->setWindowModified(!m_path.isEmpty() && IsModified());
}

void TSessionMenu::Remember(const QString& path)
{
    // "Speichern" writes session files only, never over a picture: opened
    // from one, the session is yet to be named, beside it.
    if (IsPicture(path)) {
        // Example: "/pics/spiral.v2.png" clears m_path and proposes "/pics/spiral.v2.orbitula", so
        // "Speichern" asks for a name instead of writing over the picture.
        const QFileInfo picture(path);
        m_path.clear();
        m_proposal = picture.dir().filePath(picture.completeBaseName() + QStringLiteral(".orbitula"));
    } else {
        m_path = path;
        m_proposal.clear();
    }
    // The recent list stores the path that was given, so a picture is listed under its own name.
    QStringList files = RecentFiles();
    const QString absolute = QFileInfo(path).absoluteFilePath();
    // Removing the absolute path first and then prepending it moves an existing entry to the
    // front, so each path appears only once.
    files.removeAll(absolute);
    files.prepend(absolute);
    while (files.size() > kRecentCount) files.removeLast();
    Settings().setValue(kRecentKey, files);
}

void TSessionMenu::Forget(const QString& path)
{
    QStringList files = RecentFiles();
    // When the path was not listed, the settings and the submenu are left alone.
    if (files.removeAll(QFileInfo(path).absoluteFilePath()) == 0) return;
    Settings().setValue(kRecentKey, files);
    FillRecent();
}

void TSessionMenu::FillRecent()
{
    // Clearing deletes the menu's old actions along with their connections, so refilling on each
    // show does not pile them up.
    m_recent->clear();
    const QStringList files = RecentFiles();
    for (const QString& file : files) {
        QAction* action = m_recent->addAction(QDir::toNativeSeparators(file));
        // The file is captured by value, so each entry opens its own path.
        connect(action, &QAction::triggered, this, [this, file] { Open(file); });
    }
    m_recent->setEnabled(!files.isEmpty());
}

void TSessionMenu::Warn(const QString& text) { ShowWarning(m_form, text, QStringLiteral("SessionError")); }

bool TSessionMenu::MayDiscard()
{
    if (!IsModified()) return true;
    QMessageBox box(QMessageBox::Question, ApplicationTitle(),
                    QStringLiteral("Die Sitzung wurde ge\u00E4ndert. Speichern?"),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, m_form);
    box.setObjectName(QStringLiteral("SessionChanged"));
    box.button(QMessageBox::Save)->setText(QStringLiteral("Speichern"));
    box.button(QMessageBox::Discard)->setText(QStringLiteral("Verwerfen"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
    // The save may fail or be cancelled; its result decides whether the session may be given up.
    case QMessageBox::Save: return SaveClick();
    case QMessageBox::Discard:
        // The copy is gone, so m_copied records the saved state as what it holds, as
        // KeepCopyUpToDate does after a removal.
        if (m_recovery) m_recovery->Remove();
        m_copied = m_saved;
        return true;
    default: return false;
    }
}

bool TSessionMenu::Succeeded(const std::exception_ptr& error)
{
    if (!error) return true;
    try {
        // Rethrowing is the only way to learn the type behind an exception_ptr; a cancel by the
        // user is not reported, but it still returns false.
        std::rethrow_exception(error);
    } catch (const TSessionCancelled&) {
    } catch (const std::exception& e) {
        Warn(QString::fromUtf8(e.what()));
    }
    return false;
}

bool TSessionMenu::Load(const QString& path, const QString& label)
{
    // The file is read into a local first, so a failed or cancelled read leaves the window as it
    // was.
    TSession session;
    const bool read = Succeeded(RunSessionTask(
        m_form, label,
        [&](const TSessionProgress& progress) { session = LoadSessionFile(LocalPath(path), progress); },
        m_progressDelay));
    if (!read) return false;
    // Taking a million members over is a moment's work on this thread.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_form->RestoreSession(std::move(session.State));
    // Pictures are restored only when the file carried them.
    if (session.Pictures) m_form->RestorePictures(*session.Pictures);
    QApplication::restoreOverrideCursor();
    return true;
}

bool TSessionMenu::Open(const QString& path)
{
    if (!MayDiscard()) return false;
    const QString label = QStringLiteral("Die Sitzung \u201E%1\u201C wird ge\u00F6ffnet \u2026").arg(QFileInfo(path).fileName());
    if (!Load(path, label)) {
        // The path leaves the recent list only when the file is gone; a damaged file that still
        // exists stays listed.
        if (!QFileInfo::exists(path)) Forget(path);
        return false;
    }
    // Remember comes before MarkUnchanged, because ShowTitle, called inside it, needs m_path to
    // name the file.
    Remember(path);
    MarkUnchanged();
    return true;
}

bool TSessionMenu::SaveTo(const QString& path)
{
    // A copy, so the window may paint (and the picture window render) while it is written.
    const TPictureState pictures = m_form->PictureSession();
    const TSession snapshot = SessionOf(m_form->Workbench(), &pictures);
    // The mark is taken together with the snapshot, so m_saved describes exactly what was written,
    // even if the state shown changes while the task runs.
    const TSessionMark mark = Mark();
    const QString label = QStringLiteral("Die Sitzung \u201E%1\u201C wird gespeichert \u2026").arg(QFileInfo(path).fileName());
    if (!Succeeded(RunSessionTask(
            m_form, label,
            [&](const TSessionProgress& progress) { SaveSessionFile(LocalPath(path), snapshot, progress); },
            m_progressDelay))) {
        return false;
    }
    Remember(path);
    m_saved = mark;
    ShowTitle();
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
    // The dialog starts in the folder of the current file, else of the newest recent one, else in
    // the home folder; value(0) is empty when the list is empty.
    const QString last = !m_path.isEmpty() ? m_path : recent.value(0);
    dialog.setDirectory(last.isEmpty() ? QDir::homePath() : QFileInfo(last).absolutePath());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    Open(dialog.selectedFiles().constFirst());
}

// Without a file of its own, even one opened from a picture, "Speichern" turns into "Speichern
// unter".
bool TSessionMenu::SaveClick() { return m_path.isEmpty() ? SaveAsClick() : SaveTo(m_path); }

bool TSessionMenu::SaveAsClick()
{
    QFileDialog dialog(m_form, QStringLiteral("Sitzung speichern unter"));
    dialog.setObjectName(QStringLiteral("SessionSaveDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters({kFilter});
    dialog.setDefaultSuffix(QStringLiteral("orbitula"));
    // The dialog itself asks before it replaces a file.
    const QString proposal = !m_path.isEmpty() ? m_path : m_proposal;
    if (proposal.isEmpty()) {
        dialog.setDirectory(QDir::homePath());
        dialog.selectFile(QStringLiteral("Sitzung.orbitula"));
    } else {
        dialog.setDirectory(QFileInfo(proposal).absolutePath());
        dialog.selectFile(proposal);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    return SaveTo(dialog.selectedFiles().constFirst());
}

// ---- the recovery copy --------------------------------------------------------------

void TSessionMenu::KeepRecoveryCopy(const QString& folder)
{
    // Deleting the old copy joins its writer thread in its destructor before a new one is created.
    delete m_recovery;
    m_recovery = new TRecoveryCopy(folder, this);
    // The new copy is taken to hold the saved state, so the next tick writes it only once the
    // session differs.
    m_copied = m_saved;
    if (m_recovery->Left()) OfferRecovery();
}

void TSessionMenu::OfferRecovery()
{
    const QString path = m_recovery->Path();
    // The copy file's last change time, formatted in German as day.month.year, hours:minutes.
    const QString when = QLocale(QLocale::German).toString(QFileInfo(path).lastModified(),
                                                           QStringLiteral("dd.MM.yyyy, HH:mm 'Uhr'"));
    QMessageBox box(QMessageBox::Question, ApplicationTitle(),
                    QStringLiteral("Es gibt eine Wiederherstellungskopie einer Sitzung vom %1, die nicht gespeichert "
                                   "wurde (Orbitula wurde nicht regul\u00E4r beendet). Wiederherstellen?")
                        .arg(when),
                    QMessageBox::NoButton, m_form);
    box.setObjectName(QStringLiteral("RecoveryOffer"));
    QPushButton* restore = box.addButton(QStringLiteral("Wiederherstellen"), QMessageBox::AcceptRole);
    QPushButton* discard = box.addButton(QStringLiteral("Verwerfen"), QMessageBox::DestructiveRole);
    box.setDefaultButton(restore);
    box.exec();
    if (box.clickedButton() == discard) {
        m_recovery->Remove();
        return;
    }
    // Closing the box with neither button keeps the copy for a later start and loads nothing.
    if (box.clickedButton() != restore) return;
    // A failed load leaves the copy in place.
    if (!Load(path, QStringLiteral("Die Wiederherstellungskopie wird ge\u00F6ffnet \u2026"))) return;
    // Unsaved as it was, named as it was: the question comes again before it
    // is given up, and "Speichern" writes where the session belongs.
    m_path = m_recovery->File();
    // m_copied takes the loaded mark, so the tick does not rewrite the copy it came from; m_saved
    // stays as it was, so the session counts as modified.
    m_copied = Mark();
    ShowTitle();
}

void TSessionMenu::KeepCopyUpToDate()
{
    // The title is refreshed on every tick, even without a recovery copy, to catch picture-window
    // changes that nothing reports.
    ShowTitle();
    // While a write runs, nothing is started; the next tick compares again, so no change is lost.
    if (!m_recovery || !m_recovery->Active() || m_recovery->Busy()) return;
    const TSessionMark now = Mark();
    if (now == m_copied) return;
    if (now == m_saved) {
        m_recovery->Remove();  // the file holds it all
        m_copied = now;
        return;
    }
    // The copy of the lists is the one cost on this thread: a few
    // milliseconds for a million members; the writing runs beside.
    const TPictureState pictures = m_form->PictureSession();
    // m_copied moves on only when Write actually started; otherwise the next tick tries again.
    if (m_recovery->Write(SessionOf(m_form->Workbench(), &pictures), m_path)) m_copied = now;
}

void TSessionMenu::EndCleanly()
{
    // The timer stops first, so no tick writes a new copy after this one is removed.
    m_tick.stop();
    if (m_recovery) m_recovery->Remove();
}

}  // namespace orbitula
