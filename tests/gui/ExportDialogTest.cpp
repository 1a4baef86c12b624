// "Bild exportieren..." on Qt's offscreen platform: a small export is written
// whole, a long one cancels at once and leaves no file.
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include "pictures/ExportDialog.h"
#include "runtime/NumText.h"

using namespace orbitula;

class ExportDialogTest : public QObject {
    Q_OBJECT

private:
    static TExportSource Overview(TPlane)
    {
        TExportSource source;
        source.Source = {u"z^2+c", u"0", u"0", 1000};
        source.View = TPlaneView::Overview(-2, 0.6L, -1.3L, 1.3L, 400, 400);
        return source;
    }

private slots:
    void WritesAndCancels()
    {
        SetDecimalSeparator(u',');
        QTemporaryDir folder;
        TExportDialog dialog(&ExportDialogTest::Overview, nullptr);
        dialog.show();
        QCOMPARE(dialog.findChild<QSpinBox*>(QStringLiteral("ExportNmax"))->value(), 1000);
        QCOMPARE(dialog.findChild<QSpinBox*>(QStringLiteral("ExportRows"))->value(), 3000);  // the panel's aspect

        dialog.findChild<QSpinBox*>(QStringLiteral("ExportColumns"))->setValue(60);
        dialog.findChild<QSpinBox*>(QStringLiteral("ExportRows"))->setValue(40);
        dialog.findChild<QSpinBox*>(QStringLiteral("ExportNmax"))->setValue(100);
        const QString small = folder.filePath(QStringLiteral("klein.png"));
        QVERIFY(dialog.StartTo(small));
        QTRY_VERIFY_WITH_TIMEOUT(!dialog.Running(), 20000);
        QVERIFY(QFile::exists(small));

        dialog.findChild<QSpinBox*>(QStringLiteral("ExportColumns"))->setValue(4000);
        dialog.findChild<QSpinBox*>(QStringLiteral("ExportRows"))->setValue(4000);
        dialog.findChild<QSpinBox*>(QStringLiteral("ExportNmax"))->setValue(1000000);
        const QString large = folder.filePath(QStringLiteral("gross.png"));
        QVERIFY(dialog.StartTo(large));
        QTest::qWait(300);
        QVERIFY(dialog.Running());
        QElapsedTimer cancelling;
        cancelling.start();
        dialog.Cancel();
        QVERIFY(cancelling.elapsed() < 2000);
        QVERIFY(!dialog.Running());
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("klein.png")});
    }
};

QTEST_MAIN(ExportDialogTest)
#include "ExportDialogTest.moc"
