// The sequence and modulus lists end on the same row: where the sequence's
// wide entries need a horizontal scroll bar, the modulus list shows one too,
// and neither shows one while both fit.
#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTest>

#include "tests/Support.h"
#include "tests/gui/GuiTest.h"
#include "window/EntryList.h"
#include "window/Form2.h"

using namespace orbitula;

class ListRowsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void bothListsEndOnTheSameRow()
    {
        test::SeparatorScope separator(u',');
        TForm2 form;
        QVERIFY(test::ShowActive(&form));
        auto* sequence = form.findChild<TEntryList*>(QStringLiteral("ListBox1"));
        auto* moduli = form.findChild<TEntryList*>(QStringLiteral("ListBox2"));
        QVERIFY(sequence && moduli);
        const auto level = [&] {
            QCOMPARE(sequence->horizontalScrollBar()->isVisible(), moduli->horizontalScrollBar()->isVisible());
            QCOMPARE(sequence->viewport()->height(), moduli->viewport()->height());
        };

        const auto entries = [&](const char* c, int transfers) {
            test::Retype(form.findChild<QLineEdit*>(QStringLiteral("Edit1")), QStringLiteral("0"));
            test::Retype(form.findChild<QLineEdit*>(QStringLiteral("Edit2")), QStringLiteral("0"));
            test::Retype(form.findChild<QLineEdit*>(QStringLiteral("Edit3")), QString::fromLatin1(c));
            test::Retype(form.findChild<QLineEdit*>(QStringLiteral("Edit4")), QString::fromLatin1(c));
            for (int i = 0; i < transfers; ++i) {
                QTest::mouseClick(form.findChild<QPushButton*>(QStringLiteral("Button1")), Qt::LeftButton);
                QTest::mouseClick(form.findChild<QPushButton*>(QStringLiteral("Button3")), Qt::LeftButton);
            }
            QCoreApplication::processEvents();
        };

        // Short entries: no bar on either.
        entries("0", 3);
        QVERIFY(!sequence->horizontalScrollBar()->isVisible());
        level();

        // Members with fifteen digits in both parts widen only the sequence.
        entries("-0,0000123", 40);
        QVERIFY2(sequence->WidestEntry() > sequence->viewport()->width(), "the fixture needs a wide entry");
        QVERIFY2(moduli->WidestEntry() < moduli->viewport()->width() - 20, "and narrow moduli");
        QVERIFY(sequence->horizontalScrollBar()->isVisible());
        level();
        QCOMPARE(sequence->rowAt(sequence->viewport()->height() - 1), moduli->rowAt(moduli->viewport()->height() - 1));

        // Short entries again: both without a bar.
        entries("0", 3);
        QVERIFY(!moduli->horizontalScrollBar()->isVisible());
        level();
    }
};

int main(int argc, char** argv) { return orbitula::test::RunSuites<ListRowsTest>(argc, argv); }
#include "ListRowsTest.moc"
