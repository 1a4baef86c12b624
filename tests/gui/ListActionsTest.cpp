// Taking the sequence out of the window's lists, and Qt's own texts in German,
// on Qt's offscreen platform.
#include <sys/resource.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <memory>

#include <QAbstractButton>
#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QAbstractItemView>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "qtkit/AppFrame.h"
#include "runtime/Errors.h"
#include "tests/Support.h"
#include "tests/gui/GuiTest.h"
#include "window/Form2.h"
#include "window/ListActions.h"
#include "workbench/SequenceTable.h"

using namespace orbitula;
using namespace orbitula::test;

namespace {

/// Hands every dialog or popup menu that opens while it lives to handle, once;
/// closes it the user's way when the handler returns false.
class ModalWatcher {
public:
    // Starts a 5 ms poll. Dialogs and menus run their own event loops, and the timer keeps firing
    // inside them, so the handler gets each one while the call that opened it is still blocked.
    explicit ModalWatcher(std::function<bool(QWidget*)> handle) : m_handle(std::move(handle))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
        m_timer.start(5);
    }
    // Counts the openings handed to the handler. A widget that closes and opens again counts once
    // more.
    int Seen = 0;

private:
    void Poll()
    {
        // A popup is looked at before a modal widget, so a menu opened over a dialog is handled
        // first.
        QWidget* top = QApplication::activePopupWidget();
        if (!top) top = QApplication::activeModalWidget();
        if (!top || !top->isVisible()) {
            m_last = nullptr;  // the same menu may open again
            return;
        }
        // This widget is still open and was already handled. Skipping it keeps the handler to one
        // call per opening.
        if (top == m_last) return;
        m_last = top;
        ++Seen;
        // True means the handler closes the widget itself, for example by accepting a dialog or
        // clicking one of its buttons.
        if (m_handle(top)) return;
        if (qobject_cast<QMenu*>(top)) top->close();  // offscreen, a popup gets no keys
        else QTest::keyClick(top, Qt::Key_Escape);
        // Forgets the widget after closing it. If it is still up at the next poll, or opens again
        // later, the handler gets it again.
        m_last = nullptr;
    }
    std::function<bool(QWidget*)> m_handle;
    QTimer m_timer;
    // QPointer turns null when the widget is destroyed, so a new widget at the same address is not
    // taken for the last one.
    QPointer<QWidget> m_last;
};


// Returns the marker when the file cannot be opened, so a missing file cannot pass as an empty
// one.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

}  // namespace

// Each test slot gets a fresh form with ',' as the separator and three transfers, so both lists
// start with four rows: the first entry plus three appended.
class ListActionsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::SeparatorScope> separator;
    std::unique_ptr<TForm2> form;

    // Looks up a view by object name; Actions takes the TListActions that is a child of that view.
    QAbstractItemView* List(const char* name) const { return form->findChild<QAbstractItemView*>(QLatin1String(name)); }
    TListActions* Actions(const char* name) const { return List(name)->findChild<TListActions*>(); }
    // The rows of both lists side by side, as the copy and save tests expect them exported.
    std::vector<TSequenceRow> Rows() const
    {
        return SequenceRows(form->Workbench().View().ListBox1(), form->Workbench().View().ListBox2());
    }
    // One pair of clicks appends one row to each list, as rowsFollowAppendAndRestart checks
    // through rowsInserted.
    void Transfers(int count)
    {
        for (int i = 0; i < count; ++i) {
            form->Button1Click();
            form->Button3Click();
        }
    }

private slots:
    // QTest runs this before every test slot. The separator scope is made before the form, and
    // cleanup undoes them in reverse order.
    void init()
    {
        separator = std::make_unique<test::SeparatorScope>(u',');
        form = std::make_unique<TForm2>();
        QVERIFY(test::ShowActive(form.get()));
        // 3 transfers give 4 rows, numbered 0 to 3. The tests below count on that, for example
        // "inserted at 4" and "4 rows".
        Transfers(3);
    }
    // The form goes first, so it never outlives the separator setting it was built under.
    void cleanup()
    {
        form.reset();
        separator.reset();
    }

    // The views show the store: rows are inserted as it grows (the entries
    // shown are its texts), and the model is reset when the lists restart.
    void rowsFollowAppendAndRestart()
    {
        // Each pass ends with three transfers, so the second list starts from the same four rows
        // as the first.
        for (const char* name : {"ListBox1", "ListBox2"}) {
            QAbstractItemModel* model = List(name)->model();
            QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
            QSignalSpy reset(model, &QAbstractItemModel::modelReset);
            Transfers(1);
            QCOMPARE(inserted.size(), 1);
            // rowsInserted carries parent, first and last. First and last both 4 means exactly one
            // row was appended after rows 0 to 3.
            QCOMPARE(inserted[0][1].toInt(), 4);
            QCOMPARE(inserted[0][2].toInt(), 4);
            // Whatever number of rows this adds arrives as one more insertion and no reset, and
            // afterwards the view's row count matches the store's size.
            form->Automatischbertragen1Click();
            QCOMPARE(inserted.size(), 2);
            QCOMPARE(test::Rows(List(name)), static_cast<int>(form->Workbench().View().Lists.Size()));
            QCOMPARE(reset.size(), 0);
            // Index 7 of "ListBox1" or "ListBox2" is the digit, which picks the matching text
            // list.
            const TListTexts texts =
                name[7] == '1' ? form->Workbench().View().ListBox1() : form->Workbench().View().ListBox2();
            // Compares the first row, a middle row and the last row with the store's texts.
            for (int row : {0, 5, test::Rows(List(name)) - 1}) {
                QCOMPARE(test::RowText(List(name), row), QString::fromStdU16String(texts[static_cast<std::size_t>(row)]));
            }
            form->reset1Click();  // "Alles zurücksetzen"
            // Restarting resets the model once and leaves one row.
            QCOMPARE(reset.size(), 1);
            QCOMPARE(test::Rows(List(name)), 1);
            Transfers(3);
        }
    }

    void contextMenuOffersCopyAndSave()
    {
        QAbstractItemView* list = List("ListBox2");
        QStringList texts;
        QList<bool> enabled;
        ModalWatcher watcher([&](QWidget* popup) {
            if (auto* menu = qobject_cast<QMenu*>(popup)) {
                for (QAction* action : menu->actions()) {
                    if (action->isSeparator()) continue;
                    texts << action->text();
                    enabled << action->isEnabled();
                }
            }
            // Returning false makes the watcher close the menu, so sendEvent returns and the next
            // step can run.
            return false;
        });
        auto request = [&] {
            QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 10), list->viewport()->mapToGlobal(QPoint(10, 10)));
            QApplication::sendEvent(list->viewport(), &event);
        };
        // The event is delivered synchronously. The menu's event loop lets the watcher record the
        // actions before sendEvent returns.
        request();
        QCOMPARE(watcher.Seen, 1);
        QCOMPARE(texts, (QStringList{QStringLiteral("Kopieren"), QStringLiteral("Alles kopieren"),
                                     QStringLiteral("Als CSV speichern..."), QStringLiteral("Rechenweg")}));
        QCOMPARE(enabled, (QList<bool>{false, true, true, false}));  // nothing selected yet

        // With row 1 current, the selection-dependent entries, "Kopieren" and "Rechenweg", become
        // enabled.
        SetCurrentRow(list, 1);
        texts.clear();
        enabled.clear();
        request();
        QCOMPARE(enabled, (QList<bool>{true, true, true, true}));
        QCOMPARE(Actions("ListBox2")->CopyAction()->shortcut(), QKeySequence(QKeySequence::Copy));
    }

    void keysCopyTheSelectedRowsAndTheListsGoOn()
    {
        QAbstractItemView* list = List("ListBox1");
        list->setFocus();
        QClipboard* clipboard = QGuiApplication::clipboard();
        clipboard->clear();

        // Rows 1 and 2 by click and Shift+click: both lists' cells of those rows.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(Row(list, 1)).center());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                          list->visualRect(Row(list, 2)).center());
        // Rows 1 and 2 of the four are selected. The expected text comes from the same export
        // functions applied to that slice.
        QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
        const auto all = Rows();
        QCOMPARE(all.size(), std::size_t{4});
        const std::vector<TSequenceRow> middle(all.begin() + 1, all.begin() + 3);
        QCOMPARE(clipboard->mimeData()->text(), QString::fromStdString(SequenceTsv(middle)));
        // A header line and then one tab-separated line per row, with commas as decimal
        // separators.
        QCOMPARE(clipboard->mimeData()->text(),
                 QStringLiteral("n\tRe(z)\tIm(z)\t|z|\n1\t0,2\t0,8\t0,824621125123532\n2\t-0,4\t1,12\t1,18928549978548\n"));
        QVERIFY(clipboard->mimeData()->hasHtml());
        QCOMPARE(clipboard->mimeData()->html(), QString::fromStdString(SequenceHtml(middle, u',')));

        // Ctrl+A selects every entry, and the selection outlives appending.
        QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
        // Four indexes: all four rows of this single-column view.
        QCOMPARE(list->selectionModel()->selectedIndexes().size(), 4);
        // The appended row 4 joins the list unselected, so the count stays at four.
        Transfers(1);
        QCOMPARE(test::Rows(list), 5);
        QCOMPARE(RowText(list, 4), QString::fromStdU16String(form->Workbench().View().ListBox1()[4]));
        QCOMPARE(list->selectionModel()->selectedIndexes().size(), 4);
        QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
        const auto now = Rows();
        QCOMPARE(clipboard->mimeData()->text(), QString::fromStdString(SequenceTsv({now.begin(), now.begin() + 4})));

        // "Copy all" on the other list exports every row of both lists, five by now.
        Actions("ListBox2")->CopyAllAction()->trigger();
        QCOMPARE(clipboard->mimeData()->text(), QString::fromStdString(SequenceTsv(Rows())));
    }

    void saveAsksForTheNameAndReplacesOnlyAfterConfirmation()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("folge.csv"));
        QStringList labels;
        ModalWatcher watcher([&](QWidget* top) {
            if (auto* dialog = qobject_cast<QFileDialog*>(top)) {
                labels << dialog->windowTitle() << dialog->labelText(QFileDialog::Accept);
                // Accepting is posted rather than done here, so the poll can still catch a replace
                // question the dialog asks before it closes.
                dialog->selectFile(path);
                // Later, so that the watcher sees the question the dialog may ask.
                QTimer::singleShot(0, dialog, [dialog] { QMetaObject::invokeMethod(dialog, "accept"); });
                return true;
            }
            if (auto* box = qobject_cast<QMessageBox*>(top)) {
                labels << box->text();  // the dialog's own question before it replaces a file
                // Confirms replacing the file; the save then goes ahead.
                box->button(QMessageBox::Yes)->click();
                return true;
            }
            return false;
        });
        // Blocks while the file dialog runs; the watcher drives it from inside.
        Actions("ListBox1")->SaveCsvAction()->trigger();
        QCOMPARE(ReadAll(path), QByteArray(SequenceCsv(Rows(), u',').c_str()));
        // With no file there yet, no question appears, so only the title and the accept button's
        // label are recorded.
        QCOMPARE(labels, (QStringList{QStringLiteral("Als CSV speichern"), QStringLiteral("S&peichern")}));

        QFile(path).open(QIODevice::WriteOnly);  // an older file of that name, now empty
        labels.clear();
        Actions("ListBox1")->SaveCsvAction()->trigger();
        // The third label is the dialog's question about replacing the existing file.
        QCOMPARE(labels.size(), 3);
        QVERIFY2(labels[2].contains(QStringLiteral("existiert bereits")), qPrintable(labels[2]));
        QCOMPARE(ReadAll(path), QByteArray(SequenceCsv(Rows(), u',').c_str()));
    }

    void failedSaveSaysWhyAndLosesNothing()
    {
        QTemporaryDir dir;
        // A folder that cannot exist, whoever runs the test: its parent is a file.
        const QString blocked = dir.filePath(QStringLiteral("datei"));
        // Creates an ordinary file named "datei", so the folder the path asks for can never be
        // created.
        QFile(blocked).open(QIODevice::WriteOnly);
        const QString path = blocked + QStringLiteral("/folge.csv");
        QStringList texts;
        QList<QStringList> buttons;
        ModalWatcher watcher([&](QWidget* top) {
            if (auto* box = qobject_cast<QMessageBox*>(top)) {
                texts << box->windowTitle() << box->text();
                QStringList names;
                for (QAbstractButton* button : box->buttons()) names << button->text();
                buttons << names;
            }
            return false;
        });
        // The message box is recorded by the watcher and then closed with Escape, which lets
        // SaveCsvTo return false.
        QVERIFY(!Actions("ListBox1")->SaveCsvTo(path));
        QCOMPARE(texts.size(), 2);
        QCOMPARE(texts[0], ApplicationTitle());
        QVERIFY2(texts[1].startsWith(QStringLiteral("Die Datei \u201E") + path +
                                     QStringLiteral("\u201C konnte nicht gespeichert werden:\n")),
                 qPrintable(texts[1]));
        // At least one character of reason follows the first line break.
        QVERIFY2(texts[1].size() > texts[1].indexOf(u'\n') + 1, "the reason follows");
        QCOMPARE(buttons, QList<QStringList>{QStringList{QStringLiteral("OK")}});
        // Only the blocking file is left in the directory; the failed save left no file behind.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList{QStringLiteral("datei")});
        QCOMPARE(test::Rows(List("ListBox1")), 4);
    }

    void atomicSaveKeepsTheOldFileWhenWritingFails()
    {
        // A file size limit makes the write fail half-way for any user, root too.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("folge.csv"));
        {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("alt\n");
        }
        rlimit saved{};
        QVERIFY(getrlimit(RLIMIT_FSIZE, &saved) == 0);
        // Ignoring SIGXFSZ makes a write past the limit fail with EFBIG, where the signal's
        // default action would end the process.
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved;
        // 64 bytes, well below the 4096-byte payload, so the write fails part of the way through.
        small.rlim_cur = 64;
        QVERIFY(setrlimit(RLIMIT_FSIZE, &small) == 0);
        QString reason;
        const bool written = SaveFileAtomically(path, QByteArray(4096, 'x'), reason);
        // Limit and handler are restored before any check, because a failing QVERIFY returns from
        // the slot and would leave them set.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previousHandler);

        QVERIFY(!written);
        QCOMPARE(reason, QString::fromLocal8Bit(std::strerror(EFBIG)));
        QCOMPARE(ReadAll(path), QByteArray("alt\n"));
        // Hidden files are listed too, so a leftover hidden temporary file would show up here.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{QStringLiteral("folge.csv")});

        // With the limit lifted, the same call succeeds and replaces the old content.
        QVERIFY(SaveFileAtomically(path, QByteArray("neu\n"), reason));
        QCOMPARE(ReadAll(path), QByteArray("neu\n"));
    }
};

// Qt's own texts follow the window's language; the program's own dialogs keep "OK".
class GermanQtTextsTest : public QObject {
    Q_OBJECT
private slots:
    // Both Qt's own line-edit menu and the program's notices are checked, under the application
    // set up in main.
    void editMenuAndStandardButtonsAreGerman()
    {
        QLineEdit edit;
        std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
        QStringList texts;
        for (QAction* action : menu->actions()) {
            // Keeps only the text before the tab, which drops the shortcut shown beside an entry.
            if (!action->isSeparator()) texts << action->text().section(u'\t', 0, 0);
        }
        QVERIFY2(texts.contains(QStringLiteral("&R\u00FCckg\u00E4ngig")), qPrintable(texts.join(u'|')));
        QVERIFY2(texts.contains(QStringLiteral("Alles ausw\u00E4hlen")), qPrintable(texts.join(u'|')));

        QStringList buttons;
        ModalWatcher watcher([&](QWidget* top) {
            if (auto* box = qobject_cast<QMessageBox*>(top)) {
                for (QAbstractButton* button : box->buttons()) buttons << button->text();
            }
            return false;
        });
        ShowNotice(QStringLiteral("Fehler (Funktion oder Zahlen zu gro\u00DF)"));
        // Both calls open a box that the watcher closes with Escape. Each box must offer exactly
        // one button, "OK".
        ReportUnhandledError(std::make_exception_ptr(ArithmeticError(Fault::Overflow)));
        QCOMPARE(buttons, (QStringList{QStringLiteral("OK"), QStringLiteral("OK")}));
    }
};

// Runs the German texts test first and then the list tests, under one application object; the
// result is non-zero if either fails.
int main(int argc, char** argv) { return test::RunSuites<GermanQtTextsTest, ListActionsTest>(argc, argv); }

#include "ListActionsTest.moc"
