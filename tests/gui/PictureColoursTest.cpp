// The picture window's colours on Qt's offscreen platform: the palette and
// the smooth colouring chosen in the window recolour the panels pixel for
// pixel, and the legend under each plane shows on request, both or each
// alone, in the colours the pictures show; the axes' numbers stay readable.
#include <memory>
#include <vector>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>
#include <QStandardPaths>
#include <QPainter>
#include <QTest>

#include "pictures/EscapeColours.h"
#include "pictures/Legend.h"
#include "pictures/PictureWindow.h"
#include "pictures/PlaneOverlay.h"
#include "pictures/PlanePanel.h"
#include "tests/Support.h"
#include "tests/gui/GuiTest.h"
#include "window/Form2.h"

using namespace orbitula;

// Pixels in colour (not grey): the legend shows a palette.
int Coloured(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            count += std::max({qRed(p), qGreen(p), qBlue(p)}) - std::min({qRed(p), qGreen(p), qBlue(p)}) > 40;
        }
    }
    return count;
}

class PictureColoursTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void paletteAndSmoothRecolourThePanels()
    {
        test::SeparatorScope separator(u',');
        TForm2 form;
        QVERIFY(test::ShowActive(&form));
        QTest::keyClick(&form, Qt::Key_F3);
        TPictureWindow* window = form.Pictures();
        QVERIFY(window && QTest::qWaitForWindowExposed(window));
        window->findChild<QSpinBox*>(QStringLiteral("Nmax"))->setValue(80);
        TPlanePanel& c = window->CPlane();
        QTRY_VERIFY_WITH_TIMEOUT(c.Done() && window->ZPlane().Done(), 30000);

        // The engine's outcomes and last moduli of the middle row, as the panel's grid has them.
        TPictureRequest request;
        request.Formula = c.Source().Formula;
        request.StartRe = c.Source().Re;
        request.StartIm = c.Source().Im;
        request.Nmax = c.Source().Nmax;
        request.Grid = c.Grid();
        const TEscapeIteration iteration(request);
        const int columns = iteration.Columns();
        const int row = iteration.Rows() / 2;
        std::vector<TOutcome> outcomes(static_cast<std::size_t>(columns));
        std::vector<double> moduli(outcomes.size(), 0.0);
        iteration.RowOutcomes(row, 0, columns, outcomes.data(), nullptr, moduli.data());

        auto* palette = window->findChild<QComboBox*>(QStringLiteral("Palette"));
        auto* smooth = window->findChild<QCheckBox*>(QStringLiteral("Smooth"));
        QVERIFY(palette && smooth);
        struct Case {
            int index;
            TPalette palette;
            bool smooth;
        };
        int smoothChanged = 0;
        for (const Case& k : {Case{0, TPalette::Classic, false}, Case{2, TPalette::Grey, false},
                              Case{2, TPalette::Grey, true}, Case{1, TPalette::Safe, true},
                              Case{0, TPalette::Classic, true}}) {
            palette->setCurrentIndex(k.index);
            smooth->setChecked(k.smooth);
            const QImage& shown = c.Escape().Image();
            for (int x = 0; x < columns; ++x) {
                const std::size_t i = static_cast<std::size_t>(x);
                const QRgb expected = OutcomeColour(outcomes[i], TColouring::Steps, k.palette, request.Nmax, k.smooth,
                                                    moduli[i]);
                QVERIFY2(shown.pixel(x, row) == expected,
                         qPrintable(QStringLiteral("palette %1, smooth %2, pixel %3").arg(k.index).arg(k.smooth).arg(x)));
                if (k.smooth && expected != OutcomeColour(outcomes[i], TColouring::Steps, k.palette, request.Nmax)) {
                    ++smoothChanged;
                }
            }
        }
        QVERIFY2(smoothChanged > columns / 4, "the smooth colouring shows in the row");

        // One legend under each plane, both on request.
        auto* legend = window->findChild<QCheckBox*>(QStringLiteral("ShowLegend"));
        auto* zLegend = window->findChild<TLegend*>(QStringLiteral("ZLegend"));
        auto* cLegend = window->findChild<TLegend*>(QStringLiteral("CLegend"));
        QVERIFY(legend && zLegend && cLegend);
        QVERIFY(!zLegend->isVisible() && !cLegend->isVisible());
        legend->setChecked(true);
        QVERIFY(zLegend->isVisible() && cLegend->isVisible());
        QTRY_VERIFY(zLegend->geometry().top() > window->ZPlane().geometry().bottom());
        QTRY_VERIFY(cLegend->geometry().left() > window->ZPlane().geometry().right());
        legend->setChecked(false);
        QVERIFY(!zLegend->isVisible() && !cLegend->isVisible());

        // The c-plane's alone, from its panel's menu; the check box then shows one is on.
        QAction* cOnly = nullptr;
        for (QAction* action : c.actions()) {
            if (action->text() == QStringLiteral("Legende")) cOnly = action;
        }
        QVERIFY(cOnly);
        cOnly->trigger();
        QVERIFY(cLegend->isVisible() && !zLegend->isVisible());
        QVERIFY(legend->isChecked());
        cOnly->trigger();
        QVERIFY(!cLegend->isVisible() && !legend->isChecked());

        // Each colouring's key: black and white show no colour, the steps and the periods do.
        legend->setChecked(true);
        auto* blackWhite = window->findChild<QCheckBox*>(QStringLiteral("BlackWhite"));
        auto* periods = window->findChild<QCheckBox*>(QStringLiteral("Periods"));
        QVERIFY(Coloured(zLegend->grab().toImage()) > 100);
        blackWhite->setChecked(true);
        QCOMPARE(zLegend->Colouring(), TColouring::BlackWhite);
        QCOMPARE(Coloured(zLegend->grab().toImage()), 0);
        QCOMPARE(Coloured(cLegend->grab().toImage()), 0);
        periods->setChecked(true);
        QCOMPARE(cLegend->Colouring(), TColouring::Periods);
        QVERIFY(Coloured(cLegend->grab().toImage()) > 100);
    }

    // The axes' numbers stand on a dark plate, readable on a white picture,
    // each on the far side of its tick from 0, so that "2i" and "2" stay off
    // the circle |z| = 2 where it crosses the axes.
    void axisNumbersOnPlatesOffTheCircle()
    {
        const TPlaneView view(TPoint{0, 0}, 0.01L, 500, 500);  // ticks at 1 and 2
        QImage image(500, 500, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            PaintAxes(painter, view);
        }
        const int axisX = static_cast<int>(view.X(0)), axisY = static_cast<int>(view.Y(0));
        const int twoI = static_cast<int>(view.Y(2)), two = static_cast<int>(view.X(2));
        QVERIFY2(qRed(image.pixel(axisX + 5, twoI - 6)) < 128, "the plate of 2i, above its tick");
        for (int x = axisX + 8; x < axisX + 24; ++x) QCOMPARE(image.pixel(x, twoI + 1), QColor(Qt::white).rgb());
        QVERIFY2(qRed(image.pixel(two + 4, axisY + 8)) < 128, "the plate of 2, right of its tick");
        for (int y = axisY + 5; y < axisY + 18; ++y) QCOMPARE(image.pixel(two - 1, y), QColor(Qt::white).rgb());
    }
};

int main(int argc, char** argv) { return orbitula::test::RunSuites<PictureColoursTest>(argc, argv); }
#include "PictureColoursTest.moc"
