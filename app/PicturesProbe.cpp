// orbitula_pictures_probe: drives the picture window for measurements and the
// README screenshot. Not installed. Usage:
//   orbitula_pictures_probe open [RUNS]        F3 to the first complete overview, 400x400 per panel, nmax 100
//   orbitula_pictures_probe redraw [MEMBERS]   repaint of the z-plane with that many orbit members (default 10^6)
//   orbitula_pictures_probe memory [MEMBERS] [without]
//                                             peak resident memory, window open (or never opened),
//                                             after that many members
//   orbitula_pictures_probe events             the longest event handler while pictures render
//   orbitula_pictures_probe screenshot FILE    the main window beside the picture window
#include <algorithm>
#include <cfenv>
#include <chrono>
#include <clocale>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include <QElapsedTimer>
#include <QIcon>
#include <QLineEdit>
#include <QAbstractItemView>
#include <QPainter>
#include <QSpinBox>
#include <QTimer>
#include <QWheelEvent>

#include "pictures/PictureWindow.h"
#include "pictures/PlanePanel.h"
#include "qtkit/AppFrame.h"
#include "runtime/NumText.h"
#include "view/PlaneView.h"
#include "window/Form2.h"
#include "app/PeakMemory.h"

using namespace orbitula;

namespace {

// Returns only the calling thread's CPU time, so work done on other threads is left out. Seconds
// times 1e3 plus nanoseconds over 1e6 gives milliseconds: 2 s and 500000 ns give 2000.5 ms.
double ThreadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

// Five rounds without waiting, so events posted by handlers of one round (layout, then paint) are
// delivered in a later round. It returns after five rounds even if work is still queued.
void Settle()
{
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

void Type(TForm2& form, TField field, const QString& text) { form.TypeIntoField(field, text); }

// Blocks in processEvents until some event arrives, so the timeout is checked only between
// deliveries. It returns false once more than timeoutMs have passed with either panel not yet
// Done.
bool WaitDone(TPictureWindow& window, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!(window.ZPlane().Done() && window.CPlane().Done())) {
        if (timer.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// Takes a copy, so sorting leaves the caller's order alone. For an even count it takes the upper
// middle: 10 values give index 5, the sixth smallest. v must not be empty.
double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

/// The application object that times every event handler: the wall time and
/// the GUI thread's own CPU time of each outermost delivery of an event.
class TTimedApplication : public TApplication {
public:
    using TApplication::TApplication;
    // Off for the other modes and during start-up. The events mode switches it on just before the
    // actions it times.
    bool Timing = false;
    double LongestWall = 0;
    double LongestCpu = 0;
    // Only the outermost delivery is timed. A handler that delivers further events (sendEvent,
    // processEvents) has them counted inside its own wall and CPU time rather than as separate
    // handlers. The two maxima only ever grow.
    bool notify(QObject* receiver, QEvent* event) override
    {
        if (!Timing || m_depth > 0) return TApplication::notify(receiver, event);
        ++m_depth;
        QElapsedTimer wall;
        wall.start();
        const double cpu = ThreadCpuMs();
        const bool result = TApplication::notify(receiver, event);
        LongestCpu = std::max(LongestCpu, ThreadCpuMs() - cpu);
        LongestWall = std::max(LongestWall, static_cast<double>(wall.nsecsElapsed()) / 1e6);
        --m_depth;
        return result;
    }

private:
    // Number of timed notify calls in progress; it is nonzero only inside an outermost delivery.
    int m_depth = 0;
};

// The event loop for that long, also where no event comes (the pictures may
// be done long before).
void RunFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace

int main(int argc, char** argv)
{
    // Rounding and the comma separator are set before the application object and any window exist.
    std::fesetround(FE_TONEAREST);
    SetDecimalSeparator(u',');
    TTimedApplication app(argc, argv);
    // Constructing the application object can switch the C library's numeric locale, so it is
    // reset afterwards.
    std::setlocale(LC_NUMERIC, "C");
    const std::string mode = argc > 1 ? argv[1] : "";
    // Every mode starts from the main window shown and laid out.
    TForm2 form;
    form.show();
    Settle();

    if (mode == "open") {
        // A missing or non-numeric count gives atoi 0, which std::max raises to 1; without an
        // argument there are 10 runs.
        const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 10;
        std::vector<double> ms;
        std::vector<double> gui;
        QSize sizes[2];
        for (int r = 0; r < runs; ++r) {
            // A window of its own each run, with nmax 100 before it first shows.
            TPictureWindow window(form.Workbench(), &form);
            // Set before Open, so the first render already uses nmax 100.
            window.findChild<QSpinBox*>(QStringLiteral("Nmax"))->setValue(100);
            QElapsedTimer timer;
            timer.start();
            const double cpu = ThreadCpuMs();
            window.Open();
            // A window not complete within 20 s ends the probe with status 1 and no report.
            if (!WaitDone(window, 20000)) return 1;
            window.repaint();  // the complete picture on the screen
            ms.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
            // The GUI thread's CPU share only; the rest of the wall time is work elsewhere or
            // waiting.
            gui.push_back(ThreadCpuMs() - cpu);
            sizes[0] = window.ZPlane().size();
            sizes[1] = window.CPlane().size();
        }
        std::printf("open to first complete overview (panels %dx%d and %dx%d, nmax 100, z^2+c), %d runs: "
                    "min %.1f ms, median %.1f ms, max %.1f ms\n",
                    sizes[0].width(), sizes[0].height(), sizes[1].width(), sizes[1].height(), runs,
                    *std::min_element(ms.begin(), ms.end()), Median(ms), *std::max_element(ms.begin(), ms.end()));
        std::printf("  of which the GUI thread's own work: median %.1f ms\n", Median(gui));
        return 0;
    }

    if (mode == "engine") {
        // The escape engine alone, for comparison with "open".
        for (const TPlane plane : {TPlane::C, TPlane::Z}) {
            TPictureRequest request;
            request.Plane = plane;
            request.CRe = u"0,2";
            request.CIm = u"0,8";
            request.Nmax = 100;
            // Both grids are 400 x 400: the c-plane spans -2,2 to 0,8 by -1,5 to 1,5, and the
            // z-plane spans ±2,2 on both axes.
            request.Grid = (plane == TPlane::C ? TPlaneView::Overview(-2.2L, 0.8L, -1.5L, 1.5L, 400, 400)
                                               : TPlaneView::Overview(-2.2L, 2.2L, -2.2L, 2.2L, 400, 400))
                               .Grid();
            std::vector<double> ms;
            for (int r = 0; r < 5; ++r) {
                QElapsedTimer timer;
                timer.start();
                RenderPicture(request);
                ms.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
            }
            std::printf("engine alone, plane %s, 400x400, nmax 100: median %.1f ms\n", plane == TPlane::C ? "c" : "z",
                        Median(ms));
        }
        return 0;
    }

    if (mode == "redraw") {
        // A non-numeric argument gives 0 members.
        const std::size_t count = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1000000;
        TPictureWindow window(form.Workbench(), &form);
        window.Open();
        // The result is not checked, so the redraw runs even if the pictures are unfinished after
        // 20 s.
        WaitDone(window, 20000);
        TPlanePanel& panel = window.ZPlane();
        // An off-screen image of the panel's size, so render paints without the screen's own
        // flushing.
        QImage canvas(panel.size(), QImage::Format_RGB32);
        // Two orbits of that many members: the critical orbit of the golden-mean
        // Siegel disc (bounded, dense on a curve), and the worst case, members
        // spread evenly over the whole view (every pixel holds some).
        TPoints siegel;
        // z starts at 0 and each member is stored before the next step, so the first member is 0
        // itself.
        std::complex<double> z(0, 0);
        const std::complex<double> c(-0.390540870218399, -0.586787907346969);
        for (std::size_t n = 0; n < count; ++n) {
            siegel.push_back({z.real(), z.imag()});
            z = z * z + c;
        }
        TPoints spread;
        std::uint64_t seed = 88172645463325252ULL;
        auto next = [&seed] {
            seed ^= seed << 13;
            seed ^= seed >> 7;
            seed ^= seed << 17;
            return static_cast<Ext>(seed >> 11) / static_cast<Ext>(1ULL << 53);
        };
        for (std::size_t n = 0; n < count; ++n) spread.push_back({-2.2L + 4.4L * next(), -2.2L + 4.4L * next()});

        for (const auto& [name, members] : {std::pair{"Siegel-disc orbit", &siegel}, std::pair{"evenly spread", &spread}}) {
            std::vector<double> ms;
            std::vector<double> cpu;
            for (int r = 0; r < 10; ++r) {
                panel.SetOrbit(members, 1000 + static_cast<std::uint64_t>(r));  // a new orbit each time: full redraw
                QElapsedTimer timer;
                timer.start();
                const double cpu0 = ThreadCpuMs();
                panel.render(&canvas);
                cpu.push_back(ThreadCpuMs() - cpu0);
                ms.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
            }
            std::printf("redraw of the z-plane (%dx%d) with %zu orbit members (%s), 10 runs: wall min %.1f ms, "
                        "median %.1f ms; CPU median %.1f ms, max %.1f ms\n",
                        panel.width(), panel.height(), count, name, *std::min_element(ms.begin(), ms.end()),
                        Median(ms), Median(cpu), *std::max_element(cpu.begin(), cpu.end()));
        }
        return 0;
    }

    if (mode == "memory") {
        // The orbit is filled until it holds this many members; the default is 10^6.
        const long members = argc > 2 ? std::atol(argv[2]) : 1000000;
        // "without" as the third word never opens the picture window, giving the baseline to
        // compare with.
        const bool pictures = !(argc > 3 && std::string(argv[3]) == "without");
        if (pictures) {
            form.Bilder1Click();
            // Pictures() is dereferenced after this click, so the click must leave the picture
            // window in place.
            WaitDone(*form.Pictures(), 60000);
        }
        // Bounded and chaotic, so every automatic run makes all its passes.
        Type(form, TField::Edit3, QStringLiteral("-1,9"));
        Type(form, TField::Edit4, QStringLiteral("0"));
        QElapsedTimer timer;
        timer.start();
        while (static_cast<long>(form.Workbench().Orbit().size()) < members) {
            form.Automatischbertragen1Click();
            // Lets the open picture window react to each pass as it would in use.
            QCoreApplication::processEvents();
        }
        Settle();
        // Waits again so that rendering set off by the last members is included in the peak.
        if (pictures) WaitDone(*form.Pictures(), 60000);
        std::printf("%zu members in %.1f s, picture window %s; peak %s\n", form.Workbench().Orbit().size(),
                    static_cast<double>(timer.elapsed()) / 1e3, pictures ? "open" : "never opened",
                    PeakMemory().c_str());
        return 0;
    }

    if (mode == "events") {
        // Only handlers delivered from here on count towards the longest values.
        app.Timing = true;
        form.Bilder1Click();
        TPictureWindow& window = *form.Pictures();
        TPlanePanel& c = window.CPlane();
        // Gives the first renders time to start before the zooming begins.
        RunFor(50);
        for (int i = 0; i < 20; ++i) {
            // Each step moves 3 px right and 2 px down, from (150, 120) to (207, 158) at the 20th.
            // An angle delta of 120 is one notch.
            const QPointF at(150 + 3 * i, 120 + 2 * i);
            QWheelEvent wheel(at, c.mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            // sendEvent delivers at once through notify, so each wheel handler is timed itself.
            QApplication::sendEvent(&c, &wheel);
            RunFor(30);
        }
        for (int i = 0; i < 10; ++i) {
            form.Button1Click();
            form.Button3Click();
            RunFor(20);
        }
        Type(form, TField::Edit3, QStringLiteral("-0,75"));
        RunFor(30);
        Type(form, TField::Edit4, QStringLiteral("0,1"));
        RunFor(30);
        // Raising nmax to 5000 makes the renders that follow much longer, while handlers are still
        // being timed.
        window.findChild<QSpinBox*>(QStringLiteral("Nmax"))->setValue(5000);
        RunFor(200);
        window.ZPlane().ResetView();
        // Both views reset, so both planes render anew during the last 200 ms.
        c.ResetView();
        RunFor(200);
        std::printf("longest event handler while pictures render (F3, zoom, transfers, edits, nmax 5000): "
                    "%.1f ms wall; longest own CPU time of one handler %.1f ms\n",
                    app.LongestWall, app.LongestCpu);
        return 0;
    }

    if (mode == "screenshot" && argc > 2) {
        Type(form, TField::Edit3, QStringLiteral("-0,12"));
        Type(form, TField::Edit4, QStringLiteral("0,75"));
        // Seven pairs of button clicks before the picture window opens, so both windows show the
        // orbit.
        for (int i = 0; i < 7; ++i) {
            form.Button1Click();
            form.Button3Click();
        }
        form.Bilder1Click();
        TPictureWindow& window = *form.Pictures();
        {
            auto* list = form.findChild<QAbstractItemView*>(QStringLiteral("ListBox1"));
            list->setCurrentIndex(list->model()->index(4, 0));
        }  // rings z4
        window.findChild<QSpinBox*>(QStringLiteral("Nmax"))->clearFocus();
        WaitDone(window, 60000);
        Settle();
        const QImage main = form.grab().toImage();
        const QImage pictures = window.grab().toImage();
        // The composite is main width + 12 + picture width wide and as tall as the taller window,
        // on a grey fill: 800 and 600 wide windows give 1412.
        constexpr int kGap = 12;
        QImage both(main.width() + kGap + pictures.width(), std::max(main.height(), pictures.height()),
                    QImage::Format_RGB32);
        both.fill(QColor(0x3C, 0x3C, 0x3C));
        QPainter painter(&both);
        painter.drawImage(0, 0, main);
        painter.drawImage(main.width() + kGap, 0, pictures);
        painter.end();
        // Exit status 0 only if the image was written.
        return both.save(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
    }

    // An unknown mode, or screenshot without a file, ends here with status 2.
    std::fprintf(stderr, "usage: orbitula_pictures_probe open [RUNS] | redraw [MEMBERS] | memory [MEMBERS] | events | "
                         "screenshot FILE.png\n");
    return 2;
}
