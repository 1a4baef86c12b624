// The picture window on Qt's offscreen platform, driven through the main window
// as a user would: F3, clicks into the panels, the lists, the commands.
#include <cmath>
#include <optional>
#include <vector>
#include <memory>

#include <QAbstractItemView>
#include <QAction>
#include <QItemSelectionModel>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include "pictures/EscapeColours.h"
#include "pictures/NumberLabels.h"
#include "pictures/OrbitLayer.h"
#include "pictures/OrbitReplay.h"
#include "pictures/PictureSaving.h"
#include "pictures/LabelPlaces.h"
#include "pictures/PictureWindow.h"
#include "pictures/PlaneOverlay.h"
#include "pictures/PlanePanel.h"
#include "pictures/WindowPlacement.h"
#include "qtkit/AppFrame.h"
#include "runtime/NumText.h"
#include "tests/Support.h"
#include "qtkit/ElidedText.h"
#include "tests/gui/GuiTest.h"
#include "window/Form2.h"

using namespace orbitula;
using namespace orbitula::test;

namespace {

/// Closes every message box that opens while it lives and records its text and icon.
class BoxRecorder {
public:
    BoxRecorder()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible()) return;
            Texts << box->text();
            Icons << box->icon();
            box->close();
        });
        m_timer.start(5);
    }
    QStringList Texts;
    QList<QMessageBox::Icon> Icons;

private:
    QTimer m_timer;
};

bool Near(QRgb a, QRgb b, int tolerance)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance
           && std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

QPoint PixelOf(const TPlaneView& view, Ext re, Ext im)
{
    return {static_cast<int>(std::floor(view.X(re))), static_cast<int>(std::floor(view.Y(im)))};
}

}  // namespace

class PicturesTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<TForm2> form;
    std::unique_ptr<test::SeparatorScope> separator;
    TPictureWindow* window = nullptr;

    QLineEdit* Edit(const char* name) const { return form->findChild<QLineEdit*>(QLatin1String(name)); }
    QAbstractItemView* List(const char* name) const { return form->findChild<QAbstractItemView*>(QLatin1String(name)); }
    const TViewFields& View() const { return form->Workbench().View(); }
    TPlanePanel& Z() const { return window->ZPlane(); }
    TPlanePanel& C() const { return window->CPlane(); }
    void Click(const char* button) { QTest::mouseClick(form->findChild<QPushButton*>(QLatin1String(button)), Qt::LeftButton); }
    void Retype(const char* name, const QString& text) { test::Retype(Edit(name), text); }
    void Transfers(int count)
    {
        for (int i = 0; i < count; ++i) {
            Click("Button1");
            Click("Button3");
        }
    }
    bool BothDone() const { return Z().Done() && C().Done(); }
    static QString Text(const std::u16string& s) { return QString::fromStdU16String(s); }

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }  // settings of their own, not the user's
    void init()
    {
        separator = std::make_unique<test::SeparatorScope>(u',');
        form = std::make_unique<TForm2>();
        QVERIFY(test::ShowActive(form.get()));
        QTest::keyClick(form.get(), Qt::Key_F3);
        window = form->Pictures();
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // The pixels these tests click need full panels, whatever room the test screen left.
        window->resize(window->sizeHint());
        window->findChild<QSpinBox*>(QStringLiteral("Nmax"))->setValue(60);  // quick pictures
        // The controls may rearrange after the resize; the panels' grids settle with the layout.
        QCoreApplication::processEvents();
        QTRY_VERIFY_WITH_TIMEOUT(BothDone(), 30000);
    }
    void cleanup()
    {
        form.reset();
        separator.reset();
        window = nullptr;
    }

    void opensBesideTheUnchangedMainWindow()
    {
        QCOMPARE(window->windowTitle(), QStringLiteral("Orbitula  - Bilder"));
        QVERIFY(window->isWindow());
        QCOMPARE(window->parentWidget(), form.get());
        for (const TPlanePanel* panel : {&Z(), &C()}) {
            QVERIFY(panel->width() >= 360 && panel->height() >= 360);
        }
        // Narrow enough to stand beside the widened main window on a 1366 wide screen.
        QVERIFY2(window->minimumWidth() <= 1366 - 939 - 8, qPrintable(QString::number(window->minimumWidth())));
        QCOMPARE(View().WindowWidth, 400);
        QTRY_VERIFY_WITH_TIMEOUT(BothDone(), 20000);
        // The overviews: the Julia set for the default c, the Mandelbrot set for z0 = 0.
        QCOMPARE(Z().Source().Re, std::u16string(u"0,2"));
        QCOMPARE(C().Source().Re, std::u16string(u"0"));
        QVERIFY(Z().Notice().isEmpty() && C().Notice().isEmpty());
        const TPlaneView& c = C().View();
        const QPoint origin = PixelOf(c, 0, 0);  // c = 0 stays at 0: inside
        QVERIFY(C().Escape().ExactAt(origin.x(), origin.y())->IsInside());
        const QPoint one = PixelOf(c, 0.75L, 0.5L);
        QVERIFY(C().Escape().ExactAt(one.x(), one.y())->IsEscaped());
    }

    // On a 1366 x 768 screen the window fits beside the widened main window,
    // else over its keys but clear of the lists and banner.
    void placementBesideTheMainWindow_data()
    {
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QRect>("owner");
        QTest::addColumn<QSize>("least");
        QTest::addColumn<QRect>("expected");
        const QRect laptop(0, 0, 1366, 768);
        const QSize least(390, 300);
        QTest::newRow("beside, the lists still to come") << laptop << QRect(0, 0, 400, 520) << least << QRect(931, 0, 435, 494);
        QTest::newRow("beside the widened window") << laptop << QRect(0, 0, 939, 520) << least << QRect(947, 0, 419, 494);
        QTest::newRow("centred: over the keys") << laptop << QRect(213, 100, 939, 520) << least << QRect(0, 100, 607, 494);
        QTest::newRow("a dock on the left: over the keys")
            << QRect(60, 0, 1306, 768) << QRect(60, 0, 939, 520) << least << QRect(60, 0, 394, 494);
        QTest::newRow("a large screen: full size") << QRect(0, 0, 1920, 1080) << QRect(0, 0, 939, 520) << least
                                                   << QRect(947, 0, 832, 494);
        QTest::newRow("no room anywhere: the least size in the corner")
            << QRect(0, 0, 800, 600) << QRect(0, 0, 400, 520) << QSize(450, 300) << QRect(0, 0, 450, 300);
    }
    // A session's window keeps its size: beside where it fits, else as near
    // as the screen allows, wholly on it (never its title bar above the screen).
    void placementAtASessionsSize_data()
    {
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QRect>("expected");
        QTest::newRow("fits beside") << QRect(0, 0, 1920, 1080) << QSize(900, 700) << QRect(947, 0, 900, 700);
        QTest::newRow("too wide to stand beside") << QRect(0, 0, 1920, 1080) << QSize(1102, 820) << QRect(818, 0, 1102, 820);
        QTest::newRow("taller than the screen") << QRect(0, 0, 1366, 768) << QSize(1102, 820) << QRect(264, 0, 1102, 768);
    }
    void placementAtASessionsSize()
    {
        QFETCH(QRect, screen);
        QFETCH(QSize, size);
        QFETCH(QRect, expected);
        const QRect owner(0, 0, 939, 520);
        const QRect keep = QRect(402, 34, 521, 433);
        QCOMPARE(PlaceAtSize({screen, owner, keep, size, QSize(390, 300)}), expected);
    }
    void placementBesideTheMainWindow()
    {
        QFETCH(QRect, screen);
        QFETCH(QRect, owner);
        QFETCH(QSize, least);
        QFETCH(QRect, expected);
        // The lists and banner, where the main window has them once it is widened.
        const QRect keep = QRect(402, 34, 521, 433).translated(owner.topLeft());
        const QRect placed = PlaceBeside({screen, owner, keep, QSize(832, 494), least});
        QCOMPARE(placed, expected);
        if (placed.size() != least) {
            QVERIFY(screen.contains(placed));
            QVERIFY(!placed.intersects(keep));
        }
    }

    void circleAndLatestMemberAtTheirPixels()
    {
        Retype("Edit3", QStringLiteral("-0,5"));
        Retype("Edit4", QStringLiteral("0,5"));
        Transfers(4);
        const auto& orbit = form->Workbench().Orbit();
        QCOMPARE(orbit.size(), std::size_t{5});
        QTRY_VERIFY_WITH_TIMEOUT(BothDone(), 20000);
        const QImage shown = Z().grab().toImage();
        const TPlaneView& view = Z().View();

        const QPoint latest = PixelOf(view, orbit.back().Re, orbit.back().Im);
        QCOMPARE(shown.pixel(latest), MemberColour(4, 5));
        QCOMPARE(Z().MemberAt(latest), std::int64_t{4});

        // The circle |z| = 2 where it crosses the diagonals (the axes lie elsewhere).
        const Ext d = std::sqrt(2.0L);
        for (const auto& [re, im] : {std::pair{d, d}, std::pair{-d, d}, std::pair{-d, -d}, std::pair{d, -d}}) {
            const QPoint p = PixelOf(view, re, im);
            bool found = false;
            for (int dy = -1; dy <= 1 && !found; ++dy) {
                for (int dx = -1; dx <= 1 && !found; ++dx) found = Near(shown.pixel(p + QPoint(dx, dy)), CircleColour, 70);
            }
            QVERIFY2(found, qPrintable(QStringLiteral("circle at %1, %2").arg(p.x()).arg(p.y())));
        }
    }

    void clickInTheCPlaneWritesStartThenC()
    {
        Transfers(3);  // the z fields now hold z3
        QVERIFY(Edit("Edit1")->text() != QStringLiteral("0"));
        const QPoint pixel(100, 150);
        const std::u16string re = C().Grid().Columns[100];
        const std::u16string im = C().Grid().Rows[150];
        const auto generation = View().Lists.Generation();
        QSignalSpy restarts(List("ListBox1")->model(), &QAbstractItemModel::modelReset);
        QTest::mouseClick(&C(), Qt::LeftButton, {}, pixel);
        QTRY_COMPARE(Edit("Edit4")->text(), Text(im));
        // Four fields typed, one restart of the lists and of the list shown.
        QCOMPARE(View().Lists.Generation(), generation + 1);
        QCOMPARE(restarts.size(), 1);
        QCOMPARE(Edit("Edit3")->text(), Text(re));
        QCOMPARE(Edit("Edit1")->text(), QStringLiteral("0"));
        QCOMPARE(Edit("Edit2")->text(), QStringLiteral("0"));
        // Typed, so the lists restarted from the start value.
        QCOMPARE(View().ListBox1().ToVector(), std::vector<std::u16string>{u"z0 = 0 + i* 0"});
        QCOMPARE(Rows(List("ListBox1")), 1);
        // The texts are numbers of the clicked pixel.
        const TPlaneView& view = C().View();
        const Ext x = view.X(ParseReal(re));
        const Ext y = view.Y(ParseReal(im));
        QVERIFY2(x >= pixel.x() - 0.5L && x <= pixel.x() + 1.5L, "column text inside its pixel");
        QVERIFY2(y >= pixel.y() - 0.5L && y <= pixel.y() + 1.5L, "row text inside its pixel");
        // And the picture follows: the z-plane now shows the Julia set of the clicked c.
        QCOMPARE(Z().Source().Re, re);
        QCOMPARE(Z().Source().Im, im);
    }

    void clickInTheZPlaneWritesZ()
    {
        const QPoint pixel(40, 300);  // far from the one dot z0 = 0
        const std::u16string re = Z().Grid().Columns[40];
        const std::u16string im = Z().Grid().Rows[300];
        QTest::mouseClick(&Z(), Qt::LeftButton, {}, pixel);
        QTRY_COMPARE(Edit("Edit2")->text(), Text(im));
        QCOMPARE(Edit("Edit1")->text(), Text(re));
        QCOMPARE(View().ListBox1().size(), std::size_t{1});
        const auto& orbit = form->Workbench().Orbit();
        QCOMPARE(orbit.size(), std::size_t{1});
        QCOMPARE(PixelOf(Z().View(), orbit[0].Re, orbit[0].Im), pixel);
        // The c-plane starts its sequences there now.
        QCOMPARE(C().Source().Re, re);
    }

    void dotAndListSelectionPointAtEachOther()
    {
        Retype("Edit3", QStringLiteral("-1"));
        Retype("Edit4", QStringLiteral("0,3"));
        Transfers(3);
        const auto& orbit = form->Workbench().Orbit();
        const QPoint dot = PixelOf(Z().View(), orbit[2].Re, orbit[2].Im);
        QCOMPARE(Z().MemberAt(dot), std::int64_t{2});
        const QString before = Edit("Edit1")->text();
        QTest::mouseClick(&Z(), Qt::LeftButton, {}, dot);
        QTRY_COMPARE(CurrentRow(List("ListBox1")), 2);
        QCOMPARE(CurrentRow(List("ListBox2")), 2);
        QCOMPARE(Z().Selected(), std::int64_t{2});
        QCOMPARE(Edit("Edit1")->text(), before);  // a dot is no pixel to take over

        SetCurrentRow(List("ListBox2"), 1);
        QCOMPARE(Z().Selected(), std::int64_t{1});
        SetCurrentRow(List("ListBox1"), 3);
        QCOMPARE(Z().Selected(), std::int64_t{3});
        // A restart of the lists drops the ring.
        Retype("Edit1", QStringLiteral("0"));
        QCOMPARE(Z().Selected(), std::int64_t{-1});
    }

    void picturesFollowTheCommands()
    {
        QTRY_VERIFY_WITH_TIMEOUT(BothDone(), 20000);
        Transfers(2);
        const auto& orbit = form->Workbench().Orbit();
        QCOMPARE(Z().MemberAt(PixelOf(Z().View(), orbit[2].Re, orbit[2].Im)), std::int64_t{2});

        Retype("Edit3", QStringLiteral("-0,12"));
        Retype("Edit4", QStringLiteral("0,75"));
        QCOMPARE(Z().Source().Re, std::u16string(u"-0,12"));
        QTRY_VERIFY_WITH_TIMEOUT(BothDone(), 20000);

        form->reset1Click();  // "Alles zurücksetzen"
        QCOMPARE(Z().Source().Re, std::u16string(u"0,2"));
        QCOMPARE(Z().Source().Im, std::u16string(u"0,8"));
        QCOMPARE(orbit.size(), std::size_t{1});
        QCOMPARE(Z().MemberAt(PixelOf(Z().View(), 0, 0)), std::int64_t{0});
        QTRY_VERIFY_WITH_TIMEOUT(BothDone(), 20000);

        // A formula that fails everywhere: a calm picture with the notice, no box.
        BoxRecorder boxes;
        Retype("Edit7", QStringLiteral("z+"));
        QCOMPARE(C().Source().Formula, std::u16string(u"z+"));
        QTRY_VERIFY_WITH_TIMEOUT(BothDone(), 20000);
        const QString notice = Text(std::u16string(EvaluationNotice));
        QCOMPARE(Z().Notice(), notice);
        QCOMPARE(C().Notice(), notice);
        QVERIFY(C().Escape().ExactAt(10, 10)->IsFailed());
        QCOMPARE(C().Escape().Image().pixel(10, 10), FailedColour);
        QVERIFY(boxes.Texts.isEmpty());

        // A c that is no number yet: the z-plane says so; no box either.
        Retype("Edit7", QStringLiteral("z^2+c"));
        Retype("Edit3", QStringLiteral("-"));
        QTRY_VERIFY(Z().Done());
        QVERIFY(Z().Notice().startsWith(QStringLiteral("Kein Bild: ")));
        QVERIFY(boxes.Texts.isEmpty());
    }

    void wheelZoomsAboutTheMouseAndDoubleClickReturns()
    {
        const TPlaneView overview = C().View();
        const QPointF at(120.5, 80.5);
        const TPoint before = overview.At(at.x(), at.y());
        QWheelEvent wheel(at, C().mapToGlobal(at), QPoint(), QPoint(0, 240), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(&C(), &wheel);
        const TPlaneView zoomed = C().View();
        QCOMPARE(static_cast<double>(overview.Pixel() / zoomed.Pixel()), 1.5625);
        const TPoint after = zoomed.At(at.x(), at.y());
        QVERIFY(std::fabs(after.Re - before.Re) < 1e-15L && std::fabs(after.Im - before.Im) < 1e-15L);

        QTest::mouseDClick(&C(), Qt::LeftButton, {}, QPoint(200, 200));
        QVERIFY(C().View() == overview);
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        QCOMPARE(Edit("Edit3")->text(), QStringLiteral("0,2"));  // the double click wrote nothing
    }

    void statusLineFollowsTheMouse()
    {
        QTRY_VERIFY_WITH_TIMEOUT(BothDone(), 20000);
        auto* status = window->findChild<QLabel*>(QStringLiteral("Status"));
        const QString hint = status->text();
        const QPoint at = PixelOf(C().View(), 0, 0);  // inside
        QMouseEvent move(QEvent::MouseMove, at, C().mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&C(), &move);
        const QString point = PointText(QStringLiteral("c"), C().Grid().Columns[static_cast<std::size_t>(at.x())],
                                        C().Grid().Rows[static_cast<std::size_t>(at.y())]);
        QCOMPARE(status->text(), point + QStringLiteral("   \u00B7   schwarz: Betrag \u2264 2 bis nmax=60"));
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&C(), &leave);
        QCOMPARE(status->text(), hint);
    }

    void statusLineEndsAtAWord()
    {
        auto* status = window->findChild<QLabel*>(QStringLiteral("Status"));
        const QFontMetrics metrics(status->font());
        const QString hint = status->toolTip().isEmpty() ? status->text() : status->toolTip();
        QVERIFY(hint.contains(u' '));
        QCOMPARE(ElideAtWords(hint, metrics, metrics.horizontalAdvance(hint)), hint);
        for (const int width : {120, 260, 400}) {
            const QString shown = ElideAtWords(hint, metrics, width);
            QVERIFY(metrics.horizontalAdvance(shown) <= width);
            QVERIFY2(shown.endsWith(QStringLiteral(" \u2026")), qPrintable(shown));
            // It ends where a word of the whole text ends, no separator hanging.
            const QString kept = shown.chopped(2);
            QVERIFY(hint.startsWith(kept));
            QVERIFY(QStringLiteral(" :,;\u00B7").contains(hint.at(kept.size())));
            QVERIFY(kept.back().isLetterOrNumber());
        }
        // A single word too long for the place is cut, as there is no other way.
        QCOMPARE(ElideAtWords(QStringLiteral("Gleitkommadivision"), metrics, metrics.horizontalAdvance(QStringLiteral("Gleit\u2026"))),
                 metrics.elidedText(QStringLiteral("Gleitkommadivision"), Qt::ElideRight,
                                    metrics.horizontalAdvance(QStringLiteral("Gleit\u2026"))));

        // The line follows its width, the whole text in its tooltip while shortened;
        // the cycle keeps its own place beside it.
        Retype("Edit3", QStringLiteral("-0,12"));
        Retype("Edit4", QStringLiteral("0,75"));
        form->findChild<QAction*>(QStringLiteral("Automatischbertragen1"))->trigger();
        auto* cycle = window->findChild<QLabel*>(QStringLiteral("CycleStatus"));
        QVERIFY(cycle->text().startsWith(QStringLiteral("Periode 3")));
        window->resize(window->minimumWidth(), window->height());
        QCoreApplication::processEvents();
        QVERIFY(status->text().endsWith(QStringLiteral(" \u2026")));
        QCOMPARE(status->toolTip(), hint);
        QVERIFY(status->geometry().right() < cycle->geometry().left());
        window->resize(4000, window->height());
        QCoreApplication::processEvents();
        QCOMPARE(status->text(), hint);
        QCOMPARE(status->toolTip(), QString());
    }

    void labelsOfFarMembersNeverCoverEachOther()
    {
        const QRectF area(1, 1, 398, 298);
        const QSizeF size(70, 14);
        TLabelPlaces places;
        std::vector<QRectF> taken;
        // Five arrows crowd at the right border: each label finds a place of its own.
        for (int i = 0; i < 5; ++i) {
            const std::optional<QPointF> at = places.Take(QPointF(360, 150 + i), size, area);
            QVERIFY(at);
            const QRectF box(*at, size);
            QVERIFY(area.contains(box));
            for (const QRectF& other : taken) QVERIFY(!other.intersects(box));
            taken.push_back(box);
        }
        QVERIFY(!places.Take(QPointF(360, 150), size, area));  // no room left: the arrow goes without one
        // Far from the others, a label keeps the place it wants, clamped into the panel.
        QCOMPARE(places.Take(QPointF(-40, 2), size, area), std::optional<QPointF>(QPointF(1, 2)));
    }

    // The known bulbs: each inside pixel gets its period's colour, the status says it.
    void periodColouringColoursTheBulbs()
    {
        auto* blackWhite = window->findChild<QCheckBox*>(QStringLiteral("BlackWhite"));
        auto* periods = window->findChild<QCheckBox*>(QStringLiteral("Periods"));
        blackWhite->setChecked(true);
        window->findChild<QSpinBox*>(QStringLiteral("Nmax"))->setValue(400);
        periods->setChecked(true);
        QVERIFY(!blackWhite->isChecked());  // the two colourings exclude each other
        QTRY_VERIFY_WITH_TIMEOUT(C().Done() && C().Escape().HasPeriods(), 60000);
        auto* status = window->findChild<QLabel*>(QStringLiteral("Status"));
        struct Bulb {
            Ext re, im;
            int period;
        };
        for (const Bulb& bulb : {Bulb{-0.1L, 0.1L, 1}, Bulb{-1, 0, 2}, Bulb{-0.12L, 0.75L, 3}, Bulb{-1.3L, 0, 4},
                                 Bulb{0.28L, 0.53L, 4}}) {
            const QPoint at = PixelOf(C().View(), bulb.re, bulb.im);
            QCOMPARE(C().Escape().PeriodAt(at.x(), at.y()), bulb.period);
            QCOMPARE(C().Escape().Image().pixel(at), 0xFF000000 | PeriodRgb(bulb.period));
            QMouseEvent move(QEvent::MouseMove, at, C().mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(&C(), &move);
            // The pixel is in its period's colour: the status does not call it black.
            QVERIFY2(status->text().endsWith(QStringLiteral("\u00B7   Periode %1").arg(bulb.period)), qPrintable(status->text()));
        }
        // Outside stays light grey; back to the steps without a new picture.
        const QPoint outside = PixelOf(C().View(), 0.6L, 0.3L);
        QVERIFY(qRed(C().Escape().Image().pixel(outside)) >= 0x50);
        periods->setChecked(false);
        QCOMPARE(C().Escape().Image().pixel(PixelOf(C().View(), -1, 0)), 0xFF000000u);
    }

    void labelsInTheDecimalSeparator_data()
    {
        const test::SeparatorScope comma(u',');  // the rows are made before init
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("expected");
        QTest::newRow("tick with decimals") << TickText(-3, 5, -1) << "-1,5";
        QTest::newRow("tick below one") << TickText(2, 1, -3) << "0,002";
        QTest::newRow("tick trailing zeros dropped") << TickText(5, 2, -1) << "1";
        QTest::newRow("tick above one") << TickText(7, 2, 1) << "140";
        QTest::newRow("tick far out") << TickText(2, 1, 300) << "2E300";
        QTest::newRow("modulus of z8 for c = 1") << ShortNumber(4.4e22L) << "4,4E22";
        QTest::newRow("three digits below 1000") << ShortNumber(677) << "677";
        QTest::newRow("two significant digits") << ShortNumber(2.345L) << "2,3";
        QTest::newRow("small") << ShortNumber(1e-5L) << "1E-5";
        QTest::newRow("beyond the double range") << ShortNumber(1e400L) << "1,0E400";
        QTest::newRow("point with negative imaginary part")
            << PointText(QStringLiteral("c"), u"-0,75", u"-0,1") << "c = -0,75 + i* (-0,1)";
    }
    void labelsInTheDecimalSeparator()
    {
        QFETCH(QString, shown);
        QFETCH(QString, expected);
        QCOMPARE(shown, expected);
    }

    void farMembersAreClippedInThePlane()
    {
        // A segment from the middle to 1E300 (and one beyond the double range)
        // ends at the border, in finite pixels; one that passes by is dropped.
        const TPlaneView view = TPlaneView::Overview(-2, 2, -2, 2, 400, 400);
        for (const Ext far : {1e300L, 1e4000L}) {
            TPoint a{0, 0};
            TPoint b{far, far};
            QVERIFY(view.ClipSegment(a, b, 0));
            QCOMPARE(static_cast<double>(view.X(b.Re)), 400.0);
            QCOMPARE(static_cast<double>(view.Y(b.Im)), 0.0);
        }
        TPoint a{5, -1e300L};
        TPoint b{5, 1e300L};
        QVERIFY(!view.ClipSegment(a, b, 2));

        // The escaping orbit of c = 1 (z8 about 4,4E22) paints without trouble.
        Retype("Edit3", QStringLiteral("1"));
        Retype("Edit4", QStringLiteral("0"));
        form->Automatischbertragen1Click();
        QCOMPARE(form->Workbench().Orbit().size(), std::size_t{9});
        const QImage shown = Z().grab().toImage();
        QCOMPARE(shown.size(), Z().size());
        QCOMPARE(Z().MemberAt(PixelOf(Z().View(), 1, 0)), std::int64_t{1});
    }

    void savingReportsAFailureAndChangesNothing()
    {
        QTRY_VERIFY_WITH_TIMEOUT(BothDone(), 20000);
        Transfers(1);
        const std::vector<std::u16string> list = View().ListBox1().ToVector();
        const TPlaneView view = Z().View();
        const QString bad = QStringLiteral("/nonexistent-orbitula-folder/bilder.png");
        {
            BoxRecorder boxes;
            QVERIFY(!window->SaveTo(TPanelChoice::Both, bad));
            QCOMPARE(boxes.Texts.size(), 1);
            QVERIFY(boxes.Texts.front().contains(bad));
            QCOMPARE(boxes.Icons.front(), QMessageBox::Warning);
        }
        QVERIFY(!QFile::exists(bad));
        QCOMPARE(View().ListBox1().ToVector(), list);
        QVERIFY(Z().View() == view);
        QCOMPARE(Edit("Edit1")->text(), QStringLiteral("0,2"));

        QTemporaryDir dir;
        const QString good = dir.filePath(QStringLiteral("z.png"));
        QVERIFY(window->SaveTo(TPanelChoice::Z, good));
        const QImage saved(good);
        QCOMPARE(saved.size(), Z().size());
    }

    void saveDialogRemembersTheFolder()
    {
        QTemporaryDir dir;
        RememberPictureFolder(dir.filePath(QStringLiteral("c-ebene.png")));
        QCOMPARE(PictureFolder(), QDir(dir.path()).absolutePath());
        RememberPictureFolder(QStringLiteral("/nonexistent-orbitula-folder/bilder.png"));
        QCOMPARE(PictureFolder(), QString());  // a folder that is gone: the dialog's own choice
    }
    // After a formula edit the lists begin with the first computed member as
    // z0; the pictures count n from the start. Where they speak of the lists'
    // members they use the lists' names and say both.
    void numberingAfterAFormulaEdit()
    {
        auto* status = window->findChild<QLabel*>(QStringLiteral("Status"));
        auto* note = window->findChild<QLabel*>(QStringLiteral("Numbering"));
        Retype("Edit3", QStringLiteral("0,5"));
        Retype("Edit4", QStringLiteral("0"));
        const auto hover = [&](TPlanePanel& panel, QPoint at) {
            QMouseEvent move(QEvent::MouseMove, at, panel.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(&panel, &move);
            return status->text();
        };
        QTRY_VERIFY_WITH_TIMEOUT(BothDone(), 20000);
        // 0; 0,5; 0,75; 1,06; 1,63; 3,15: beyond 2 at n=5, which the typed start's lists call z5.
        const QPoint c = PixelOf(C().View(), 0.5L, 0);
        QVERIFY2(hover(C(), c).endsWith(QStringLiteral("Betrag > 2 ab n=5")), qPrintable(status->text()));
        QVERIFY(note->isHidden());

        Retype("Edit7", QStringLiteral("z^2+c"));
        Transfers(5);
        QCOMPARE(Text(View().ListBox2()[4]).left(8), QStringLiteral("|z4| = 3"));
        QTRY_VERIFY_WITH_TIMEOUT(BothDone(), 20000);
        // The note under the panels may have taken room from them: the point's pixel anew.
        QVERIFY2(hover(C(), PixelOf(C().View(), 0.5L, 0)).endsWith(QStringLiteral("Betrag > 2 ab n=5 (in den Listen z4)")),
                 qPrintable(status->text()));
        const auto& orbit = form->Workbench().Orbit();
        const QPoint dot = PixelOf(Z().View(), orbit[1].Re, orbit[1].Im);
        QVERIFY2(hover(Z(), dot).endsWith(QStringLiteral("Punkt z1 der Folge (n=2 ab dem Start)")),
                 qPrintable(status->text()));
        QVERIFY(note->isVisible());
        QVERIFY(note->text().contains(QStringLiteral("z0 ist n=1")));
    }

    // sin(z)+c goes beyond 2 at n=3 and settles near 1,94: the pixel is black,
    // as the banner is after nmax transfers, and the status says it came back.
    // A short nmax: the sine is costly, and the point is back below 2 from z4.
    void aSequenceThatComesBackIsBlackAsTheBannerSays()
    {
        auto* status = window->findChild<QLabel*>(QStringLiteral("Status"));
        auto* nmax = window->findChild<QSpinBox*>(QStringLiteral("Nmax"));
        nmax->setValue(10);
        Retype("Edit7", QStringLiteral("sin(z)+c"));
        QTRY_VERIFY_WITH_TIMEOUT(C().Done(), 60000);
        const QPoint pixel = PixelOf(C().View(), -0.991L, 0.198L);
        QMouseEvent move(QEvent::MouseMove, pixel, C().mapToGlobal(pixel), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&C(), &move);
        QVERIFY2(status->text().endsWith(
                     QStringLiteral("schwarz: Betrag \u2264 2 bei nmax=10 (bei n=3 schon \u00FCber 2, danach wieder \u2264 2)")),
                 qPrintable(status->text()));
        QTest::mouseClick(&C(), Qt::LeftButton, {}, pixel);
        QTRY_COMPARE(Edit("Edit4")->text(), Text(C().Grid().Rows[static_cast<std::size_t>(pixel.y())]));
        Transfers(10);
        QCOMPARE(View().ListBox1().size(), std::size_t{11});
        QCOMPARE(View().Panel3Color, clBlack);
        QVERIFY(Text(View().Panel3).contains(QStringLiteral("nmax=10 wird der Punkt c schwarz")));
        nmax->setValue(60);
    }

    // "Automatisch", then a formula edit: the c-plane starts from the huge
    // last member. It says so, and one click types 0 into the z fields.
    void theWayBackToAStartOfZero()
    {
        Retype("Edit3", QStringLiteral("1"));
        Retype("Edit4", QStringLiteral("0"));
        form->Automatischbertragen1Click();
        const QString huge = Edit("Edit1")->text();
        Retype("Edit7", QStringLiteral("z^2+c"));
        QCOMPARE(C().Source().Re, huge.toStdU16String());
        auto* start = window->findChild<QLabel*>(QStringLiteral("CPlaneStart"));
        auto* zero = window->findChild<QPushButton*>(QStringLiteral("ZeroStart"));
        QVERIFY(start && zero);
        QVERIFY2(start->toolTip().contains(huge), qPrintable(start->toolTip()));
        QVERIFY(zero->isVisible());
        QVERIFY(!C().Remark().isEmpty());

        QTest::mouseClick(zero, Qt::LeftButton);
        QCOMPARE(Edit("Edit1")->text(), QStringLiteral("0"));
        QCOMPARE(Edit("Edit2")->text(), QStringLiteral("0"));
        QCOMPARE(View().ListBox1().ToVector(), std::vector<std::u16string>{u"z0 = 0 + i* 0"});
        QCOMPARE(C().Source().Re, std::u16string(u"0"));
        QVERIFY(zero->isHidden());
        QVERIFY(C().Remark().isEmpty());
        QVERIFY(QApplication::focusWidget() != window->findChild<QSpinBox*>(QStringLiteral("Nmax")));
    }

    // The keys belong to the panels: arrows pan, + and - zoom, Home returns;
    // nmax changes only where the user put the focus. The status line follows
    // a wheel step without a mouse move.
    void keysMoveThePanelsAndLeaveNmaxAlone()
    {
        auto* nmax = window->findChild<QSpinBox*>(QStringLiteral("Nmax"));
        const TPlaneView overview = Z().View();
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus);
        for (const Qt::Key key : {Qt::Key_Up, Qt::Key_Left, Qt::Key_Plus}) QTest::keyClick(focus, key);
        QCOMPARE(nmax->value(), 60);
        QVERIFY(Z().View().Pixel() < overview.Pixel());
        QVERIFY(Z().View().Centre().Re < overview.Centre().Re && Z().View().Centre().Im > overview.Centre().Im);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
        QVERIFY(Z().View() == overview);

        const TPlaneView cOverview = C().View();
        QTest::mouseClick(&C(), Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(QApplication::focusWidget(), &C());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Minus);
        QVERIFY(C().View().Pixel() > cOverview.Pixel());
        QCOMPARE(nmax->value(), 60);

        auto* status = window->findChild<QLabel*>(QStringLiteral("Status"));
        const QPointF at(120, 80);
        QWheelEvent wheel(at, C().mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(&C(), &wheel);
        const QString point = PointText(QStringLiteral("c"), C().Grid().Columns[120], C().Grid().Rows[80]);
        QVERIFY2(status->text().startsWith(point), qPrintable(status->text()));
        QTRY_VERIFY_WITH_TIMEOUT(C().Done(), 20000);
        QVERIFY2(status->text().contains(QStringLiteral("Betrag")), qPrintable(status->text()));
    }

    // An entry selected in one list is the selection of both.
    void oneSelectionInBothLists()
    {
        Transfers(3);
        auto* sequence = List("ListBox1");
        auto* moduli = List("ListBox2");
        const auto click = [](QAbstractItemView* list, int row) {
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(Row(list, row)).center());
        };
        const auto selected = [](QAbstractItemView* list) {
            QList<int> rows;
            for (const QModelIndex& index : list->selectionModel()->selectedRows()) rows << index.row();
            return rows;
        };
        click(sequence, 2);
        QCOMPARE(selected(moduli), QList<int>{2});
        click(moduli, 1);
        QCOMPARE(selected(sequence), QList<int>{1});
        QCOMPARE(CurrentRow(sequence), 1);
        QCOMPARE(Z().Selected(), std::int64_t{1});
    }

    // After a restart nothing is selected, so no dot is ringed, even once a
    // list takes the focus (and with it a current row).
    void noRingAfterARestart()
    {
        Transfers(2);
        SetCurrentRow(List("ListBox1"), 1);
        QCOMPARE(Z().Selected(), std::int64_t{1});
        Retype("Edit1", QStringLiteral("0"));
        // The lists take the focus (the window's activation is the platform's; the event is the list's).
        for (const char* name : {"ListBox1", "ListBox2"}) {
            QFocusEvent focus(QEvent::FocusIn, Qt::TabFocusReason);
            QApplication::sendEvent(List(name), &focus);
        }
        QCOMPARE(CurrentRow(List("ListBox1")), 0);  // a current row, as the focus gives it
        QCOMPARE(List("ListBox1")->selectionModel()->hasSelection(), false);
        QCOMPARE(Z().Selected(), std::int64_t{-1});
    }

    // The overview frames the set of the formula in use: z^3+c reaches
    // beyond the frame of z^2+c, to the right and at the top.
    void overviewFramesTheFormulasSet()
    {
        const TPlaneView classic = C().View();
        Retype("Edit7", QStringLiteral("z^3+c"));
        const TPlaneView& view = C().View();
        QVERIFY(!classic.Contains({1, 0}));
        QVERIFY(view.Contains({1, 0}) && view.Contains({0, 1.3L}) && view.Contains({0, -1.3L}));
        QVERIFY(view.Left() > -1.8L);
        Retype("Edit7", QStringLiteral("z^2+c"));
        QVERIFY(C().View() == classic);
    }

    // "Schritt" replays the orbit: the path up to a member, which the lists select.
    void replayStepsThroughTheOrbit()
    {
        Retype("Edit3", QStringLiteral("-1"));
        Retype("Edit4", QStringLiteral("0,3"));
        Transfers(4);
        QSignalSpy steps(window, &TPictureWindow::ReplayStepped);
        window->Replay().GoTo(2);
        QCOMPARE(steps.size(), 1);
        QCOMPARE(steps.front().front().value<std::int64_t>(), std::int64_t{2});
        QCOMPARE(Z().ShownMembers(), std::size_t{3});
        QCOMPARE(CurrentRow(List("ListBox1")), 2);
        QCOMPARE(CurrentRow(List("ListBox2")), 2);
        QCOMPARE(Z().Selected(), std::int64_t{2});
        const auto& orbit = form->Workbench().Orbit();
        QCOMPARE(Z().MemberAt(PixelOf(Z().View(), orbit[3].Re, orbit[3].Im)) == 3, false);
        // A new member while it stands: it stays; back at the end it follows the lists.
        Transfers(1);
        QCOMPARE(Z().ShownMembers(), std::size_t{3});
        window->Replay().GoTo(5);
        QCOMPARE(Z().ShownMembers(), std::size_t{6});
        Transfers(1);
        QCOMPARE(Z().ShownMembers(), std::size_t{7});
    }

    // Schritt plays at the chosen tempo, slowly at first; "," and "." step a
    // member back and on anywhere but in a field, the arrows on the slider,
    // and a panel keeps its arrows for panning.
    void replayTempoAndSingleSteps()
    {
        Transfers(8);
        TOrbitReplay& replay = window->Replay();
        auto* tempo = window->findChild<QComboBox*>(QStringLiteral("ReplayTempo"));
        QVERIFY(tempo);
        QCOMPARE(replay.Tempo(), TOrbitReplay::DefaultTempo);
        replay.Play();
        QCOMPARE(replay.Interval(), 1000 / TOrbitReplay::DefaultTempo);
        tempo->setCurrentIndex(tempo->findData(25));
        QVERIFY(replay.Playing());
        QCOMPARE(replay.Interval(), 40);

        QTest::keyClick(&Z(), Qt::Key_Period);
        QVERIFY(!replay.Playing());
        QCOMPARE(replay.Step(), std::int64_t{1});
        QTest::keyClick(&Z(), Qt::Key_Period);
        QTest::keyClick(&Z(), Qt::Key_Comma);
        QCOMPARE(replay.Step(), std::int64_t{1});
        QCOMPARE(CurrentRow(List("ListBox1")), 1);

        auto* nmax = window->findChild<QSpinBox*>(QStringLiteral("Nmax"));
        nmax->setFocus();
        QTest::keyClick(nmax, Qt::Key_Period);
        QCOMPARE(replay.Step(), std::int64_t{1});

        auto* slider = window->findChild<QWidget*>(QStringLiteral("ReplayStep"));
        slider->setFocus();
        replay.Play();
        QTest::keyClick(slider, Qt::Key_Right);
        QVERIFY(!replay.Playing());
        const std::int64_t stood = replay.Step();
        QTest::keyClick(slider, Qt::Key_Left);
        QCOMPARE(replay.Step(), stood - 1);

        Z().setFocus();
        const TPlaneView before = Z().View();
        QTest::keyClick(&Z(), Qt::Key_Left);
        QCOMPARE(replay.Step(), stood - 1);
        QVERIFY(!(Z().View() == before));
    }
};

int main(int argc, char** argv) { return test::RunSuites<PicturesTest>(argc, argv); }

#include "PicturesTest.moc"
