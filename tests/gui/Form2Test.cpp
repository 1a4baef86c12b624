// The window and the application frame, driven like a user on Qt's offscreen platform.
#include <cstdlib>
#include <functional>
#include <memory>

#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QDesktopServices>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QAbstractItemView>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSet>
#include <QTableView>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolTip>

#include "qtkit/AppFrame.h"
#include "qtkit/QuotedInput.h"
#include "runtime/Errors.h"
#include "runtime/NumText.h"
#include "tests/Support.h"
#include "tests/gui/GuiTest.h"
#include "window/Form2.h"
#include "workbench/Keypad.h"
#include "window/ButtonArt.h"

using namespace orbitula;
using namespace orbitula::test;

namespace {

// Compared by exact equality in the pixel tests, so the alpha byte counts too: a pixel of the same
// green that is not fully opaque does not match. The caption test uses it with a tolerance
// instead.
constexpr QRgb kGreen = 0xFF008000;

/// Closes every message box that opens while it lives, the way a user would,
/// and records what each one showed.
class BoxCloser {
public:
    // A snapshot taken while the box is still on screen, since the box's own fields can no longer
    // be read once it has been closed and destroyed.
    struct Seen {
        QString Title;
        QString Text;
        QMessageBox::Icon Icon = QMessageBox::NoIcon;
        QStringList Buttons;
        QString DefaultButton;
        // What QWidget::mouseGrabber() returned while the box was showing; the error box test
        // expects null here after it had grabbed the mouse first.
        QWidget* MouseGrabber = nullptr;
    };
    // Escape and Enter arrive at the box as key events, as from a keyboard; CloseBox calls close()
    // directly, as the title bar's close button would.
    enum class Way { Escape, Enter, CloseBox };

    // A QMessageBox shown with exec runs its own event loop, and the timer keeps firing inside it.
    // That is how a box gets closed while the code that opened it is still blocked. The closer
    // must therefore exist before that code runs, and it records every box opened during its
    // lifetime.
    explicit BoxCloser(Way way = Way::Escape, std::function<void()> whileOpen = {})
        : m_way(way), m_whileOpen(std::move(whileOpen))
    {
        // The lambda captures this; the timer is a member, so its connection ends when the closer
        // is destroyed.
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
        m_timer.start(5);
    }
    // One entry per poll that found a visible box. Each poll also tries to close that box, so the
    // tests' exact counts hold only if every box closes at the first attempt.
    QList<Seen> Boxes;

private:
    // Runs every 5 ms. Only a QMessageBox that is the active modal widget counts; any other
    // dialog, or no modal widget at all, leaves the poll without effect.
    void Poll()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // A box that exists but is not shown yet is left for a later poll.
        if (!box || !box->isVisible()) return;
        // The brace order follows the fields of Seen; the button texts and the default button are
        // filled in just below.
        Seen seen{box->windowTitle(), box->text(), box->icon(), {}, {}, QWidget::mouseGrabber()};
        for (QAbstractButton* button : box->buttons()) seen.Buttons << button->text();
        if (box->defaultButton()) seen.DefaultButton = box->defaultButton()->text();
        Boxes << seen;
        // Runs before the box is dismissed, so a callback can read the open box's geometry or the
        // window's state while the box stands over it.
        if (m_whileOpen) m_whileOpen();
        switch (m_way) {
        case Way::Escape: QTest::keyClick(box, Qt::Key_Escape); break;
        case Way::Enter: QTest::keyClick(box, Qt::Key_Return); break;
        case Way::CloseBox: box->close(); break;
        }
    }
    // m_timer is declared last, so it is destroyed first and cannot call Poll while m_whileOpen is
    // already gone.
    Way m_way;
    std::function<void()> m_whileOpen;
    QTimer m_timer;
};

/// Receives what "Online-Hilfe" hands to the desktop.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    // Every URL passed to the desktop while this object is registered as the handler for a scheme.
    QList<QUrl> Urls;
public slots:
    // QDesktopServices::setUrlHandler calls this slot by the name "open" with a const QUrl&, so
    // the slot's name and signature must stay as they are.
    void open(const QUrl& url) { Urls << url; }
};

/// The ink across the stem of an "l" at 40 px in a face, in pixels.
double StemAt40(QFont font)
{
    // The font arrives by value, so setting 40 px here leaves the caller's font untouched.
    font.setPixelSize(40);
    QImage image(64, 64, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    // The baseline lies at y = 52 in the 64 px image, which leaves room for the ascent of a 40 px
    // "l".
    painter.drawText(16, 52, QStringLiteral("l"));
    painter.end();
    // A row halfway up the x-height, above the baseline, crosses the vertical stem clear of any
    // foot or top. For example, with an x-height of 22 px the row is 52 − 11 = 41.
    const int row = 52 - QFontMetrics(font).xHeight() / 2;
    double ink = 0;
    // Each pixel adds its darkness from 0 (white) to 1 (black), so antialiased edges count in part
    // and the sum comes out near the stem's width in pixels.
    for (int x = 0; x < image.width(); ++x) ink += (255 - qGray(image.pixel(x, row))) / 255.0;
    return ink;
}

/// The ink of a text drawn in a font, in pixels.
double Ink(const QString& text, const QFont& font)
{
    const QFontMetrics metrics(font);
    // The image is the text's advance by the font's height, plus a 4 px margin on each side, so no
    // glyph is clipped.
    QImage image(metrics.horizontalAdvance(text) + 8, metrics.height() + 8, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    // The baseline sits at 4 + ascent, so the tallest glyph starts at the top margin.
    painter.drawText(4, 4 + metrics.ascent(), text);
    painter.end();
    // The sum covers the whole image, so a larger result means more ink overall. The bold test
    // compares it between two fonts at the same pixel size.
    double ink = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) ink += (255 - qGray(image.pixel(x, y))) / 255.0;
    }
    return ink;
}

// Throws from inside event delivery for QEvent::User and passes every other event on. The
// reporting test posts two such events and expects a box for each.
class ThrowingObject : public QObject {
public:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::User) throw ArithmeticError(Fault::Overflow);
        return QObject::event(event);
    }
};

}  // namespace

// QTest::addColumn and QFETCH need the enum registered as a metatype to carry it in data rows.
Q_DECLARE_METATYPE(BoxCloser::Way)

// ---------------------------------------------------------------------------

class AppFrameTest : public QObject {
    Q_OBJECT
private slots:
    // The rows set the rule: take the file name after the last slash, cut it before its first dot,
    // keep its first letter as it is and lower the rest. For example, "/opt/ZAHLEN.EXE" gives
    // "ZAHLEN", then "Zahlen".
    void titleFromExecutablePath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("title");
        QTest::newRow("upper case with extension") << "/opt/ZAHLEN.EXE" << "Zahlen";
        QTest::newRow("cut before the first dot") << "/x/rechner.v2.exe" << "rechner";
        QTest::newRow("no dot, first letter kept") << "/usr/bin/OrbiTULA" << "Orbitula";
        // The dot lies in a folder name, which is dropped before the cut.
        QTest::newRow("dot in a folder only") << "/a.b/Calc" << "Calc";
        QTest::newRow("lower first letter stays") << "/bin/zAHL" << "zahl";
        QTest::newRow("non-ASCII lowered") << QStringLiteral("/p/\u00C4RGER.BIN") << QStringLiteral("\u00C4rger");
        // The first dot is the file name's first character, so the cut leaves nothing.
        QTest::newRow("leading dot gives nothing") << "/home/u/.hidden" << "";
        QTest::newRow("no folder") << "Tool" << "Tool";
        QTest::newRow("empty") << "" << "";
    }
    void titleFromExecutablePath()
    {
        QFETCH(QString, path);
        QFETCH(QString, title);
        QCOMPARE(TitleFromExecutablePath(path), title);
    }

    // The rows follow character codes: a last character above '.' (0x2E) gets a period; '.' itself
    // and anything below it do not. An empty message stays empty.
    void closingPeriod_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("letter") << QStringLiteral("Gleitkomma\u00FCberlauf") << QStringLiteral("Gleitkomma\u00FCberlauf.");
        QTest::newRow("period") << "Ende." << "Ende.";
        QTest::newRow("closing parenthesis") << "(x)" << "(x)";
        QTest::newRow("blank") << "a " << "a ";
        QTest::newRow("exclamation mark") << "a!" << "a!";
        QTest::newRow("comma") << "a," << "a,";
        QTest::newRow("hyphen") << "a-" << "a-";
        // '/' is 0x2F, one above '.', so it is the nearest character that still gets the period.
        QTest::newRow("slash is above the period") << "a/" << "a/.";
        QTest::newRow("digit") << "Zahl 5" << "Zahl 5.";
        // The apostrophe, 0x27, lies below '.', so the quoted word gets no period.
        QTest::newRow("quote is below the period") << "'abc'" << "'abc'";
        QTest::newRow("empty") << "" << "";
    }
    void closingPeriod()
    {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QCOMPARE(WithClosingPeriod(message), shown);
    }

    // The same title is expected on every message box the tests below record.
    void titleOfThisProgram() { QCOMPARE(ApplicationTitle(), QStringLiteral("gui_tests")); }

    // A quote of up to 60 characters stays whole. A longer one keeps its first 24 and last 24
    // characters around an ellipsis, followed by its full length with a no-break space grouping
    // the digits. A long message without quotes keeps its first and last 1000 characters.
    void longInputsAreQuotedShort_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        const QString sixty(60, u'a');
        const QString digits = QStringLiteral("0123456789").repeated(4000);
        QTest::newRow("short quote stays") << "'abc' ist kein g\u00FCltiger Gleitkommawert."
                                           << "'abc' ist kein g\u00FCltiger Gleitkommawert.";
        // Exactly 60 characters, the longest quote that stays whole.
        QTest::newRow("60 characters stay whole") << u'\'' + sixty + u'\'' << u'\'' + sixty + u'\'';
        QTest::newRow("long quote: start, end, length")
            << u'\'' + digits + QStringLiteral("' ist kein g\u00FCltiger Gleitkommawert.")
            << QStringLiteral("'012345678901234567890123\u2026678901234567890123456789' (40\u00A0000 Zeichen) "
                              "ist kein g\u00FCltiger Gleitkommawert.");
        // A message names a file and a command, each in German marks: each quote alone.
        QTest::newRow("German marks, two quotes")
            << QStringLiteral("Die Sitzung \u201E") + QString(70, u'x') + QStringLiteral("\u201C, die \u201EBild speichern...\u201C gespeichert hat.")
            << QStringLiteral("Die Sitzung \u201E") + QString(24, u'x') + QStringLiteral("\u2026") + QString(24, u'x')
                   + QStringLiteral("\u201C (70 Zeichen), die \u201EBild speichern...\u201C gespeichert hat.");
        // Junk full of marks still gives a box that fits.
        QTest::newRow("many marks in a long input")
            << QStringLiteral("\u201Ea\u201C").repeated(2000)
            << QStringLiteral("\u201Ea\u201C").repeated(2000).left(1000) + QStringLiteral("\u2026")
                   + QStringLiteral("\u201Ea\u201C").repeated(2000).right(1000);
        // 40 repetitions of "a\nb" make 120 characters. The line breaks become blanks, then the
        // usual 24 + 24 cut applies, so each side is "a b" eight times. The count still gives the
        // original 120.
        QTest::newRow("line breaks become blanks")
            << u'\'' + QStringLiteral("a\nb").repeated(40) + u'\''
            << QStringLiteral("'a ba ba ba ba ba ba ba b\u2026a ba ba ba ba ba ba ba b' (120 Zeichen)");
        // 23 'a', a surrogate pair of two UTF-16 units, and 60 'b' make 85 units. A cut after 24
        // units would split the pair, so only the 23 'a' are kept before the ellipsis. The count
        // is in UTF-16 units.
        QTest::newRow("a surrogate pair is not split")
            << u'\'' + QString(23, u'a') + QStringLiteral("\U0001D4B5") + QString(60, u'b') + u'\''
            << u'\'' + QString(23, u'a') + QStringLiteral("\u2026") + QString(24, u'b') + QStringLiteral("' (85 Zeichen)");
        // Without quote marks the whole 4000-character text is cut in the middle: the first 1000,
        // an ellipsis, then the last 1000.
        QTest::newRow("long without quotes: cut in the middle")
            << digits.left(4000) << digits.left(1000) + QStringLiteral("\u2026") + digits.left(4000).right(1000);
    }
    void longInputsAreQuotedShort()
    {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QCOMPARE(WithShortQuotes(message), shown);
    }


    // One row per way in which a user can dismiss a box.
    void noticeClosesEveryWay_data()
    {
        QTest::addColumn<BoxCloser::Way>("way");
        QTest::newRow("Escape") << BoxCloser::Way::Escape;
        QTest::newRow("Enter") << BoxCloser::Way::Enter;
        QTest::newRow("close box") << BoxCloser::Way::CloseBox;
    }
    // ShowNotice returns only once the box has closed, which the closer arranges. The geometry is
    // taken while the box is open, because afterwards it no longer exists.
    void noticeClosesEveryWay()
    {
        QFETCH(BoxCloser::Way, way);
        QRect geometry;
        BoxCloser closer(way, [&] { geometry = QApplication::activeModalWidget()->frameGeometry(); });
        ShowNotice(QStringLiteral("Fehler (Funktion oder Zahlen zu gro\u00DF)"));
        QCOMPARE(closer.Boxes.size(), 1);
        const auto& box = closer.Boxes.front();
        QCOMPARE(box.Title, QStringLiteral("gui_tests"));
        QCOMPARE(box.Text, QStringLiteral("Fehler (Funktion oder Zahlen zu gro\u00DF)"));
        QCOMPARE(box.Icon, QMessageBox::NoIcon);
        QCOMPARE(box.Buttons, QStringList{QStringLiteral("OK")});
        QCOMPARE(box.DefaultButton, QStringLiteral("OK"));
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // Centred within 2 px of Manhattan distance, which allows for rounding of odd sizes.
        QVERIFY2((geometry.center() - screen.center()).manhattanLength() <= 2, "the notice is centred on the screen");
    }

    // A widget holds the mouse grab before the error is reported. The snapshot taken while the box
    // is showing must find no grabber, so the report releases the grab before or while the box
    // opens.
    void errorBoxReleasesTheMouseAndAppendsThePeriod()
    {
        QWidget grabber;
        grabber.show();
        // The widget has to be exposed on screen before it can take the mouse grab.
        QVERIFY(QTest::qWaitForWindowExposed(&grabber));
        grabber.grabMouse();
        QCOMPARE(QWidget::mouseGrabber(), &grabber);
        BoxCloser closer;
        ReportUnhandledError(std::make_exception_ptr(ArithmeticError(Fault::Overflow)));
        QCOMPARE(closer.Boxes.size(), 1);
        const auto& box = closer.Boxes.front();
        QCOMPARE(box.Title, QStringLiteral("gui_tests"));
        // The shown text is the fault's message with the closing-period rule applied, so it ends
        // in '.' whichever way the message itself ends.
        QCOMPARE(box.Text, WithClosingPeriod(QString::fromUtf8(FaultMessage(Fault::Overflow))));
        QVERIFY(box.Text.endsWith(u'.'));
        QCOMPARE(box.Icon, QMessageBox::Critical);
        QCOMPARE(box.Buttons.size(), 1);
        QCOMPARE(box.MouseGrabber, nullptr);
    }

    // Two events posted to an object whose handler throws. Each throw must give exactly one
    // Critical box.
    void errorEscapingAnEventHandlerIsReportedOnce()
    {
        ThrowingObject target;
        BoxCloser closer;
        QCoreApplication::postEvent(&target, new QEvent(QEvent::User));
        QCoreApplication::postEvent(&target, new QEvent(QEvent::User));
        // QTRY_COMPARE runs the event loop while it waits; that delivers the posted events, and
        // the second box only appears if the loop survived the first throw.
        QTRY_COMPARE(closer.Boxes.size(), 2);
        QCOMPARE(closer.Boxes.front().Icon, QMessageBox::Critical);
        // The loop went on: a later event is still delivered.
        QTest::qWait(20);
        // A second report of either exception would add a third box during this wait.
        QCOMPARE(closer.Boxes.size(), 2);
    }

    // Three ways of having no display: nothing set at all, an X display number that no server
    // answers, and a platform plugin name that does not exist.
    void programWithoutDisplaySaysSoInOneLine_data()
    {
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("platform");
        QTest::newRow("nothing set") << "" << "";
        QTest::newRow("unreachable X display") << ":97" << "";
        QTest::newRow("unknown platform") << "" << "nosuchplatform";
    }
    // The program is started as a child process. It must end normally with a nonzero code and
    // exactly one line on stderr that mentions "Anzeige".
    void programWithoutDisplaySaysSoInOneLine()
    {
        QFETCH(QString, display);
        QFETCH(QString, platform);
        // The display variables are removed first, so only the row's settings decide and nothing
        // is inherited from the test runner's own environment.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        if (!display.isEmpty()) env.insert(QStringLiteral("DISPLAY"), display);
        if (!platform.isEmpty()) env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
        QProcess program;
        program.setProcessEnvironment(env);
        // ORBITULA_PROGRAM is a macro that holds the path of the built program.
        program.start(QStringLiteral(ORBITULA_PROGRAM), {});
        QVERIFY(program.waitForFinished(20000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QVERIFY(program.exitCode() != 0);
        const QString said = QString::fromUtf8(program.readAllStandardError());
        QCOMPARE(said.count(u'\n'), 1);
        QVERIFY2(said.contains(QStringLiteral("Anzeige")), qPrintable(said));
    }

    // The version is printed to stdout, with nothing on stderr and exit code 0, even with no
    // display set, and even when "--version" is not the first argument.
    void programTellsItsVersionWithoutDisplay()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(ORBITULA_PROGRAM), {QStringLiteral("ignored"), QStringLiteral("--version")});
        QVERIFY(program.waitForFinished(20000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QCOMPARE(program.readAllStandardOutput(), QByteArray("orbitula " ORBITULA_VERSION "\n"));
        QCOMPARE(program.readAllStandardError(), QByteArray());
    }
};

// ---------------------------------------------------------------------------

class Form2Test : public QObject {
    Q_OBJECT
private:
    // Rebuilt in init for every test function, so no field text, list or window size carries over
    // from one test to the next.
    std::unique_ptr<TForm2> form;
    // Created before the form in init and reset after it in cleanup, so the form never outlives
    // the separator it was built with.
    std::unique_ptr<test::SeparatorScope> separator;

    // qFatal ends the whole run on a missing object name rather than letting a test go on with a
    // null pointer.
    template <typename T = QWidget>
    T* Get(const char* name) const
    {
        T* widget = form->findChild<T*>(QLatin1String(name));
        if (!widget) qFatal("no control %s", name);
        return widget;
    }
    // Unlike Get, this hands back whatever findChild returns, null included.
    QAction* Menu(const char* name) const { return form->findChild<QAction*>(QLatin1String(name)); }
    QLineEdit* Edit(const char* name) const { return Get<QLineEdit>(name); }
    QAbstractItemView* List(const char* name) const { return Get<QAbstractItemView>(name); }
    // The workbench's view fields: the state the window's logic holds, separate from the widgets'
    // shown text. Tests compare both to see that an edit reached the workbench.
    const TViewFields& View() const { return form->Workbench().View(); }
    void Click(const char* button) { QTest::mouseClick(Get<QPushButton>(button), Qt::LeftButton); }
    // Clicks the menu bar at the centre of the action's geometry, so the action must be laid out
    // in the visible bar. An action moved into the bar's overflow has no place to click.
    void ClickMenu(const char* item)
    {
        QMenuBar* bar = form->menuBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(Menu(item)).center());
    }
    void Retype(const char* name, const QString& text) { test::Retype(Edit(name), text); }
    QStringList Entries(const char* list) const
    {
        return RowTexts(List(list));
    }
    // Renders the client area into an image; the pixel tests' coordinates are relative to that
    // area.
    QImage Client() const { return Get("ClientArea")->grab().toImage(); }

private slots:
    // The window must be shown and active, because the key clicks and focus checks that follow
    // depend on it.
    void init()
    {
        separator = std::make_unique<test::SeparatorScope>(u',');
        form = std::make_unique<TForm2>();
        QVERIFY(test::ShowActive(form.get()));
    }
    // The form goes first, then the separator scope, in reverse order of creation.
    void cleanup()
    {
        form.reset();
        separator.reset();
    }

    // The window starts narrow and fixed in size, with its minimum equal to its maximum. The
    // client area of 394×470 lies directly below the menu bar, and the view records a window width
    // of 400.
    void createdNarrowWithClientBelowTheMenu()
    {
        QCOMPARE(form->windowTitle(), QStringLiteral("Orbitula  - Komplexe Zahlen und Folgen"));
        QCOMPARE(form->pos(), QPoint(0, 0));
        QCOMPARE(form->minimumSize(), form->maximumSize());
        QWidget* client = Get("ClientArea");
        QCOMPARE(client->size(), QSize(394, 470));
        QCOMPARE(client->y(), form->menuBar()->geometry().bottom() + 1);
        QCOMPARE(View().WindowWidth, 400);

        // The four commands, then the menu "Sitzung" (tested with the sessions).
        QStringList captions;
        // Of the bar's entries, only "Sitzung" opens a submenu; the other four are commands that
        // act on a click.
        for (QAction* action : form->menuBar()->actions()) {
            captions << action->text();
            QCOMPARE(action->menu() != nullptr, action->text() == QStringLiteral("Sitzung"));
        }
        QCOMPARE(captions, (QStringList{QStringLiteral("Alles zur\u00FCcksetzen"),
                                        QStringLiteral("Automatisch Folge erzeugen"), QStringLiteral("Online-Hilfe"),
                                        QStringLiteral("Bilder"), QStringLiteral("Sitzung")}));
        // All four commands in one row of the bar.
        QCOMPARE(form->menuBar()->actionGeometry(Menu("Hilfe1")).y(),
                 form->menuBar()->actionGeometry(Menu("reset1")).y());
        QCOMPARE(form->menuBar()->actionGeometry(Menu("Bilder1")).y(),
                 form->menuBar()->actionGeometry(Menu("reset1")).y());

        // The lists, panels and connectors stay hidden until the first transfer widens the window.
        for (const char* hidden : {"ListBox1", "ListBox2", "Panel1", "Panel2", "Panel3", "Shape1", "Image2"}) {
            QVERIFY2(Get(hidden)->isHidden(), hidden);
        }
        // Although hidden, the lists already hold z0 for the starting fields.
        QCOMPARE(Entries("ListBox1"), QStringList{QStringLiteral("z0 = 0 + i*0")});
        QCOMPARE(Entries("ListBox2"), QStringList{QStringLiteral("|z0| = 0")});
        QCOMPARE(Edit("Edit7")->cursorPosition(), 0);
    }

    void captionsAreNotClipped()
    {
        // A button needs its text's advance, its icon's width when it has one, and 4 px to spare;
        // labels need their text's advance, and group boxes their title's advance plus 8 px.
        for (QAbstractButton* button : form->findChildren<QAbstractButton*>()) {
            if (button->isHidden()) continue;
            // The menu bar's overflow button holds "Sitzung" while the window is narrow.
            if (button->objectName() == QStringLiteral("qt_menubar_ext_button")) continue;
            const int needed = button->fontMetrics().horizontalAdvance(button->text())
                + (button->icon().isNull() ? 0 : button->iconSize().width());
            QVERIFY2(needed + 4 <= button->width(), qPrintable(button->objectName()));
        }
        for (QLabel* label : form->findChildren<QLabel*>()) {
            QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= label->width(),
                     qPrintable(label->objectName()));
        }
        for (QGroupBox* box : form->findChildren<QGroupBox*>()) {
            QVERIFY2(box->fontMetrics().horizontalAdvance(box->title()) + 8 <= box->width(),
                     qPrintable(box->objectName()));
        }
    }

    void boldCaptionsLookBold()
    {
        // Every caption the design sets in bold, in the face and size the window gives it.
        QList<QWidget*> bold;
        for (const char* name : {"GroupBox1", "GroupBox2", "GroupBox3", "Label1", "Label2", "Label4", "Edit7",
                                 "Button1", "Button3", "Panel1", "Panel2", "Panel3"}) {
            bold << Get(name);
        }
        // Every keypad key is included by name, so a key added to KeypadKeys is checked too.
        for (const TKeypadKey& key : KeypadKeys) bold << Get(key.Name);
        // The reference face is whatever Qt resolves for the family "Tahoma" on this system,
        // measured the same way as each widget's font.
        QFont regular(QStringLiteral("Tahoma"));
        const double regularStem = StemAt40(regular);
        for (QWidget* widget : bold) {
            const QFont font = widget->font();
            QVERIFY2(font.bold(), qPrintable(widget->objectName()));
            // The stems, not only the widths: a face that is merely wider fails here.
            const double stem = StemAt40(font);
            // At 40 px, the bold stem must carry at least 1.5 times the regular stem's ink across
            // the measured row.
            QVERIFY2(stem >= 1.5 * regularStem, qPrintable(QStringLiteral("%1: stem %2 px, regular %3 px")
                                                               .arg(widget->objectName()).arg(stem).arg(regularStem)));
            // And at the size shown, a text carries clearly more ink than in the regular face.
            const QString sample = QStringLiteral("Zahlenfolge 1. Rechne");
            // The reference is reset to the widget's pixel size each time, so both totals are
            // measured at the size shown.
            regular.setPixelSize(font.pixelSize());
            const double ratio = Ink(sample, font) / Ink(sample, regular);
            QVERIFY2(ratio >= 1.3, qPrintable(QStringLiteral("%1: ink ratio %2").arg(widget->objectName()).arg(ratio)));
        }
    }

    // Compute and transfer first, so the lists, panels and result have content to paint.
    void captionsAreDrawnInTheirColours()
    {
        // A colour set on the palette is not enough: the role that paints the
        // text must be the one that was coloured.
        Click("Button1");
        Click("Button3");
        // A pixel counts when the sum of its RGB differences from the wanted colour stays below
        // 60. For example, (10,120,5) against green (0,128,0) gives 10 + 8 + 5 = 23, so
        // antialiased text passes.
        const auto shows = [](QWidget* widget, QRgb wanted) {
            const QImage image = widget->grab().toImage();
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    const QRgb p = image.pixel(x, y);
                    if (std::abs(qRed(p) - qRed(wanted)) + std::abs(qGreen(p) - qGreen(wanted))
                            + std::abs(qBlue(p) - qBlue(wanted)) < 60) {
                        return true;
                    }
                }
            }
            return false;
        };
        QVERIFY(shows(Get("Label2"), 0xFF0000FF));  // "c" in blue
        QVERIFY(shows(Get("Label1"), kGreen));      // "z" in green
        QVERIFY(shows(Get("Panel1"), kGreen));
        QVERIFY(shows(Get("Panel2"), kGreen));
        QVERIFY(shows(Get("Button1"), kGreen));
        QVERIFY(shows(Get("Bsin"), 0xFFFF0000));
        QVERIFY(shows(Get("ListBox1"), kGreen));
    }

    // With z0 = 0 and c = 0,2 + i*0,8, "1. Rechne" gives z1 = c. The transfer then widens the
    // window to 933, adds z1 to the lists and moves the result into the z fields.
    void computeTransferAndFullResetByClicking()
    {
        Click("Button1");
        QCOMPARE(Edit("Edit5")->text(), QStringLiteral("0,2"));
        QCOMPARE(Edit("Edit6")->text(), QStringLiteral("0,8"));

        Click("Button3");
        QCOMPARE(form->width(), 933);
        QCOMPARE(Get("ClientArea")->width(), 933);
        QCOMPARE(Entries("ListBox1"), (QStringList{QStringLiteral("z0 = 0 + i*0"), QStringLiteral("z1 = 0,2 + i* 0,8")}));
        // |0,2 + 0,8i| = √0,68 = 0,82462112512353…, shown with 15 significant digits as
        // 0,824621125123532.
        QCOMPARE(Entries("ListBox2"),
                 (QStringList{QStringLiteral("|z0| = 0"), QStringLiteral("|z1| = 0,824621125123532")}));
        QCOMPARE(Get<QLabel>("Panel3")->text(),
                 QStringLiteral("Betrag \u2264 2 (Mandelbrotmenge: F\u00FCr nmax=1 wird der Punkt c schwarz eingef\u00E4rbt)"));
        QCOMPARE(Edit("Edit1")->text(), QStringLiteral("0,2"));
        QCOMPARE(Edit("Edit2")->text(), QStringLiteral("0,8"));
        QVERIFY(Edit("Edit5")->text().isEmpty());
        for (const char* shown : {"ListBox1", "ListBox2", "Panel1", "Panel2", "Panel3", "Shape1", "Shape3", "Shape4",
                                  "Shape7", "Image2", "Image3", "Image4", "Image5"}) {
            QVERIFY2(Get(shown)->isVisible(), shown);
        }

        // A compute hides the transfer connectors only.
        Click("Button1");
        QVERIFY(Get("Shape1")->isHidden());
        QVERIFY(Get("Image5")->isHidden());
        QVERIFY(Get("ListBox1")->isVisible());
        QCOMPARE(form->width(), 933);

        // The reset menu brings the width back to 394, hides the lists again and restores the
        // fields' starting values.
        ClickMenu("reset1");
        QCOMPARE(form->width(), 394);
        QVERIFY(Get("ListBox1")->isHidden());
        QVERIFY(Get("Panel3")->isHidden());
        QCOMPARE(Entries("ListBox1"), QStringList{QStringLiteral("z0 = 0 + i*0")});
        QCOMPARE(Edit("Edit1")->text(), QStringLiteral("0"));
        QVERIFY(Edit("Edit5")->text().isEmpty());
    }

    // With no computed result, the transfer neither widens the window nor shows the lists.
    void transferWithoutResultChangesNothing()
    {
        Click("Button3");
        QCOMPARE(form->width(), 394);
        QVERIFY(Get("ListBox1")->isHidden());
    }

    void windowWritesAreNotPassedBack()
    {
        // The transfer writes 0,5 into Edit1 but leaves Edit2 at 0, so the
        // workbench keeps its suppress flag; a write echoed back as an edit
        // would clear it and restart the lists.
        Retype("Edit3", QStringLiteral("0,5"));
        Retype("Edit4", QStringLiteral("0"));
        Click("Button1");
        Click("Button3");
        // A true flag proves that the program's own write to Edit1 did not arrive as a user's
        // edit.
        QVERIFY(form->Workbench().SuppressReset());
        QCOMPARE(Entries("ListBox1").size(), 2);
        QCOMPARE(Edit("Edit1")->text(), QStringLiteral("0,5"));
    }

    // The field's text reaches the view as typed ("-0,50"), while the list shows the parsed value.
    // A negative imaginary part is written in parentheses.
    void typingReachesTheWorkbench()
    {
        Retype("Edit1", QStringLiteral("1"));
        Retype("Edit2", QStringLiteral("-0,50"));
        QCOMPARE(View().Edit2, std::u16string(u"-0,50"));
        QCOMPARE(Entries("ListBox1"), QStringList{QStringLiteral("z0 = 1 + i* (-0,5)")});
        // √(1 + 0,25) = 1,1180339887498948…; its 16th significant digit, 4, rounds the 15 shown
        // digits down to 1,11803398874989.
        QCOMPARE(Entries("ListBox2"), QStringList{QStringLiteral("|z0| = 1,11803398874989")});

        // A field that cannot be read empties both lists instead of showing a stale member.
        Retype("Edit1", QStringLiteral("abc"));
        QVERIFY(Entries("ListBox1").isEmpty());
        QVERIFY(Entries("ListBox2").isEmpty());
    }

    // After the transfer Edit1 holds "0,2". Typing over its "2" leaves the text the same, yet it
    // counts as an edit: the lists restart with the field's values as z0.
    void typingOverTheSameCharacterRunsTheReaction()
    {
        Click("Button1");
        Click("Button3");
        QCOMPARE(Entries("ListBox1").size(), 2);
        // "0,2" -> select the "2" and type "2": same text, still a user edit.
        QLineEdit* edit1 = Edit("Edit1");
        edit1->setFocus();
        edit1->setSelection(2, 1);
        QTest::keyClicks(edit1, QStringLiteral("2"));
        QCOMPARE(edit1->text(), QStringLiteral("0,2"));
        QCOMPARE(Entries("ListBox1"), QStringList{QStringLiteral("z0 = 0,2 + i* 0,8")});

        // The same holds for the formula: typing "c" over "c" empties the lists, as any formula
        // change does.
        QLineEdit* edit7 = Edit("Edit7");
        edit7->setFocus();
        edit7->setSelection(4, 1);
        QTest::keyClicks(edit7, QStringLiteral("c"));
        QCOMPARE(edit7->text(), QStringLiteral("z^2+c"));
        QVERIFY(Entries("ListBox1").isEmpty());
    }

    // A key's text replaces the selection and the caret lands just after the inserted text. For
    // example, in "z^2+c", selecting the "c" and pressing sqrt gives "z^2+sqrt(" with the caret at
    // 4 + 5 = 9.
    void keypadReplacesTheSelection_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("formula");
        QTest::addColumn<int>("caret");
        QTest::addColumn<bool>("listsKept");
        // A function key inserts its name and an opening parenthesis.
        QTest::newRow("sqrt over the last c") << 4 << 1 << "Bsqrt" << "z^2+sqrt(" << 9 << false;
        QTest::newRow("z at the start") << 0 << 0 << "Butz" << "zz^2+c" << 1 << false;
        // Replacing "z" with "z" changes nothing, so the lists keep their single z0 entry.
        QTest::newRow("z over z: no change") << 0 << 1 << "Butz" << "z^2+c" << 1 << true;
        QTest::newRow("cotan at the end") << 5 << 0 << "Bcotan" << "z^2+ccotan(" << 11 << false;
        QTest::newRow("cotanh over all") << 0 << 5 << "Bcotanh" << "cotanh(" << 7 << false;
    }
    void keypadReplacesTheSelection()
    {
        QFETCH(int, start);
        QFETCH(int, length);
        QFETCH(QString, key);
        QFETCH(QString, formula);
        QFETCH(int, caret);
        QFETCH(bool, listsKept);
        QLineEdit* edit7 = Edit("Edit7");
        edit7->setFocus();
        edit7->setSelection(start, length);
        // Object names are Latin-1, so the row's key name is converted to find the button.
        QTest::mouseClick(Get<QPushButton>(key.toLatin1().constData()), Qt::LeftButton);
        QCOMPARE(edit7->text(), formula);
        QCOMPARE(View().Edit7, formula.toStdU16String());
        QVERIFY(edit7->hasFocus());
        QCOMPARE(edit7->cursorPosition(), caret);
        QVERIFY(!edit7->hasSelectedText());
        // One entry means the lists survived; zero means the formula change emptied them.
        QCOMPARE(Entries("ListBox1").size(), listsKept ? 1 : 0);
    }

    // Each superscript digit becomes "^" and the digit, and the caret follows the longer text. For
    // example, "z²+c" (4 characters) becomes "z^2+c" with the caret at 5; the ten pasted digits
    // after "z" give 21.
    void superscriptDigitsBecomePowers_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("pasted");
        QTest::addColumn<QString>("formula");
        QTest::addColumn<int>("caret");
        // As the dead circumflex and "2" compose on a German keyboard under X11.
        QTest::newRow("typed square") << QStringLiteral("z\u00B2+c") << false << "z^2+c" << 5;
        QTest::newRow("typed cube") << QStringLiteral("z\u00B3") << false << "z^3" << 3;
        QTest::newRow("pasted, every digit")
            << QStringLiteral("z\u2070\u00B9\u00B2\u00B3\u2074\u2075\u2076\u2077\u2078\u2079") << true
            << "z^0^1^2^3^4^5^6^7^8^9" << 21;
        QTest::newRow("other characters stay") << QStringLiteral("z^2+c\u00B7\u00BD") << false
                                               << QStringLiteral("z^2+c\u00B7\u00BD") << 7;
    }
    void superscriptDigitsBecomePowers()
    {
        QFETCH(QString, typed);
        QFETCH(bool, pasted);
        QFETCH(QString, formula);
        QFETCH(int, caret);
        QLineEdit* edit7 = Edit("Edit7");
        edit7->setFocus();
        edit7->selectAll();
        QTest::keyClick(edit7, Qt::Key_Delete);
        if (pasted) {
            QApplication::clipboard()->setText(typed);
            QTest::keyClick(edit7, Qt::Key_V, Qt::ControlModifier);
        } else {
            // Each character arrives as a key event with no key code but with text, the way a
            // composed character does.
            for (const QChar c : typed) QTest::sendKeyEvent(QTest::Click, edit7, Qt::Key_unknown, QString(c), {});
        }
        QCOMPARE(edit7->text(), formula);
        QCOMPARE(View().Edit7, formula.toStdU16String());  // reached the workbench as the user's edit
        QCOMPARE(edit7->cursorPosition(), caret);
        // The converted formula must also compute: from the starting fields, z^2+c gives 0,2.
        if (formula == QStringLiteral("z^2+c")) {
            Click("Button1");
            QCOMPARE(Edit("Edit5")->text(), QStringLiteral("0,2"));
        }
    }

    // The formula's selection survives while another field holds the focus. A keypad key then
    // replaces that selection, takes the focus back to the formula and leaves Edit1 as it was.
    void keypadKeepsTheFormulaSelectionWhileAnotherFieldHasFocus()
    {
        QLineEdit* edit7 = Edit("Edit7");
        edit7->setFocus();
        edit7->setSelection(4, 1);
        QLineEdit* edit1 = Edit("Edit1");
        edit1->setFocus();
        edit1->selectAll();
        QTest::mouseClick(Get<QPushButton>("Bsin"), Qt::LeftButton);
        QCOMPARE(edit7->text(), QStringLiteral("z^2+sin("));
        QCOMPARE(edit1->text(), QStringLiteral("0"));
        QVERIFY(edit7->hasFocus());
        QCOMPARE(edit7->cursorPosition(), 8);
        // Keys never take the focus from the formula on a click.
        QTest::mouseClick(Get<QPushButton>("Bklzu"), Qt::LeftButton);
        QCOMPARE(edit7->text(), QStringLiteral("z^2+sin()"));
    }

    void formulaBeyondTheLimitIsRefusedWithAMessage()
    {
        QLineEdit* edit7 = Edit("Edit7");
        // 1 + 16383 × 2 = 32767 characters, exactly the formula field's limit.
        const QString full = QStringLiteral("z") + QStringLiteral("+z").repeated(16383);
        QCOMPARE(full.size(), 32767);
        struct Case {
            const char* name;
            // Each case sets the field's content first, then adds text at the end. An addition
            // that would pass 32767 is refused whole, with one warning that gives the refused
            // length. For example, 5 + 40000 = 40005.
            QString before;  // typed first, as a user would (empty: the field emptied)
            QString added;
            bool pasted;
            qsizetype refused;  // the length refused, 0 for none
        } const cases[] = {
            {"40 000 pasted", QStringLiteral("z^2+c"), QStringLiteral("+z").repeated(20000), true, 40005},
            {"up to the limit", QString(), full, true, 0},
            {"one typed into a full field", full, QStringLiteral("c"), false, 32768},
            {"a superscript mended past the limit", full.chopped(1), QStringLiteral("\u00B2"), true, 32768},
        };
        for (const Case& c : cases) {
            edit7->setFocus();
            edit7->selectAll();
            QApplication::clipboard()->setText(c.before);
            // An empty "before" is made by deleting the selection; otherwise the text is pasted
            // over it.
            QTest::keyClick(edit7, c.before.isEmpty() ? Qt::Key_Delete : Qt::Key_V,
                            c.before.isEmpty() ? Qt::NoModifier : Qt::ControlModifier);
            // Moves the caret to the end without selecting, so the addition appends instead of
            // replacing.
            edit7->end(false);
            QCOMPARE(edit7->text(), c.before);
            // Created after the setup, so only a box raised by the addition itself is counted.
            BoxCloser closer;
            if (c.pasted) {
                QApplication::clipboard()->setText(c.added);
                QTest::keyClick(edit7, Qt::Key_V, Qt::ControlModifier);
            } else {
                QTest::keyClicks(edit7, c.added);
            }
            const QString after = c.refused ? c.before : c.before + c.added;
            QVERIFY2(edit7->text() == after, c.name);  // refused whole, never cut
            QVERIFY2(View().Edit7 == after.toStdU16String(), c.name);
            // The count is checked only after the event loop has run, so a box that opens after
            // the key event returns is counted too.
            QTest::qWait(20);
            QVERIFY2(closer.Boxes.size() == (c.refused ? 1 : 0), c.name);
            if (c.refused) {
                QCOMPARE(closer.Boxes.front().Text,
                         QStringLiteral("Die Formel w\u00E4re %1 Zeichen lang; das Formelfeld fasst h\u00F6chstens "
                                        "32\u00A0767 Zeichen. Die Eingabe wurde nicht \u00FCbernommen.")
                             .arg(GroupedCount(c.refused)));
                QCOMPARE(closer.Boxes.front().Icon, QMessageBox::Warning);
            }
        }
        // A keypad key into the full field: refused alike; one that replaces a
        // selection as long as its text passes.
        edit7->selectAll();
        QApplication::clipboard()->setText(full);
        QTest::keyClick(edit7, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(edit7->text(), full);
        edit7->end(false);
        {
            BoxCloser closer;
            QTest::mouseClick(Get<QPushButton>("Bsin"), Qt::LeftButton);
            QCOMPARE(edit7->text(), full);
            QTest::qWait(20);
            QCOMPARE(closer.Boxes.size(), 1);
            QVERIFY(closer.Boxes.front().Text.contains(GroupedCount(32771)));
        }
        // The box took the window's focus: give it back, as the user's click would.
        QApplication::setActiveWindow(form.get());
        edit7->setFocus();
        QTRY_VERIFY(edit7->hasFocus());
        // Replacing the first 4 characters with the 4 of "sin(" keeps the length at 32767, so this
        // key passes without a box.
        edit7->setSelection(0, 4);
        {
            BoxCloser closer;
            QTest::mouseClick(Get<QPushButton>("Bsin"), Qt::LeftButton);
            QCOMPARE(edit7->text(), QStringLiteral("sin(") + full.mid(4));
            QTest::qWait(20);
            QVERIFY(closer.Boxes.empty());
        }
    }

    // Positions are 1-based character positions. For example, the unclosed "(" in "z*(z+c" is the
    // third character.
    void formulaTooltipSaysWhereTheFormulaGoesWrong_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<QString>("tip");
        QTest::newRow("sound") << "z^2+c" << "";
        QTest::newRow("juxtaposed variables") << "zz"
                                              << "Fehler an Stelle 1: \u201Ezz\u201C ist weder Zahl noch Variable "
                                                 "(z, c, a) noch Funktion.";
        QTest::newRow("unclosed") << "z*(z+c" << "Fehler an Stelle 3: die Klammer \u201E(\u201C wird nicht geschlossen.";
        QTest::newRow("unopened") << "z+c)" << "Fehler an Stelle 4: die Klammer \u201E)\u201C schlie\u00DFt keine ge\u00F6ffnete.";
        QTest::newRow("operand missing at the end")
            << "z^2+" << "Fehler am Ende der Formel: hier fehlt ein Operand (eine Zahl, eine Variable oder eine Klammer).";
        // 1001 opening parentheses, then "z" at position 1002, where the error is placed.
        QTest::newRow("nested too deep")
            << QString(1001, u'(') + u'z' + QString(1001, u')')
            << "Fehler an Stelle 1002: mehr als 1000 Ebenen tief verschachtelt (Klammern, Funktionen, rechte Operanden).";
        QTest::newRow("empty") << "" << "Die Formel ist leer.";
    }
    // The tooltip carries the detail, while "1. Rechne" still shows only the general notice.
    void formulaTooltipSaysWhereTheFormulaGoesWrong()
    {
        QFETCH(QString, formula);
        QFETCH(QString, tip);
        Retype("Edit7", formula);
        QCOMPARE(Edit("Edit7")->toolTip(), tip);
        if (tip.isEmpty()) return;
        // The notice itself stays as it is.
        BoxCloser closer;
        Click("Button1");
        QCOMPARE(closer.Boxes.size(), 1);
        QCOMPARE(closer.Boxes.front().Text, QStringLiteral("Fehler (Funktion oder Zahlen zu gro\u00DF)"));
    }

    // "x1," repeated 13334 times is 40002 characters. The field keeps 32767 of them, and the error
    // box quotes them shortened, with that count, and must fit inside the screen's available area.
    void boxQuotingALongInputFitsTheScreen()
    {
        // The field keeps 32 767 of the 40 000 characters.
        QLineEdit* edit3 = Edit("Edit3");
        edit3->setFocus();
        edit3->selectAll();
        QApplication::clipboard()->setText(QStringLiteral("x1,").repeated(13334));
        QTest::keyClick(edit3, Qt::Key_V, Qt::ControlModifier);
        QRect box;
        BoxCloser closer(BoxCloser::Way::Escape, [&] { box = QApplication::activeModalWidget()->frameGeometry(); });
        Click("Button1");
        QCOMPARE(closer.Boxes.size(), 1);
        QVERIFY(closer.Boxes.front().Text.startsWith(QStringLiteral("'x1,x1,")));
        QVERIFY(closer.Boxes.front().Text.endsWith(
            QStringLiteral("' (32\u00A0767 Zeichen) ist kein g\u00FCltiger Gleitkommawert.")));
        const QRect screen = form->screen()->availableGeometry();
        QVERIFY2(screen.contains(box), qPrintable(QStringLiteral("%1x%2").arg(box.width()).arg(box.height())));
    }

    // A formula that fails to evaluate turns the field red and empties the result fields, and does
    // so before the notice opens. The checks run from inside the open box.
    void failedEvaluationShowsTheNoticeOverTheLeftState()
    {
        Retype("Edit7", QStringLiteral("z^"));
        bool redWhileShown = false;
        bool resultsEmptyWhileShown = false;
        BoxCloser closer(BoxCloser::Way::Escape, [&] {
            redWhileShown = Edit("Edit7")->palette().color(QPalette::Base) == QColor(0xFF, 0, 0);
            resultsEmptyWhileShown = Edit("Edit5")->text().isEmpty();
        });
        // Written straight into the widget, so an emptied field shows that the window cleared it
        // on failure.
        Edit("Edit5")->setText(QStringLiteral("stale"));  // shown text only; the view holds none
        Click("Button1");
        QCOMPARE(closer.Boxes.size(), 1);
        QCOMPARE(closer.Boxes.front().Text, QStringLiteral("Fehler (Funktion oder Zahlen zu gro\u00DF)"));
        QCOMPARE(closer.Boxes.front().Icon, QMessageBox::NoIcon);
        QVERIFY(redWhileShown);
        QVERIFY(resultsEmptyWhileShown);

        // Afterwards, BitBtn1 restores the formula "z^2+c" and the field's white background.
        Click("BitBtn1");
        QCOMPARE(Edit("Edit7")->text(), QStringLiteral("z^2+c"));
        QCOMPARE(Edit("Edit7")->palette().color(QPalette::Base), QColor(Qt::white));
    }

    // An unreadable number field raises a Critical box quoting the input; the menu's automatic run
    // raises one as well.
    void badNumberFieldReachesTheErrorBoxAndTheWindowGoesOn()
    {
        Retype("Edit1", QStringLiteral("abc"));
        {
            BoxCloser closer;
            Click("Button1");
            QCOMPARE(closer.Boxes.size(), 1);
            QCOMPARE(closer.Boxes.front().Text, QStringLiteral("'abc' ist kein g\u00FCltiger Gleitkommawert."));
            QCOMPARE(closer.Boxes.front().Icon, QMessageBox::Critical);
            QCOMPARE(closer.Boxes.front().Title, QStringLiteral("gui_tests"));
        }
        {
            BoxCloser closer;
            ClickMenu("Automatischbertragen1");
            QCOMPARE(closer.Boxes.size(), 1);
        }
        // The button must not be left pressed after the box took the mouse, and the window must
        // compute again once the field is mended.
        QVERIFY(!Get<QPushButton>("Button1")->isDown());
        Retype("Edit1", QStringLiteral("0"));
        Click("Button1");
        QCOMPARE(Edit("Edit5")->text(), QStringLiteral("0,2"));
    }

    // With c = 1 and z0 = 0, z^2+c runs 0, 1, 2, 5, 26, …; the run stops at z8, and z3 = 5.
    void autoGenerateFromTheMenu()
    {
        Retype("Edit3", QStringLiteral("1"));
        Retype("Edit4", QStringLiteral("0"));
        ClickMenu("Automatischbertragen1");
        QCOMPARE(form->width(), 933);
        const QStringList entries = Entries("ListBox1");
        QCOMPARE(entries.size(), 9);  // z0 ... z8
        QCOMPARE(entries.at(3), QStringLiteral("z3 = 5 + i* 0"));
        QCOMPARE(Entries("ListBox2").size(), 9);
        // The modulus passes 2, so the banner reports a point that stays white for nmax = 8.
        QCOMPARE(Get<QLabel>("Panel3")->text(),
                 QStringLiteral("Betrag > 2 (Mandelbrotmenge: F\u00FCr nmax=8 wird der Punkt c wei\u00DF eingef\u00E4rbt)"));
    }

    // The formula "2" empties the lists. The next compute and transfer start them again from z0 =
    // 2 instead of leaving them empty.
    void listsFollowAfterTheyWereEmptied()
    {
        Click("Button1");
        Click("Button3");
        Retype("Edit7", QStringLiteral("2"));  // empties both lists
        QVERIFY(Entries("ListBox1").isEmpty());
        Click("Button1");
        Click("Button3");
        QCOMPARE(Entries("ListBox1"), QStringList{QStringLiteral("z0 = 2 + i* 0")});
        QCOMPARE(Entries("ListBox2"), QStringList{QStringLiteral("|z0| = 2")});
    }

    // With c − z, z0 = 0 gives z1 = c and then z2 = c − c = 0. The huge c makes z1's entry the
    // widest, and it sits in the middle of the list.
    void longEntriesAreReadableInFull()
    {
        // z0 = 0, z1 = c, z2 = 0: the longest entry neither first nor last, and
        // wider than the sequence list.
        Retype("Edit7", QStringLiteral("c-z"));
        Retype("Edit3", QStringLiteral("-6,96353698147609E27"));
        Retype("Edit4", QStringLiteral("-4,39127617053566E27"));
        Retype("Edit1", QStringLiteral("0"));
        // Two rounds of compute and transfer give z0, z1 and z2.
        for (int i = 0; i < 2; ++i) {
            Click("Button1");
            Click("Button3");
        }
        QCOMPARE(Entries("ListBox1").size(), 3);
        for (const char* name : {"ListBox1", "ListBox2"}) {
            QAbstractItemView* list = List(name);
            QTest::qWait(1);  // the delayed layout
            const QFontMetrics metrics(list->font());
            int widest = 0;
            QModelIndex longest;
            // Finds the widest entry by the list font's advance, the width the view must be able
            // to scroll to.
            for (int i = 0; i < Rows(list); ++i) {
                const int advance = metrics.horizontalAdvance(RowText(list, i));
                if (advance > widest) {
                    widest = advance;
                    longest = Row(list, i);
                }
            }
            // The sequence list is the one whose entries outgrow it.
            if (QLatin1String(name) == QLatin1String("ListBox1")) QVERIFY(widest > list->viewport()->width());
            // Scrolled to the end, the longest entry ends inside the view.
            QScrollBar* bar = list->horizontalScrollBar();
            bar->setValue(bar->maximum());
            const QRect rect = list->visualRect(longest);
            // The row's rectangle must hold the full text, and when scrolled right the text must
            // end inside the viewport.
            QVERIFY2(rect.width() >= widest, name);
            QVERIFY2(rect.left() + widest <= list->viewport()->width(), name);

            // Hovering an entry shows it whole.
            bar->setValue(0);
            // The hover is sent to the viewport, where the list looks up the entry under the
            // point.
            const QPoint at(8, list->visualRect(longest).center().y());
            QHelpEvent hover(QEvent::ToolTip, at, list->viewport()->mapToGlobal(at));
            QApplication::sendEvent(list->viewport(), &hover);
            QTRY_COMPARE(QToolTip::text(), longest.data().toString());
            QToolTip::hideText();
        }
    }

    // The constant formulas give z1 = 2 or just above it. A modulus of exactly 2 counts as inside:
    // black background with white text. Just above 2 it is the reverse.
    void bannerColoursFollowTheModulus_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<QColor>("text");
        QTest::newRow("modulus exactly 2") << "2" << QColor(Qt::black) << QColor(Qt::white);
        QTest::newRow("modulus above 2") << "2,0000001" << QColor(Qt::white) << QColor(Qt::black);
    }
    void bannerColoursFollowTheModulus()
    {
        QFETCH(QString, formula);
        QFETCH(QColor, background);
        QFETCH(QColor, text);
        Retype("Edit7", formula);
        Click("Button1");
        Click("Button3");
        auto* banner = Get<QLabel>("Panel3");
        QCOMPARE(banner->palette().color(QPalette::Window), background);
        QCOMPARE(banner->palette().color(QPalette::WindowText), text);
        // The rendered banner: its background at a corner, clear of the caption.
        QCOMPARE(Client().pixelColor(402, 426), background);
    }

    // The accessible description follows the banner's text after each transfer, while the
    // accessible name stays fixed.
    void bannerVerdictReachesScreenReaders()
    {
        // The verdict is the banner's description; its change is announced as
        // DescriptionChanged, which only a platform with a screen reader passes on.
        const auto description = [&] {
            return QAccessible::queryAccessibleInterface(Get("Panel3"))->text(QAccessible::Description);
        };
        Click("Button1");
        Click("Button3");
        const QString inside = Get<QLabel>("Panel3")->text();
        QVERIFY(inside.startsWith(QStringLiteral("Betrag \u2264 2")));
        QCOMPARE(description(), inside);

        Retype("Edit7", QStringLiteral("3"));
        Click("Button1");
        Click("Button3");
        const QString outside = Get<QLabel>("Panel3")->text();
        QVERIFY(outside.startsWith(QStringLiteral("Betrag > 2")));
        QCOMPARE(description(), outside);
        QCOMPARE(QAccessible::queryAccessibleInterface(Get("Panel3"))->text(QAccessible::Name),
                 QStringLiteral("Mandelbrot-Kriterium"));
    }

    void separatorKeyTypesTheSeparator_data()
    {
        QTest::addColumn<QChar>("separator");
        QTest::newRow("comma") << QChar(u',');
        QTest::newRow("point") << QChar(u'.');
    }
    // The fixture's form is dropped so that a new one is built under this row's separator. The
    // key's caption, its accessible name and a computed "1" separator "5" all follow the
    // separator.
    void separatorKeyTypesTheSeparator()
    {
        QFETCH(QChar, separator);
        form.reset();
        test::SeparatorScope scope{separator.unicode()};
        form = std::make_unique<TForm2>();
        QVERIFY(test::ShowActive(form.get()));
        auto* key = Get<QPushButton>("BKomma");
        QCOMPARE(key->text(), QString(separator));
        QCOMPARE(QAccessible::queryAccessibleInterface(key)->text(QAccessible::Name),
                 separator == u',' ? QStringLiteral("Taste Komma") : QStringLiteral("Taste Punkt"));
        Retype("Edit7", QStringLiteral("1"));
        Click("BKomma");
        QTest::keyClicks(Edit("Edit7"), QStringLiteral("5"));
        Click("Button1");
        QCOMPARE(Edit("Edit5")->text(), QStringLiteral("1") + separator + QStringLiteral("5"));
        // Reset here, while the row's scope still holds, so the form does not outlive the
        // separator it was built with.
        form.reset();
    }

    // With z0 = 0,5 + 0,5i and c = 0,2 + 0,8i: z1 = 0 + 0,5i + c = 0,2 + 1,3i. Squaring gives 0,04
    // − 1,69 + 0,52i = −1,65 + 0,52i, and adding c gives z2 = −1,45 + 1,32i.
    void pathOfASelectedMemberAndOfTheResult()
    {
        Retype("Edit1", QStringLiteral("0,5"));
        Retype("Edit2", QStringLiteral("0,5"));
        for (int i = 0; i < 2; ++i) {
            Click("Button1");
            Click("Button3");
        }
        QAbstractItemView* list = List("ListBox2");  // either list offers it
        SetCurrentRow(list, 1);
        auto* action = list->findChild<QAction*>(QStringLiteral("Rechenweg1"));
        QVERIFY(action);
        action->trigger();

        auto* window = form->findChild<QWidget*>(QStringLiteral("PathWindow"));
        QVERIFY(window);
        QVERIFY(window->isVisible());
        QVERIFY(window->isWindow());
        // The path window is a separate window without modality; nothing waits for it to close.
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        QAbstractItemModel* path = window->findChild<QTableView*>(QStringLiteral("PathTable"))->model();
        const auto cell = [&](int row, int column) { return path->index(row, column).data().toString(); };
        // z1 and c in, z^2 and + c, then the result, the transfer's texts and the modulus.
        QCOMPARE(path->rowCount(), 2 + 2 + 3);
        QCOMPARE(cell(0, 4), QStringLiteral("0,2 + i* 1,3"));
        QCOMPARE(cell(2, 1), QStringLiteral("^"));
        QCOMPARE(cell(3, 1), QStringLiteral("+"));
        QCOMPARE(cell(3, 2), QStringLiteral("#1: -1,65 + i* 0,52"));
        QCOMPARE(cell(5, 0), QStringLiteral("\u00DCbertrag"));
        // The result row must read exactly as the list's entry for z2 does.
        QCOMPARE(QStringLiteral("z2 = ") + cell(5, 4), Entries("ListBox1").at(2));
        QCOMPARE(cell(6, 4), Entries("ListBox2").at(2).mid(7));

        // Copied like the lists: tab-separated text and an HTML table.
        auto* table = window->findChild<QTableView*>(QStringLiteral("PathTable"));
        QVERIFY(QTest::qWaitForWindowActive(window));
        table->selectRow(2);
        table->setFocus();
        // Ctrl+C on the selected row copies two forms: tab-separated text with a header line, and
        // HTML whose cells carry the '@' text number format.
        QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
        const QMimeData* copied = QApplication::clipboard()->mimeData();
        QVERIFY(copied->text().startsWith(QStringLiteral("Nr.\tOperation\t")));
        QVERIFY(copied->text().contains(QStringLiteral("\n1\t^\tz: 0,2 + i* 1,3\t")));
        QVERIFY(copied->html().contains(QStringLiteral("<td style=\"mso-number-format:'\\@'\">^</td>")));

        // The result fields: how "1. Rechne" computes from the fields as they stand.
        Click("Button1");
        form->ShowResultPath();
        QCOMPARE(cell(0, 4), QStringLiteral("-1,45 + i* 1,32"));
        QCOMPARE(Edit("Edit5")->text() + u' ' + Edit("Edit6")->text(), QStringLiteral("0,5601 -3,028"));
        QCOMPARE(cell(path->rowCount() - 3, 4), QStringLiteral("0,5601 + i* (-3,028)"));
        // The open path window is reused rather than a second one being created.
        QCOMPARE(form->findChildren<QWidget*>(QStringLiteral("PathWindow")).size(), 1);
        // Closed, it gives its memory back; the next "Rechenweg" makes a new one.
        QPointer<QWidget> closed(window);
        QTest::keyClick(window, Qt::Key_Escape);
        QTRY_VERIFY(closed.isNull());
        form->ShowResultPath();
        QCOMPARE(form->findChildren<QWidget*>(QStringLiteral("PathWindow")).size(), 1);
        QVERIFY(form->findChild<QWidget*>(QStringLiteral("PathWindow"))->isVisible());
    }

    // A field of 40000 pasted characters, 32767 of them kept: the path window still fits the
    // screen and shows every column without horizontal scrolling.
    void pathWindowOfALongInputFitsTheScreen()
    {
        QLineEdit* edit1 = Edit("Edit1");
        edit1->setFocus();
        edit1->selectAll();
        QApplication::clipboard()->setText(QStringLiteral("7,5e").repeated(10000));
        QTest::keyClick(edit1, Qt::Key_V, Qt::ControlModifier);
        form->ShowResultPath();
        auto* window = form->findChild<QWidget*>(QStringLiteral("PathWindow"));
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const QRect screen = form->screen()->availableGeometry();
        QVERIFY2(screen.contains(window->frameGeometry()),
                 qPrintable(QStringLiteral("%1x%2").arg(window->width()).arg(window->height())));
        // Every column in sight, none scrolled out of the window.
        auto* table = window->findChild<QTableView*>(QStringLiteral("PathTable"));
        QVERIFY(table->horizontalHeader()->length() <= table->viewport()->width());
        QVERIFY(!table->horizontalScrollBar()->isVisible());
        // The note quoting the field wraps: its row is as tall as its lines.
        const int last = table->model()->rowCount() - 1;
        const QString note = table->model()->index(last, 6).data().toString();
        QVERIFY(note.contains(QStringLiteral(" (32\u00A0767 Zeichen) ist kein")));
        // The last row's note quotes the field. Its height must exceed the default row height,
        // which shows that it wraps onto more lines.
        QVERIFY(table->rowHeight(last) > table->verticalHeader()->defaultSectionSize());
    }

    void connectorsArePaintedByTheirRows()
    {
        // Before a transfer only the result connector is there.
        QImage before = Client();
        // Before the transfer, Shape1's bar is hidden, while the result connector is there but
        // partly covered by the result group.
        QVERIFY(before.pixel(353, 150) != kGreen);  // Shape1 hidden
        QCOMPARE(before.pixel(330, 401), kGreen);     // Shape2 beyond the result group
        QVERIFY(before.pixel(300, 401) != kGreen);    // ... and covered by it
        QCOMPARE(before.pixel(353, 400), kGreen);     // Shape6

        Click("Button1");
        Click("Button3");
        const QImage image = Client();
        const auto green = [&](int x, int y) { return image.pixel(x, y) == kGreen; };
        // Bars: Shape1's colour, and its foot covered by the transfer button.
        QVERIFY(green(353, 150));
        // The bar's lower end lies under the transfer button, which is painted over it.
        QVERIFY(!green(353, 313));
        // Up arrow Image3 at 338, 248: row 5 spans columns 12..18, the base rows 17 and 18 columns 6..24.
        QVERIFY(!green(338 + 11, 248 + 5));
        QVERIFY(green(338 + 12, 248 + 5));
        QVERIFY(green(338 + 6, 248 + 17));
        QVERIFY(green(338 + 24, 248 + 18));
        QVERIFY(!green(338 + 5, 248 + 18));
        QVERIFY(!green(338 + 25, 248 + 17));
        QVERIFY(!green(338 + 6, 248 + 19));
        // Right arrow Image2 at 368, 45: rows start at column 13; row 15 ends at 31, row 6 at 14.
        QVERIFY(!green(368 + 12, 45 + 10));
        QVERIFY(green(368 + 13, 45 + 10));
        QVERIFY(green(368 + 31, 45 + 15));
        QVERIFY(green(368 + 14, 45 + 6));
        QVERIFY(!green(368 + 15, 45 + 6));
        QVERIFY(!green(368 + 13, 45 + 5));
        // Left arrow Image4 at 319, 36: row 15 starts at column 0, row 6 at 17; all end at 18.
        QVERIFY(green(319 + 0, 36 + 15));
        QVERIFY(!green(319 + 16, 36 + 6));
        QVERIFY(green(319 + 17, 36 + 6));
        QVERIFY(green(319 + 18, 36 + 6));
        QVERIFY(!green(319 + 19, 36 + 6));
        // The banner is black at rest below 2.
        QCOMPARE(image.pixel(402, 426), 0xFF000000u);
    }

    void arrowPicturesFollowTheRowRules()
    {
        // Every green pixel of each picture against the rules, row by row.
        const QImage up = ArrowPicture(TArrow::Up);
        const QImage right = ArrowPicture(TArrow::Right);
        const QImage left = ArrowPicture(TArrow::Left);
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                // Up arrow: row 0 is the single tip pixel at 15. Rows up to 18 widen by one column
                // on each side every two rows; rows below 18 stay empty.
                const int k = (y + 1) / 2;
                const bool upWanted = y == 0 ? x == 15 : (y <= 18 && x >= 15 - k && x <= 15 + k);
                // d is the distance from the middle row 15. The right arrow's rows narrow by two
                // columns per step of d, and the left arrow mirrors it with its rows ending at 18.
                const int d = y > 15 ? y - 15 : 15 - y;
                const bool rightWanted = y >= 6 && y <= 24 && x >= 13 && x <= (d == 0 ? 31 : 32 - 2 * d);
                const bool leftWanted = y >= 6 && y <= 24 && x <= 18 && x >= (d == 0 ? 0 : 2 * d - 1);
                QCOMPARE(up.pixel(x, y) == kGreen, upWanted);
                QCOMPARE(right.pixel(x, y) == kGreen, rightWanted);
                QCOMPARE(left.pixel(x, y) == kGreen, leftWanted);
                // Outside the arrow, the up picture is fully transparent rather than merely not
                // green.
                QVERIFY(qAlpha(up.pixel(x, y)) == (upWanted ? 255 : 0));
            }
        }
        const QImage reset = ResetPicture().toImage();
        QCOMPARE(reset.size(), QSize(16, 16));
        QCOMPARE(qAlpha(reset.pixel(0, 0)), 0);  // transparent corner
        QVERIFY(qBlue(reset.pixel(8, 13)) > qRed(reset.pixel(8, 13)));  // blue button
        // The alpha byte is forced to opaque before the comparison, so only the colour must be
        // white.
        QCOMPARE(reset.pixel(5, 8) | 0xFF000000u, 0xFFFFFFFFu);          // white arrow head
    }

    // The recorder stands in for the desktop's handler of file and https addresses. A single click
    // must hand over one address ending in the bundled tutorial page, with no dialog and no help
    // window of the program's own.
    void helpOpensTheBundledPage()
    {
        UrlRecorder recorder;
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &recorder, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &recorder, "open");
        ClickMenu("Hilfe1");
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QCOMPARE(recorder.Urls.size(), 1);
        QVERIFY(recorder.Urls.front().path().endsWith(QStringLiteral("/tutorial/f_you.html")));
        // The menu's status tip shows the same address that was handed over.
        QCOMPARE(Menu("Hilfe1")->statusTip(), recorder.Urls.front().toString());
        QCOMPARE(form->width(), 394);
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        QCOMPARE(form->findChild<QTextBrowser*>(QStringLiteral("HelpWindow")), nullptr);
    }

    // When the desktop opens nothing, the program shows the bundled page in its own window without
    // modality.
    void helpShowsTheBundledPageItselfWhereTheDesktopCannot()
    {
        // Qt's offscreen platform opens no address, like a system without a browser.
        QVERIFY(!QDesktopServices::openUrl(TForm2::HelpAddress()));
        ClickMenu("Hilfe1");
        auto* help = form->findChild<QTextBrowser*>(QStringLiteral("HelpWindow"));
        QVERIFY(help);
        QVERIFY(help->isVisible());
        QVERIFY(help->isWindow());
        QCOMPARE(help->source(), TForm2::BundledHelpPage());
        QVERIFY(help->toPlainText().contains(QStringLiteral("Die Formelsprache")));
        QCOMPARE(QApplication::activeModalWidget(), nullptr);

        // A link inside the page leads to its place.
        help->setFocus();
        // Tab moves to the page's first link, and Return follows it within the same page, to its
        // "start" fragment.
        QTest::keyClick(help, Qt::Key_Tab);
        QTest::keyClick(help, Qt::Key_Return);
        QCOMPARE(help->source().fragment(), QStringLiteral("start"));
        QCOMPARE(help->source().path(), TForm2::BundledHelpPage().path());

        // Escape closes it; asked again, the same window comes forward.
        QTest::keyClick(help, Qt::Key_Escape);
        QVERIFY(!help->isVisible());
        ClickMenu("Hilfe1");
        // A second request brings back the same browser rather than a new one.
        QCOMPARE(form->findChildren<QTextBrowser*>().size(), 1);
        QVERIFY(help->isVisible());
    }

    void everyControlSpeaksGerman()
    {
        // Each field, key, button, list and the banner has its own name and a
        // description, as the accessibility layer hands them to a screen reader.
        QList<QWidget*> controls;
        for (QLineEdit* edit : form->findChildren<QLineEdit*>()) controls << edit;
        for (QPushButton* button : form->findChildren<QPushButton*>()) controls << button;
        controls << Get("ListBox1") << Get("ListBox2");
        controls << Get("Panel3");
        // Every line edit and push button found, the two lists and the banner. The set of names
        // must be as large as the list, so no two controls share a name.
        QCOMPARE(controls.size(), 7 + 26 + 3 + 2 + 1);
        QSet<QString> names;
        for (QWidget* control : controls) {
            QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(control);
            QVERIFY(spoken);
            const QString name = spoken->text(QAccessible::Name);
            QVERIFY2(!name.isEmpty(), qPrintable(control->objectName()));
            QVERIFY2(!spoken->text(QAccessible::Description).isEmpty(), qPrintable(control->objectName()));
            names << name;
        }
        QCOMPARE(names.size(), controls.size());  // none is mistaken for another
        const auto nameOf = [&](const char* control) {
            return QAccessible::queryAccessibleInterface(Get(control))->text(QAccessible::Name);
        };
        QCOMPARE(nameOf("Edit3"), QStringLiteral("Realteil von c"));
        QCOMPARE(nameOf("Bklauf"), QStringLiteral("Taste Klammer auf"));
        QCOMPARE(nameOf("Bsin"), QStringLiteral("Taste sin"));
    }

    void tabOrderLinksTheGroups()
    {
        // Walks the focus chain past widgets without TabFocus, which gives the control the Tab key
        // reaches next.
        const auto next = [&](const char* name) {
            QWidget* w = Get(name)->nextInFocusChain();
            while (!(w->focusPolicy() & Qt::TabFocus)) w = w->nextInFocusChain();
            return w->objectName();
        };
        // The chain runs through the keypad, then its reset button, the formula, the c fields,
        // across to the z fields and the results, and on to compute, the list and transfer.
        QCOMPARE(next("Butz"), QStringLiteral("Butc"));
        QCOMPARE(next("Bim"), QStringLiteral("BitBtn1"));
        QCOMPARE(next("BitBtn1"), QStringLiteral("Edit7"));
        QCOMPARE(next("Edit7"), QStringLiteral("Edit3"));
        QCOMPARE(next("Edit2"), QStringLiteral("Edit6"));
        QCOMPARE(next("Edit5"), QStringLiteral("Button1"));
        QCOMPARE(next("Button1"), QStringLiteral("ListBox1"));
        QCOMPARE(next("ListBox1"), QStringLiteral("Button3"));
    }

    // A LocaleChange event sent to the window replaces a separator set by hand with the system's
    // separator again.
    void localeChangeRereadsTheSeparator()
    {
        SetDecimalSeparator(u'#');
        QEvent change(QEvent::LocaleChange);
        QApplication::sendEvent(form.get(), &change);
        QCOMPARE(DecimalSeparator(), SystemDecimalSeparator());
    }
};

// Both suites run in one program, and test::RunSuites gives the exit code.
int main(int argc, char** argv) { return test::RunSuites<AppFrameTest, Form2Test>(argc, argv); }

#include "Form2Test.moc"
