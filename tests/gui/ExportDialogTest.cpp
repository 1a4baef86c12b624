// "Bild exportieren..." on Qt's offscreen platform: a small export is written
// whole (one plane, or both side by side with the legend under them), a long
// one cancels at once and leaves no file.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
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
        QCOMPARE(QImage(small).size(), QSize(60, 40));

        dialog.findChild<QComboBox*>(QStringLiteral("ExportPlane"))->setCurrentIndex(2);
        dialog.findChild<QCheckBox*>(QStringLiteral("ExportLegend"))->setChecked(true);
        const QString both = folder.filePath(QStringLiteral("beide.png"));
        QVERIFY(dialog.StartTo(both));
        QTRY_VERIFY_WITH_TIMEOUT(!dialog.Running(), 20000);
        const QImage joined(both);
        QCOMPARE(joined.width(), 120);
        QVERIFY2(joined.height() > 40, "the legend under the planes");
        dialog.findChild<QComboBox*>(QStringLiteral("ExportPlane"))->setCurrentIndex(0);
        dialog.findChild<QCheckBox*>(QStringLiteral("ExportLegend"))->setChecked(false);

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
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files, QDir::Name),
                 (QStringList{QStringLiteral("beide.png"), QStringLiteral("klein.png")}));
    }
};

QTEST_MAIN(ExportDialogTest)
#include "ExportDialogTest.moc"
