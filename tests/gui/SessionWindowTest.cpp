// The menu "Sitzung" of the main window, opening, saving and dropping session
// files, on Qt's offscreen platform.
#include <functional>
#include <memory>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QSpinBox>
#include <QWheelEvent>
#include <fstream>

#include "pictures/PictureSaving.h"
#include "pictures/PictureWindow.h"
#include "pictures/PlanePanel.h"
#include "session/Session.h"
#include "session/SessionPng.h"
#include "tests/Support.h"
#include "tests/gui/GuiTest.h"
#include "window/Form2.h"
#include "window/RecoveryCopy.h"
#include "window/SessionMenu.h"

using namespace orbitula;
using namespace orbitula::test;

namespace {

// The message boxes the action opens, "objectName|text" each, every one
// answered with the button of that text ("OK" where it has none such).
QStringList BoxesOf(const std::function<void()>& action, const QString& answer = QStringLiteral("OK"))
{
    // One line per box seen, in the order the boxes opened.
    QStringList seen;
    QTimer timer;
    // A message box runs its own modal event loop inside action(), so this timer keeps firing
    // there and can answer it. It polls the active modal widget and ignores everything that is not
    // a visible QMessageBox.
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        seen << box->objectName() + QLatin1Char('|') + box->text();
        // Ok is the fallback. A button whose text matches the answer replaces it.
        QAbstractButton* chosen = box->button(QMessageBox::Ok);
        for (QAbstractButton* button : box->buttons()) {
            // Qt button texts may carry '&' as a mnemonic marker, so it is removed before the
            // comparison.
            if (button->text().remove(QLatin1Char('&')) == answer) chosen = button;
        }
        if (chosen) chosen->click();
    });
    timer.start(5);
    // Runs synchronously. Only boxes that open before it returns are seen, because the timer dies
    // with this function.
    action();
    return seen;
}

// The text of the message box that the action opens, closed with its button.
QString MessageOf(const std::function<void()>& action) { return BoxesOf(action).value(0); }

// A session with lists, made by a workbench of its own and saved with ",".
void MakeSession(const QString& path)
{
    // The fields below are typed with a comma ("-0,5", "0,3"), so the separator must be ',' while
    // the workbench runs.
    SeparatorScope scope(u',');
    TWorkbench wb(400);
    wb.Start();
    wb.EditField(TField::Edit3, u"-0,5");
    wb.EditField(TField::Edit4, u"0,3");
    // Start gives the first member, and each of the four Compute/Transfer rounds adds one. The
    // lists therefore hold five rows, which is what the tests that open this file count.
    for (int i = 0; i < 4; ++i) {
        wb.Compute();
        wb.Transfer();
    }
    // One more Compute without a Transfer, so the saved state ends with a computed step that is
    // not yet in the lists.
    wb.Compute();
    SaveSessionFile(QFile::encodeName(path).toStdString(), wb);
}

}  // namespace

// Each test gets a new main form, shown and active, with ',' as the separator. Session and picture
// files go into the temporary folder.
class SessionWindowTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TForm2> form;
    // A member of the test object, so it outlives each single test. Files from earlier tests stay
    // behind, and tests that reuse a name such as "a.orbitula" or "bild.png" write it again first.
    QTemporaryDir dir;
    std::unique_ptr<SeparatorScope> separator;

    template <class T>
    T* Find(const char* name) const { return form->findChild<T*>(QLatin1String(name)); }
    QString Path(const char* name) const { return dir.filePath(QLatin1String(name)); }
    /// Opens as the user does who gives up what the window shows.
    bool OpenDiscarding(const QString& path)
    {
        bool opened = false;
        BoxesOf([&] { opened = form->OpenSession(path); }, QStringLiteral("Verwerfen"));
        return opened;
    }
    void Click(const char* button) { QTest::mouseClick(Find<QPushButton>(button), Qt::LeftButton); }
    // Seven fields followed by the rows of both lists, as one list, so a single comparison covers
    // fields and lists together.
    QStringList Shown() const
    {
        QStringList texts;
        for (const char* name : {"Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "Edit6", "Edit7"})
            texts << Find<QLineEdit>(name)->text();
        return texts + RowTexts(Find<QAbstractItemView>("ListBox1")) + RowTexts(Find<QAbstractItemView>("ListBox2"));
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        // Without this, closing the form in a test would end the application.
        QApplication::setQuitOnLastWindowClosed(false);  // the tests close windows
    }
    void init()
    {
        separator = std::make_unique<SeparatorScope>(u',');
        form = std::make_unique<TForm2>();
        QVERIFY(ShowActive(form.get()));
    }
    void cleanup()
    {
        form.reset();
        separator.reset();
    }

    void MenuComesLastWithItsEntries()
    {

        const QList<QAction*> bar = form->menuBar()->actions();
        QCOMPARE(bar.last()->text(), QStringLiteral("Sitzung"));
        QCOMPARE(bar.at(bar.size() - 2)->text(), QStringLiteral("Bilder"));
        QStringList entries;
        for (QAction* a : bar.last()->menu()->actions()) entries << a->text() + QLatin1Char('|') + a->shortcut().toString();
        QCOMPARE(entries, QStringList({QStringLiteral("\u00D6ffnen...|Ctrl+O"), QStringLiteral("Speichern|Ctrl+S"),
                                       QStringLiteral("Speichern unter...|"), QStringLiteral("Zuletzt ge\u00F6ffnet|")}));

        // The narrow window's bar holds the four commands; "Sitzung" waits behind
        // the overflow button until the window is wide.
        auto* more = form->menuBar()->findChild<QWidget*>(QStringLiteral("qt_menubar_ext_button"));
        QVERIFY(more && more->isVisible());
        // The fourth entry ends left of the overflow button. After one transfer the window becomes
        // wide enough that the button goes, which QTRY_VERIFY waits for.
        QVERIFY(form->menuBar()->actionGeometry(bar.at(3)).right() < more->x());
        QTest::mouseClick(Find<QPushButton>("Button1"), Qt::LeftButton);
        QTest::mouseClick(Find<QPushButton>("Button3"), Qt::LeftButton);
        QTRY_VERIFY(!more->isVisible());
        QVERIFY(form->menuBar()->actionGeometry(bar.last()).right() < form->menuBar()->width());
    }

    void OpenedShowsTheSessionsViewAndListsOnly()
    {
        // Lists of the window's own first, which the session replaces.
        QTest::mouseClick(Find<QPushButton>("Button1"), Qt::LeftButton);
        QTest::mouseClick(Find<QPushButton>("Button3"), Qt::LeftButton);
        // One transfer gives two rows. The session opened next must replace them, not add to them.
        QCOMPARE(Rows(Find<QAbstractItemView>("ListBox1")), 2);

        const QString path = Path("a.orbitula");
        MakeSession(path);
        QVERIFY(OpenDiscarding(path));
        TWorkbench expected(400);
        // A workbench restored from the same file gives the texts the window should show, without
        // relying on the window itself.
        expected.Restore(std::move(LoadSessionFile(QFile::encodeName(path).toStdString()).State));
        QCOMPARE(RowTexts(Find<QAbstractItemView>("ListBox1")).size(), 5);
        QCOMPARE(RowTexts(Find<QAbstractItemView>("ListBox1")).last(),
                 QString::fromStdU16String(expected.View().ListBox1().back()));
        QCOMPARE(Find<QLineEdit>("Edit5")->text(), QString::fromStdU16String(expected.View().Edit5));
        QCOMPARE(form->width(), 939 - 2 * TForm2::BorderWidth);
        // The opened file heads the recent-files list.
        QCOMPARE(TSessionMenu::RecentFiles().value(0), path);

        // Saved from the window and opened again: the very same view.
        const QStringList shown = Shown();
        QVERIFY(form->Sessions()->SaveTo(Path("b.orbitula")));
        // A further transfer makes the view differ, so the equality after reopening proves the
        // file restored it.
        QTest::mouseClick(Find<QPushButton>("Button3"), Qt::LeftButton);
        QVERIFY(Shown() != shown);
        QVERIFY(OpenDiscarding(Path("b.orbitula")));
        QCOMPARE(Shown(), shown);
    }

    void BadFileNamesItselfAndChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("reason");
        // A file that ends inside the JSON object is rejected as cut off.
        QTest::newRow("cut off") << QByteArray("{\"format\": \"orbitula-sitzung\", \"version\": 1, \"separator\": \",\"")
                                 << QStringLiteral("abgeschnitten");
        // 20 << 20 is 20,971,520 bytes of spaces, which yields a message of its own rather than a
        // parse error.
        QTest::newRow("20 MB of spaces") << QByteArray(20 << 20, ' ')
                                         << QStringLiteral("Die Datei enth\u00E4lt nur Leerzeichen und keine Sitzung.");
    }
    void BadFileNamesItselfAndChangesNothing()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, reason);
        // A transfer first gives the form unsaved work. The question therefore appears before the
        // error box, and the check for two boxes relies on it.
        Click("Button1");
        Click("Button3");
        const QStringList before = Shown();
        const QString path = Path("bad.orbitula");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
        file.close();
        bool opened = true;
        const QStringList boxes = BoxesOf([&] { opened = form->OpenSession(path); }, QStringLiteral("Verwerfen"));
        QVERIFY(!opened);
        QCOMPARE(boxes.size(), 2);  // the question first, then the reason
        // The error box's object name is SessionError, and its text quotes the path between „ and
        // “.
        QVERIFY2(boxes[1].startsWith(QStringLiteral("SessionError|Die Sitzung \u201E") + path +
                                     QStringLiteral("\u201C kann nicht ge\u00F6ffnet werden: ")),
                 qPrintable(boxes[1]));
        QVERIFY2(boxes[1].contains(reason), qPrintable(boxes[1]));
        // The failed open must leave fields and lists exactly as they were.
        QCOMPARE(Shown(), before);
    }

    // A zoomed z-plane, a panned c-plane, nmax, palette and black/white: the
    // picture window's part goes into the session and comes back exactly.
    TPictureWindow* ExplorePictures()
    {
        QTest::keyClick(form.get(), Qt::Key_F3);
        TPictureWindow* window = form->Pictures();
        // Returns nullptr when the window is missing or never shown, so the caller can QVERIFY it.
        if (!window || !QTest::qWaitForWindowExposed(window)) return nullptr;
        window->findChild<QSpinBox*>(QStringLiteral("Nmax"))->setValue(321);
        window->findChild<QComboBox*>(QStringLiteral("Palette"))->setCurrentIndex(2);
        window->findChild<QCheckBox*>(QStringLiteral("Periods"))->setChecked(true);
        window->findChild<QCheckBox*>(QStringLiteral("Smooth"))->setChecked(true);
        window->findChild<QCheckBox*>(QStringLiteral("ShowSequence"))->setChecked(true);
        const QPointF at(101.5, 77.5);
        // Three wheel events, each with a vertical angle delta of 240, sent at the same point of
        // the z-plane. At 120 per notch, that is six notches of zoom.
        for (int i = 0; i < 3; ++i) {
            QWheelEvent wheel(at, window->ZPlane().mapToGlobal(at), QPoint(), QPoint(0, 240), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(&window->ZPlane(), &wheel);
        }
        // Press, move and release drag the c-plane by (40, -20) pixels.
        QTest::mousePress(&window->CPlane(), Qt::LeftButton, {}, QPoint(90, 90));
        QTest::mouseMove(&window->CPlane(), QPoint(130, 70));
        QTest::mouseRelease(&window->CPlane(), Qt::LeftButton, {}, QPoint(130, 70));
        return window;
    }

    void PictureWindowsPartComesBackExactly()
    {
        QTest::mouseClick(Find<QPushButton>("Button1"), Qt::LeftButton);
        QTest::mouseClick(Find<QPushButton>("Button3"), Qt::LeftButton);
        TPictureWindow* window = ExplorePictures();
        QVERIFY(window);
        const TPictureState saved = window->SessionState();
        // After zooming and dragging, neither plane is at its overview any more.
        QVERIFY(saved.Open && !saved.Z.Overview && !saved.C.Overview && saved.Nmax == 321 && saved.Periods);
        QVERIFY(saved.Smooth && saved.Sequence && !saved.BlackWhite);
        QVERIFY(form->Sessions()->SaveTo(Path("p.orbitula")));

        // Reset view, a different nmax and a closed window all change the state, so equality after
        // reopening shows the file restored every part.
        window->findChild<QPushButton*>(QStringLiteral("ResetView"))->click();
        window->findChild<QSpinBox*>(QStringLiteral("Nmax"))->setValue(1000);
        window->close();
        QVERIFY(OpenDiscarding(Path("p.orbitula")));
        QVERIFY(window->isVisible());
        QVERIFY(window->SessionState() == saved);
        // The plane's own source gets nmax too, not only the spin box.
        QCOMPARE(window->ZPlane().Source().Nmax, 321);

        // Closed in the session: opening it closes the window.
        window->close();
        QVERIFY(form->Sessions()->SaveTo(Path("closed.orbitula")));
        // Shown again before opening, so the invisible window afterwards is caused by the session
        // saying "closed".
        window->show();
        QVERIFY(OpenDiscarding(Path("closed.orbitula")));
        QVERIFY(!window->isVisible());
    }

    void SavedPictureCarriesTheSession()
    {
        QTest::mouseClick(Find<QPushButton>("Button1"), Qt::LeftButton);
        QTest::mouseClick(Find<QPushButton>("Button3"), Qt::LeftButton);
        // A further Button3 click before the picture work.
        QTest::mouseClick(Find<QPushButton>("Button3"), Qt::LeftButton);
        TPictureWindow* window = ExplorePictures();
        QVERIFY(window);
        const TPictureState saved = window->SessionState();
        const QStringList shown = Shown();
        const QString png = Path("bild.png");
        // The PNG of both panels carries the session, so opening the picture file restores the
        // lists as well as the picture window's state.
        QVERIFY(window->SaveTo(TPanelChoice::Both, png));

        form->reset1Click();
        window->findChild<QPushButton*>(QStringLiteral("ResetView"))->click();
        QVERIFY(Shown() != shown);
        QVERIFY(OpenDiscarding(png));
        QCOMPARE(Shown(), shown);
        QVERIFY(window->SessionState() == saved);

        // A picture without a session: the message names it, nothing changes.
        const QString plain = Path("ohne.png");
        // An 8×8 image saved by QImage has no session text, so opening it must fail with a
        // message.
        QVERIFY(QImage(8, 8, QImage::Format_RGB32).save(plain));
        bool opened = true;
        const QString message = MessageOf([&] { opened = form->OpenSession(plain); });
        QVERIFY(!opened);
        QVERIFY2(message.contains(QStringLiteral("„") + plain + QStringLiteral("“")), qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("trägt keine Orbitula-Sitzung")), qPrintable(message));
        QCOMPARE(Shown(), shown);
        QVERIFY(window->SessionState() == saved);
    }

    void PictureTextOutsideLatin1KeepsItsCharacters()
    {
        // ℓ and the German quotes lie outside Latin-1, and ß inside it. The 200 'x' make the text
        // longer.
        const std::string text = "{\"Edit7\": \"\u2113 \u00DF \u201E\u201C\", \"lang\": \"" + std::string(200, 'x') + "\"}";
        const QString png = Path("text.png");
        // An empty string from SavePng means success.
        QVERIFY(SavePng(QImage(4, 4, QImage::Format_RGB32), png, QString::fromStdString(text)).isEmpty());
        std::ifstream in(QFile::encodeName(png).toStdString(), std::ios::binary);
        // Reading the raw PNG must give back the same bytes that fromStdString took in as UTF-8.
        QCOMPARE(SessionTextOfPng(in), text);
    }

    void DroppedOnThePictureWindowOpens()
    {
        QTest::keyClick(form.get(), Qt::Key_F3);
        TPictureWindow* window = form->Pictures();
        QVERIFY(window);
        const QString path = Path("drop-bilder.orbitula");
        MakeSession(path);
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        // The enter event must be accepted, or the drop would not follow in a real drag.
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window, &drop);
        // MakeSession's file has five rows, so five rows prove the drop opened it.
        QCOMPARE(Rows(Find<QAbstractItemView>("ListBox1")), 5);
    }

    void DroppedSessionOpens()
    {
        const QString path = Path("drop.orbitula");
        MakeSession(path);
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(form.get(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(form.get(), &drop);
        QCOMPARE(Rows(Find<QAbstractItemView>("ListBox1")), 5);

        QMimeData other;
        other.setUrls({QUrl::fromLocalFile(Path("table.csv"))});
        QDragEnterEvent refused(QPoint(10, 10), Qt::CopyAction, &other, Qt::LeftButton, Qt::NoModifier);
        // A new event starts out accepted, so it is reset first. Otherwise the check below would
        // pass even if the form never looked at the event.
        refused.setAccepted(false);
        QApplication::sendEvent(form.get(), &refused);
        QVERIFY(!refused.isAccepted());
    }
    // ---- work is never lost without a question --------------------------------------

    void AsksBeforeUnsavedWorkGoes_data()
    {
        QTest::addColumn<bool>("closing");
        QTest::addColumn<QString>("answer");
        // Six rows: closing or opening, each answered with save, discard or cancel.
        for (const bool closing : {true, false}) {
            for (const char* answer : {"Speichern", "Verwerfen", "Abbrechen"}) {
                const QByteArray name = QByteArray(closing ? "closing, " : "opening, ") + answer;
                QTest::newRow(name.constData()) << closing << QString::fromLatin1(answer);
            }
        }
    }
    void AsksBeforeUnsavedWorkGoes()
    {
        QFETCH(bool, closing);
        QFETCH(QString, answer);
        const QString path = Path("a.orbitula");
        const QString other = Path("frisch.orbitula");
        QVERIFY(form->Sessions()->SaveTo(other));  // the fresh start: one member
        MakeSession(path);
        // The form is unchanged since its start, so opening asks nothing. The empty list proves no
        // box opened.
        QCOMPARE(BoxesOf([&] { QVERIFY(form->OpenSession(path)); }), QStringList());  // nothing to lose
        Click("Button1");
        Click("Button3");
        QVERIFY(form->Sessions()->IsModified());
        const QStringList shown = Shown();

        bool done = false;
        // Either closes the form or opens the saved fresh start. Both must ask exactly one
        // question.
        const QStringList boxes = BoxesOf([&] { done = closing ? form->close() : form->OpenSession(other); }, answer);
        QCOMPARE(boxes, QStringList{QStringLiteral("SessionChanged|Die Sitzung wurde ge\u00E4ndert. Speichern?")});
        const bool kept = answer == QStringLiteral("Abbrechen");
        QCOMPARE(done, !kept);
        // The form disappears only when closing and not cancelled.
        QCOMPARE(form->isVisible(), !closing || kept);
        if (kept) {
            QCOMPARE(Shown(), shown);
            QVERIFY(form->Sessions()->IsModified());
        } else if (!closing) {
            // Discarding and opening "frisch.orbitula" brings back its single member.
            QCOMPARE(Rows(Find<QAbstractItemView>("ListBox1")), 1);
        }
        // The sixth member reached the file only when saved.
        const std::size_t members = LoadSessionFile(QFile::encodeName(path).toStdString()).State.View.Lists.Size();
        // MakeSession wrote five members. Only "Speichern" writes the sixth from the transfer into
        // the same file.
        QCOMPARE(members, answer == QStringLiteral("Speichern") ? 6u : 5u);
    }

    void UnchangedSessionGoesWithoutAQuestion()
    {
        Click("Button1");
        Click("Button3");
        QVERIFY(form->Sessions()->SaveTo(Path("gesichert.orbitula")));
        // A zoom counts, the picture window's place and size do not.
        QTest::keyClick(form.get(), Qt::Key_F3);
        QVERIFY(form->Pictures() && QTest::qWaitForWindowExposed(form->Pictures()));
        // Moving or resizing the picture window does not count as a change.
        form->Pictures()->resize(form->Pictures()->size() + QSize(40, 30));
        QVERIFY(!form->Sessions()->IsModified());
        form->Pictures()->findChild<QSpinBox*>(QStringLiteral("Nmax"))->setValue(500);
        QVERIFY(form->Sessions()->IsModified());
        // Going back to 1000 clears the mark again, so close asks nothing.
        form->Pictures()->findChild<QSpinBox*>(QStringLiteral("Nmax"))->setValue(1000);
        QCOMPARE(BoxesOf([&] { QVERIFY(form->close()); }), QStringList());
    }

    void TitleNamesTheFileAndMarksChanges()
    {
        const QString title = QStringLiteral("Orbitula  - Komplexe Zahlen und Folgen");
        QCOMPARE(form->windowTitle(), title);
        Click("Button1");
        Click("Button3");
        // Before the first save there is no file name, so the title stays plain even with changes.
        QCOMPARE(form->windowTitle(), title);  // no file, no mark

        QVERIFY(form->Sessions()->SaveTo(Path("titel.orbitula")));
        // "[*]" is Qt's placeholder, which shows the modified mark only while isWindowModified is
        // true.
        QCOMPARE(form->windowTitle(), QStringLiteral("titel.orbitula[*] \u2013 ") + title);
        QVERIFY(!form->isWindowModified());
        Click("Button1");
        Click("Button3");
        QVERIFY(form->isWindowModified());
        QVERIFY(form->Sessions()->SaveClick());  // to the same file, without a dialog
        QVERIFY(!form->isWindowModified());

        // Opened from a picture: no file to name; saving proposes one beside it.
        QTest::keyClick(form.get(), Qt::Key_F3);
        QVERIFY(form->Pictures() && QTest::qWaitForWindowExposed(form->Pictures()));
        const QString png = Path("bild.png");
        QVERIFY(form->Pictures()->SaveTo(TPanelChoice::Both, png));
        // A session opened from a PNG is not tied to a file, so the title loses the name.
        QVERIFY(form->OpenSession(png));
        QCOMPARE(form->windowTitle(), title);
        QString proposed;
        QTimer timer;
        // Saving without a file opens a file dialog. The timer reads the proposed name from it and
        // rejects the dialog, so SaveClick returns false.
        connect(&timer, &QTimer::timeout, [&] {
            if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                proposed = dialog->selectedFiles().value(0);
                dialog->reject();
            }
        });
        timer.start(5);
        QVERIFY(!form->Sessions()->SaveClick());
        QCOMPARE(proposed, Path("bild.orbitula"));
    }

    void RecoveryCopyFollowsChangesAndIsOfferedAfterACrash()
    {
        QTemporaryDir state;
        // The copy lives in a folder of its own, and its path must lie inside it.
        form->Sessions()->KeepRecoveryCopy(state.path());
        const TRecoveryCopy* recovery = form->Sessions()->Recovery();
        QVERIFY(recovery->Active());
        const QString copy = recovery->Path();
        QVERIFY(copy.startsWith(state.path()));
        {
            TRecoveryCopy beside(state.path());  // a second program keeps none
            QVERIFY(!beside.Active());
        }
        QVERIFY(form->Sessions()->SaveTo(Path("vorher.orbitula")));
        Click("Button1");
        Click("Button3");
        // The copy is written in the background. The wait lasts up to 10 s, until the file exists
        // and the writer is idle.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(copy) && !recovery->Busy(), 10000);
        const QStringList shown = Shown();

        // A crash: the window goes without being closed, the copy stays.
        form.reset();
        QVERIFY(QFile::exists(copy));
        form = std::make_unique<TForm2>();
        QVERIFY(ShowActive(form.get()));
        QStringList boxes =
            BoxesOf([&] { form->Sessions()->KeepRecoveryCopy(state.path()); }, QStringLiteral("Wiederherstellen"));
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(boxes[0].startsWith(QStringLiteral("RecoveryOffer|Es gibt eine Wiederherstellungskopie")), qPrintable(boxes[0]));
        QVERIFY2(boxes[0].endsWith(QStringLiteral("Wiederherstellen?")), qPrintable(boxes[0]));
        QCOMPARE(Shown(), shown);
        // Still unsaved, and still the session of its file.
        QCOMPARE(form->windowTitle(), QStringLiteral("vorher.orbitula[*] \u2013 Orbitula  - Komplexe Zahlen und Folgen"));
        // The restored work is still unsaved, so the mark is set.
        QVERIFY(form->isWindowModified());

        // Given up at the question: the copy goes.
        boxes = BoxesOf([&] { QVERIFY(form->close()); }, QStringLiteral("Verwerfen"));
        QCOMPARE(boxes.size(), 1);
        QVERIFY(!QFile::exists(copy));

        // Saved and closed: none either.
        form = std::make_unique<TForm2>();
        QVERIFY(ShowActive(form.get()));
        form->Sessions()->KeepRecoveryCopy(state.path());
        Click("Button1");
        Click("Button3");
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(copy), 10000);
        QVERIFY(form->Sessions()->SaveTo(Path("sicher.orbitula")));
        // Closing after a save leaves no copy behind.
        QVERIFY(form->close());
        QVERIFY(!QFile::exists(copy));

        // Discarded at the offer: gone, and the window starts fresh.
        form = std::make_unique<TForm2>();
        QVERIFY(ShowActive(form.get()));
        form->Sessions()->KeepRecoveryCopy(state.path());
        Click("Button1");
        Click("Button3");
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(copy) && !form->Sessions()->Recovery()->Busy(), 10000);
        form.reset();
        form = std::make_unique<TForm2>();
        QVERIFY(ShowActive(form.get()));
        // The offer answered with discard removes the copy and starts unchanged.
        boxes = BoxesOf([&] { form->Sessions()->KeepRecoveryCopy(state.path()); }, QStringLiteral("Verwerfen"));
        QCOMPARE(boxes.size(), 1);
        QVERIFY(!QFile::exists(copy));
        QVERIFY(!form->Sessions()->IsModified());
        form.reset();  // its lock goes before the folder
    }

    void CancelledOpenAndSaveChangeNothing()
    {
        const QString path = Path("lang.orbitula");
        {
            SeparatorScope scope(u',');
            TWorkbench wb(400);
            wb.Start();
            wb.EditField(TField::Edit3, u"-0,5");  // inside the cardioid: a member every step
            wb.EditField(TField::Edit4, u"0,3");
            // 300 steps, each adding a member, make the file long enough that reading it shows the
            // progress dialog.
            for (int i = 0; i < 300; ++i) wb.AutoGenerate();
            SaveSessionFile(QFile::encodeName(path).toStdString(), wb);
        }
        form->Sessions()->SetProgressDelay(0);  // however fast this machine reads
        QTimer canceller;
        bool progressShown = false;
        // Every 20 ms the timer clicks the first push button of an open progress dialog, which
        // cancels it.
        connect(&canceller, &QTimer::timeout, [&] {
            if (auto* progress = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget())) {
                progressShown = true;
                progress->findChild<QPushButton*>()->click();
            }
        });
        canceller.start(20);
        const QStringList before = Shown();
        const QStringList recent = TSessionMenu::RecentFiles();
        bool done = true;
        // A cancel opens no message box and reports false.
        QCOMPARE(BoxesOf([&] { done = form->OpenSession(path); }), QStringList());
        QVERIFY(progressShown);
        QVERIFY(!done);
        QCOMPARE(Shown(), before);
        // The cancelled open also leaves the recent-files list alone.
        QCOMPARE(TSessionMenu::RecentFiles(), recent);

        // Saved over with a cancel: the file stays as it was, nothing beside it.
        canceller.stop();
        QVERIFY(form->OpenSession(path));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray saved = file.readAll();
        file.close();
        Click("Button1");
        // A change, so that SaveClick writes to the same file without a dialog and the canceller
        // can interrupt it.
        Click("Button3");
        progressShown = false;
        canceller.start(20);
        QCOMPARE(BoxesOf([&] { done = form->Sessions()->SaveClick(); }), QStringList());
        QVERIFY(progressShown);
        QVERIFY(!done);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), saved);
        // Only the file itself matches "lang.orbitula*". A cancelled save leaves no extra file
        // beside it.
        QCOMPARE(QDir(dir.path()).entryList({QStringLiteral("lang.orbitula*")}, QDir::Files),
                 QStringList{QStringLiteral("lang.orbitula")});
        // The cancelled save leaves the work marked as unsaved.
        QVERIFY(form->isWindowModified());
    }

    void MissingRecentFileLeavesTheList()
    {
        const QString path = Path("weg.orbitula");
        MakeSession(path);
        QVERIFY(form->OpenSession(path));
        QCOMPARE(TSessionMenu::RecentFiles().value(0), path);
        QVERIFY(QFile::remove(path));
        auto* recent = Find<QMenu>("ZuletztGeoeffnet1");
        // Emitting aboutToShow fills the menu as opening it would. Entries show the path with
        // native separators.
        emit recent->aboutToShow();
        QAction* entry = nullptr;
        for (QAction* action : recent->actions()) {
            if (action->text() == QDir::toNativeSeparators(path)) entry = action;
        }
        QVERIFY(entry);
        // Choosing the entry of the deleted file shows a message and drops the file from the list.
        const QString message = MessageOf([&] { entry->trigger(); });
        QVERIFY2(message.endsWith(QStringLiteral("Die Datei gibt es nicht.")), qPrintable(message));
        QVERIFY(!TSessionMenu::RecentFiles().contains(path));
    }
};

int main(int argc, char** argv) { return RunSuites<SessionWindowTest>(argc, argv); }

#include "SessionWindowTest.moc"
