// The menu "Sitzung" of the main window, opening, saving and dropping session
// files, on Qt's offscreen platform.
#include <functional>
#include <memory>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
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
#include "window/SessionMenu.h"

using namespace orbitula;
using namespace orbitula::test;

namespace {

// The text of the message box that the action opens, closed with its button.
QString MessageOf(const std::function<void()>& action)
{
    QString text;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            text = box->objectName() + QLatin1Char('|') + box->text();
            box->button(QMessageBox::Ok)->click();
        }
    });
    timer.start(5);
    action();
    return text;
}

// A session with lists, made by a workbench of its own and saved with ",".
void MakeSession(const QString& path)
{
    SeparatorScope scope(u',');
    TWorkbench wb(400);
    wb.Start();
    wb.EditField(TField::Edit3, u"-0,5");
    wb.EditField(TField::Edit4, u"0,3");
    for (int i = 0; i < 4; ++i) {
        wb.Compute();
        wb.Transfer();
    }
    wb.Compute();
    SaveSessionFile(QFile::encodeName(path).toStdString(), wb);
}

}  // namespace

class SessionWindowTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TForm2> form;
    QTemporaryDir dir;
    std::unique_ptr<SeparatorScope> separator;

    template <class T>
    T* Find(const char* name) const { return form->findChild<T*>(QLatin1String(name)); }
    QString Path(const char* name) const { return dir.filePath(QLatin1String(name)); }
    QStringList Shown() const
    {
        QStringList texts;
        for (const char* name : {"Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "Edit6", "Edit7"})
            texts << Find<QLineEdit>(name)->text();
        return texts + RowTexts(Find<QAbstractItemView>("ListBox1")) + RowTexts(Find<QAbstractItemView>("ListBox2"));
    }

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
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
        QCOMPARE(Rows(Find<QAbstractItemView>("ListBox1")), 2);

        const QString path = Path("a.orbitula");
        MakeSession(path);
        QVERIFY(form->OpenSession(path));
        TWorkbench expected(400);
        expected.Restore(std::move(LoadSessionFile(QFile::encodeName(path).toStdString()).State));
        QCOMPARE(RowTexts(Find<QAbstractItemView>("ListBox1")).size(), 5);
        QCOMPARE(RowTexts(Find<QAbstractItemView>("ListBox1")).last(),
                 QString::fromStdU16String(expected.View().ListBox1().back()));
        QCOMPARE(Find<QLineEdit>("Edit5")->text(), QString::fromStdU16String(expected.View().Edit5));
        QCOMPARE(form->width(), 939 - 2 * TForm2::BorderWidth);
        QCOMPARE(TSessionMenu::RecentFiles().value(0), path);

        // Saved from the window and opened again: the very same view.
        const QStringList shown = Shown();
        QVERIFY(form->Sessions()->SaveTo(Path("b.orbitula")));
        QTest::mouseClick(Find<QPushButton>("Button3"), Qt::LeftButton);
        QVERIFY(Shown() != shown);
        QVERIFY(form->OpenSession(Path("b.orbitula")));
        QCOMPARE(Shown(), shown);
    }

    void BadFileNamesItselfAndChangesNothing()
    {
        QTest::mouseClick(Find<QPushButton>("Button1"), Qt::LeftButton);
        QTest::mouseClick(Find<QPushButton>("Button3"), Qt::LeftButton);
        const QStringList before = Shown();
        const QString path = Path("bad.orbitula");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("{\"format\": \"orbitula-sitzung\", \"version\": 1, \"separator\": \",\"");
        file.close();
        bool opened = true;
        const QString message = MessageOf([&] { opened = form->OpenSession(path); });
        QVERIFY(!opened);
        QVERIFY2(message.startsWith(QStringLiteral("SessionError|Die Sitzung \u201E") + path +
                                    QStringLiteral("\u201C kann nicht ge\u00F6ffnet werden: ")),
                 qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("abgeschnitten")), qPrintable(message));
        QCOMPARE(Shown(), before);
    }

    // A zoomed z-plane, a panned c-plane, nmax, palette and black/white: the
    // picture window's part goes into the session and comes back exactly.
    TPictureWindow* ExplorePictures()
    {
        QTest::keyClick(form.get(), Qt::Key_F3);
        TPictureWindow* window = form->Pictures();
        if (!window || !QTest::qWaitForWindowExposed(window)) return nullptr;
        window->findChild<QSpinBox*>(QStringLiteral("Nmax"))->setValue(321);
        window->findChild<QComboBox*>(QStringLiteral("Palette"))->setCurrentIndex(2);
        window->findChild<QCheckBox*>(QStringLiteral("Periods"))->setChecked(true);
        window->findChild<QCheckBox*>(QStringLiteral("Smooth"))->setChecked(true);
        window->findChild<QCheckBox*>(QStringLiteral("ShowSequence"))->setChecked(true);
        const QPointF at(101.5, 77.5);
        for (int i = 0; i < 3; ++i) {
            QWheelEvent wheel(at, window->ZPlane().mapToGlobal(at), QPoint(), QPoint(0, 240), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(&window->ZPlane(), &wheel);
        }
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
        QVERIFY(saved.Open && !saved.Z.Overview && !saved.C.Overview && saved.Nmax == 321 && saved.Periods);
        QVERIFY(saved.Smooth && saved.Sequence && !saved.BlackWhite);
        QVERIFY(form->Sessions()->SaveTo(Path("p.orbitula")));

        window->findChild<QPushButton*>(QStringLiteral("ResetView"))->click();
        window->findChild<QSpinBox*>(QStringLiteral("Nmax"))->setValue(1000);
        window->close();
        QVERIFY(form->OpenSession(Path("p.orbitula")));
        QVERIFY(window->isVisible());
        QVERIFY(window->SessionState() == saved);
        QCOMPARE(window->ZPlane().Source().Nmax, 321);

        // Closed in the session: opening it closes the window.
        window->close();
        QVERIFY(form->Sessions()->SaveTo(Path("closed.orbitula")));
        window->show();
        QVERIFY(form->OpenSession(Path("closed.orbitula")));
        QVERIFY(!window->isVisible());
    }

    void SavedPictureCarriesTheSession()
    {
        QTest::mouseClick(Find<QPushButton>("Button1"), Qt::LeftButton);
        QTest::mouseClick(Find<QPushButton>("Button3"), Qt::LeftButton);
        QTest::mouseClick(Find<QPushButton>("Button3"), Qt::LeftButton);
        TPictureWindow* window = ExplorePictures();
        QVERIFY(window);
        const TPictureState saved = window->SessionState();
        const QStringList shown = Shown();
        const QString png = Path("bild.png");
        QVERIFY(window->SaveTo(TPanelChoice::Both, png));

        form->reset1Click();
        window->findChild<QPushButton*>(QStringLiteral("ResetView"))->click();
        QVERIFY(Shown() != shown);
        QVERIFY(form->OpenSession(png));
        QCOMPARE(Shown(), shown);
        QVERIFY(window->SessionState() == saved);

        // A picture without a session: the message names it, nothing changes.
        const QString plain = Path("ohne.png");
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
        const std::string text = "{\"Edit7\": \"\u2113 \u00DF \u201E\u201C\", \"lang\": \"" + std::string(200, 'x') + "\"}";
        const QString png = Path("text.png");
        QVERIFY(SavePng(QImage(4, 4, QImage::Format_RGB32), png, QString::fromStdString(text)).isEmpty());
        std::ifstream in(QFile::encodeName(png).toStdString(), std::ios::binary);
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
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window, &drop);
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
        refused.setAccepted(false);
        QApplication::sendEvent(form.get(), &refused);
        QVERIFY(!refused.isAccepted());
    }
};

int main(int argc, char** argv) { return RunSuites<SessionWindowTest>(argc, argv); }

#include "SessionWindowTest.moc"
