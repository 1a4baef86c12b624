// "Bild exportieren..." on Qt's offscreen platform: a small export is written
// whole (one plane, or both side by side with the legend under them), a long
// one cancels at once and leaves no file; the size keeps the view's aspect,
// the colours start as the window shows them, the periods can be exported,
// and the time left counts down where the rows differ in cost.
#include <cmath>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QSet>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include "escape/Palettes.h"
#include "pictures/ExportDialog.h"
#include "pictures/ExportTimeLeft.h"
#include "runtime/NumText.h"

using namespace orbitula;

namespace {

// What the window shows; the tests change it as the user would in the window.
TColourScheme g_shown;

TExportSource Overview(TPlane plane)
{
    TExportSource source;
    source.Source = {u"z^2+c", u"0", u"0", 1000};
    if (plane == TPlane::Z) source.Source = {u"z^2+c", u"-1", u"0", 1000};  // c = -1: a 2-cycle inside
    source.View = plane == TPlane::C ? TPlaneView::Overview(-2, 0.6L, -1.2L, 1.2L, 400, 300)
                                     : TPlaneView::Overview(-2, 2, -1.5L, 1.5L, 400, 300);
    source.Colours = g_shown;
    return source;
}

template <class T>
T* Child(const QDialog& dialog, const char* name)
{
    return dialog.findChild<T*>(QString::fromLatin1(name));
}

bool Export(TExportDialog& dialog, const QString& path)
{
    if (!dialog.StartTo(path)) return false;
    QElapsedTimer waited;
    waited.start();
    while (dialog.Running() && waited.elapsed() < 20000) QTest::qWait(20);
    return !dialog.Running() && QFile::exists(path);
}

}  // namespace

class ExportDialogTest : public QObject {
    Q_OBJECT

private slots:
    void init() { g_shown = TColourScheme{}; }

    void WritesAndCancels()
    {
        SetDecimalSeparator(u',');
        QTemporaryDir folder;
        TExportDialog dialog(&Overview, nullptr);
        dialog.show();
        QCOMPARE(Child<QSpinBox>(dialog, "ExportNmax")->value(), 1000);
        QCOMPARE(Child<QSpinBox>(dialog, "ExportRows")->value(), 2250);  // the panel's aspect

        Child<QCheckBox>(dialog, "ExportKeepAspect")->setChecked(false);
        Child<QSpinBox>(dialog, "ExportColumns")->setValue(60);
        Child<QSpinBox>(dialog, "ExportRows")->setValue(40);
        Child<QSpinBox>(dialog, "ExportNmax")->setValue(100);
        const QString small = folder.filePath(QStringLiteral("klein.png"));
        QVERIFY(Export(dialog, small));
        QCOMPARE(QImage(small).size(), QSize(60, 40));

        Child<QComboBox>(dialog, "ExportPlane")->setCurrentIndex(2);
        Child<QCheckBox>(dialog, "ExportLegend")->setChecked(true);
        const QString both = folder.filePath(QStringLiteral("beide.png"));
        QVERIFY(Export(dialog, both));
        const QImage joined(both);
        QCOMPARE(joined.width(), 120);
        QVERIFY2(joined.height() > 40, "the legend under the planes");
        // The left legend's nmax and the right one's 1 keep apart.
        int lastInk = -1, firstInk = -1;
        for (int y = 40; y < joined.height(); ++y) {
            for (int x = 40; x < 80; ++x) {
                if ((joined.pixel(x, y) & 0xFFFFFF) != 0) continue;
                if (x < 60) lastInk = std::max(lastInk, x);
                else firstInk = firstInk < 0 ? x : std::min(firstInk, x);
            }
        }
        QVERIFY(lastInk >= 0 && firstInk >= 0);
        QVERIFY2(firstInk - lastInk > 5, qPrintable(QStringLiteral("ink at %1 and %2").arg(lastInk).arg(firstInk)));
        Child<QComboBox>(dialog, "ExportPlane")->setCurrentIndex(0);
        Child<QCheckBox>(dialog, "ExportLegend")->setChecked(false);

        Child<QSpinBox>(dialog, "ExportColumns")->setValue(4000);
        Child<QSpinBox>(dialog, "ExportRows")->setValue(4000);
        Child<QSpinBox>(dialog, "ExportNmax")->setValue(1000000);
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

    // Either side of the size follows the other at the view's 4:3, until the user lets go.
    void SizeKeepsTheViewsAspect()
    {
        TExportDialog dialog(&Overview, nullptr);
        dialog.show();
        auto* columns = Child<QSpinBox>(dialog, "ExportColumns");
        auto* rows = Child<QSpinBox>(dialog, "ExportRows");
        columns->setValue(600);
        QCOMPARE(rows->value(), 450);
        rows->setValue(300);
        QCOMPARE(columns->value(), 400);
        Child<QCheckBox>(dialog, "ExportKeepAspect")->setChecked(false);
        columns->setValue(1000);
        QCOMPARE(rows->value(), 300);
        Child<QCheckBox>(dialog, "ExportKeepAspect")->setChecked(true);
        QCOMPARE(rows->value(), 750);
    }

    // The colours the window shows are the export's first choice, each time it opens.
    void ColoursStartAsTheWindowShowsThem()
    {
        struct Case {
            TColourScheme shown;
            int choice;
            bool smooth;
        };
        TColourScheme safeSmooth{TPalette::Safe, true};
        TColourScheme blackWhite{TPalette::BlackWhite, false};
        TColourScheme periods{TPalette::Grey, false, 0, true};
        TExportDialog dialog(&Overview, nullptr);
        auto* palette = Child<QComboBox>(dialog, "ExportPalette");
        auto* smooth = Child<QCheckBox>(dialog, "ExportSmooth");
        for (const Case& k : {Case{safeSmooth, 1, true}, Case{blackWhite, 3, false}, Case{periods, 4, false},
                              Case{TColourScheme{}, 0, false}}) {
            g_shown = k.shown;
            dialog.show();
            QCOMPARE(palette->currentIndex(), k.choice);
            QCOMPARE(smooth->isChecked(), k.smooth);
            QCOMPARE(smooth->isEnabled(), k.choice != 4);
            dialog.hide();
        }
    }

    // The period colouring exported: the main cardioid in period 1's colour,
    // the bulb at c = -1 in period 2's, the z-plane's filled set for c = -1
    // in period 2's, escaping points in greys; the text says so.
    void ExportsThePeriods()
    {
        SetDecimalSeparator(u',');
        QTemporaryDir folder;
        g_shown = TColourScheme{TPalette::Grey, false, 0, true};
        TExportDialog dialog(&Overview, nullptr);
        dialog.show();
        Child<QSpinBox>(dialog, "ExportColumns")->setValue(160);
        Child<QSpinBox>(dialog, "ExportNmax")->setValue(200);
        Child<QComboBox>(dialog, "ExportPlane")->setCurrentIndex(2);
        Child<QCheckBox>(dialog, "ExportLegend")->setChecked(true);
        const QString path = folder.filePath(QStringLiteral("perioden.png"));
        QVERIFY(Export(dialog, path));
        const QImage picture(path);
        QVERIFY2(picture.text(QStringLiteral("Orbitula view")).contains(QStringLiteral("periods: yes")),
                 qPrintable(picture.textKeys().join(u',')));

        // The c-plane's view as the panel has it, at 160 columns.
        const TPlaneView panel = Overview(TPlane::C).View;
        const TPlaneView c(panel.Centre(), panel.Pixel() * 400 / 160, 160, 120);
        const auto cPixel = [&](double re, double im) {
            return picture.pixel(160 + static_cast<int>(c.X(re)), static_cast<int>(c.Y(im)));
        };
        QCOMPARE(cPixel(-0.2, 0.0) & 0xFFFFFF, PeriodRgb(1));
        QCOMPARE(cPixel(-1.0, 0.05) & 0xFFFFFF, PeriodRgb(2));
        const QRgb far = cPixel(0.5, 1.1);
        QVERIFY2(qRed(far) == qGreen(far) && qGreen(far) == qBlue(far), "an escaping point in grey");
        QCOMPARE(picture.pixel(80, 60) & 0xFFFFFF, PeriodRgb(2));  // z = 0 for c = -1
        // The legend shows the periods' colours, not the steps' scale.
        QSet<QRgb> legend;
        for (int y = 120; y < picture.height(); ++y) {
            for (int x = 0; x < 160; ++x) legend.insert(picture.pixel(x, y) & 0xFFFFFF);
        }
        for (int period = 1; period <= DistinctPeriodColours; ++period) QVERIFY(legend.contains(PeriodRgb(period)));
    }
    // The middle rows cost ten times the others. With the time those rows
    // take, the estimate only counts down and is near the truth once given;
    // counted by rows it would rise mid-run.
    void TimeLeftCountsDown()
    {
        constexpr int kRows = 1000;
        std::vector<double> costs(40, 1.0);
        for (int i = 15; i < 25; ++i) costs[static_cast<std::size_t>(i)] = 10.0;
        TExportTimeLeft weighted(costs, kRows);
        TExportTimeLeft byRows({}, kRows);
        std::vector<double> elapsed(kRows + 1, 0.0);
        std::vector<std::optional<double>> estimates(kRows + 1);
        double lowestByRows = 1e300;
        bool byRowsRose = false;
        for (int row = 1; row <= kRows; ++row) {
            // Each row takes its sampled cost and the writing, as much as the cheapest row's.
            elapsed[row] = elapsed[row - 1] + (costs[static_cast<std::size_t>((row - 1) * 40 / kRows)] + 1) * 0.016;
            estimates[row] = weighted.Left(row, elapsed[row]);
            if (const std::optional<double> plain = byRows.Left(row, elapsed[row])) {
                byRowsRose |= *plain > lowestByRows * 1.2;
                lowestByRows = std::min(lowestByRows, *plain);
            }
        }
        QVERIFY2(byRowsRose, "the fixture shows the fault of counting rows");
        double shown = 1e300;
        for (int row = 1; row <= kRows; ++row) {
            if (!estimates[row]) {
                QVERIFY2(row < kRows / 5, "judged after a fifth at the latest");
                continue;
            }
            const double truth = elapsed[kRows] - elapsed[row];
            QVERIFY2(*estimates[row] <= shown + 1e-9,
                     qPrintable(QStringLiteral("row %1: %2 s after %3 s").arg(row).arg(*estimates[row]).arg(shown)));
            QVERIFY2(std::abs(*estimates[row] - truth) <= 0.1 * truth + 0.2,
                     qPrintable(QStringLiteral("row %1: %2 s for %3 s").arg(row).arg(*estimates[row]).arg(truth)));
            shown = *estimates[row];
        }

        // Rows of equal cost, and a second's stall halfway: the estimate does not go back up.
        TExportTimeLeft stalled({}, kRows);
        double now = 0;
        shown = 1e300;
        for (int row = 1; row <= kRows; ++row) {
            now += 0.02 + (row == kRows / 2 ? 1.0 : 0.0);
            if (const std::optional<double> estimate = stalled.Left(row, now)) {
                QVERIFY2(*estimate <= shown + 1e-9, qPrintable(QStringLiteral("row %1: %2 s after %3 s").arg(row).arg(*estimate).arg(shown)));
                shown = *estimate;
            }
        }
    }
};

QTEST_MAIN(ExportDialogTest)
#include "ExportDialogTest.moc"
