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

#include "session/Session.h"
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
