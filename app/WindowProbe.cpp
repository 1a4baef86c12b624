// orbitula_probe: drives the real window for measurements and the README
// screenshot. Not installed. Usage:
//   orbitula_probe startup NANOSECONDS   ms from NANOSECONDS (CLOCK_REALTIME, taken
//                                        just before exec) to the window's first paint
//   orbitula_probe memory                peak resident memory with the window open, after work
//   orbitula_probe autogen [RUNS]        time of "Automatisch Folge erzeugen", 1000 passes
//   orbitula_probe lists [MEMBERS]       the two lists alone: appending 1000 members to both
//                                        as they grow to MEMBERS (default 10^6), then
//                                        scrolling both to the end and painting them
//   orbitula_probe screenshot FILE.png   the wide window after a few transfers
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "qtkit/AppFrame.h"
#include "qtkit/Fonts.h"
#include "runtime/NumText.h"
#include "window/EntryList.h"
#include "window/Form2.h"
#include "app/PeakMemory.h"
#include "app/Startup.h"

using namespace orbitula;

namespace {

// Uses the same realtime clock as the NANOSECONDS argument, so the difference spans the two
// processes: 1.5 s is 1500000000 ns.
long long NowNs()
{
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

// Stamps the moment after the first paint of the window has been done.
class FirstPaint : public QObject {
public:
    long long StampNs = 0;
    // The filter sees a paint before the window handles it. The zero-delay timer puts the stamp
    // after the painting, and its quit ends exec in the startup mode.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // StampNs stays 0 until the queued call runs, so only paints before that point queue a
        // stamp.
        if (event->type() == QEvent::Paint && StampNs == 0) {
            QTimer::singleShot(0, this, [this] {
                StampNs = NowNs();
                QCoreApplication::quit();
            });
        }
        return QObject::eventFilter(watched, event);
    }
};

// Nanoseconds of the calling thread's CPU time, used to separate the GUI thread's own work from
// wall time.
long long ThreadCpuNs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

// The text is set, then the form's change handler is called with it: AltEdit7Change for Edit7, and
// Edit1Change with that edit for any other field.
void Type(TForm2& form, const char* field, const QString& text)
{
    auto* edit = form.findChild<QLineEdit*>(QLatin1String(field));
    edit->setText(text);
    if (QLatin1String(field) == QLatin1String("Edit7")) form.AltEdit7Change();
    else form.Edit1Change(edit);
}

void Settle()
{
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

}  // namespace

int main(int argc, char** argv)
{
    const auto started = StartApplication(argc, argv);
    // No display: StartApplication has already written its line, and the probe exits before any
    // window is made.
    if (!started) return EXIT_FAILURE;
    TApplication& app = *started;
    // Measurements and screenshot in the German setting of the default texts.
    SetDecimalSeparator(u',');

    const std::string mode = argc > 1 ? argv[1] : "";
    TForm2 form;

    if (mode == "startup" && argc > 2) {
        const long long startNs = std::atoll(argv[2]);
        FirstPaint probe;
        // Installed before show, so the very first paint is caught. app.exec returns only when the
        // stamp's quit runs.
        form.installEventFilter(&probe);
        form.show();
        app.exec();
        std::printf("start to first paint: %.1f ms\n", static_cast<double>(probe.StampNs - startNs) / 1e6);
        return 0;
    }

    // Each remaining mode begins with the window shown and settled.
    form.show();
    Settle();

    if (mode == "memory") {
        // Five transfers, each settled, then c = 0 and one automatic generation, so the peak
        // covers filled lists.
        for (int i = 0; i < 5; ++i) {
            form.Button1Click();
            form.Button3Click();
            Settle();
        }
        Type(form, "Edit3", QStringLiteral("0"));
        Type(form, "Edit4", QStringLiteral("0"));
        form.Automatischbertragen1Click();
        Settle();
        std::printf("%s\n", PeakMemory().c_str());
        return 0;
    }

    if (mode == "autogen") {
        // A missing or non-numeric count gives 1 run through std::max; without an argument there
        // are 20.
        const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 20;
        // c = 0 keeps every member at 0, so each run makes all 1000 passes.
        Type(form, "Edit3", QStringLiteral("0"));
        Type(form, "Edit4", QStringLiteral("0"));
        std::vector<double> ms;
        std::size_t entries = 0;
        for (int r = 0; r < runs; ++r) {
            Type(form, "Edit7", QStringLiteral("z^2+c"));  // empties the lists
            Settle();
            QElapsedTimer timer;
            timer.start();
            form.Automatischbertragen1Click();
            Settle();  // the lists laid out and painted
            ms.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
            // The last run's entry count is the one printed.
            entries = form.Workbench().View().Lists.Size();
        }
        // Sorted, so front is the minimum, index size/2 the median (upper middle for even counts)
        // and back the maximum.
        std::sort(ms.begin(), ms.end());
        std::printf("autogenerate, %zu list entries, %d runs: min %.1f ms, median %.1f ms, max %.1f ms\n", entries,
                    runs, ms.front(), ms[ms.size() / 2], ms.back());
        return 0;
    }

    if (mode == "lists") {
        const std::size_t members = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1000000;
        // A workbench without the form: only its two lists are shown, on a 530 x 366 host, with
        // the fonts of the real window.
        TWorkbench wb(939);
        wb.Start();
        wb.EditField(TField::Edit3, u"0,3");  // bounded: every automatic run makes all its passes
        wb.EditField(TField::Edit4, u"0,5");
        QWidget host;
        host.resize(530, 366);
        TEntryList sequence(wb.View().Lists, false, &host);
        TEntryList moduli(wb.View().Lists, true, &host);
        sequence.setGeometry(0, 0, 289, 366);
        moduli.setGeometry(296, 0, 225, 366);
        for (TEntryList* list : {&sequence, &moduli}) list->setFont(DesignFont(11, false));
        host.show();
        Settle();
        std::vector<double> ms, follow, followCpu;
        // Each AutoGenerate adds members before the timer starts, so only the lists' update is
        // measured. follow stops before painting; ms includes Settle's layout and painting.
        while (wb.View().Lists.Size() < members) {
            wb.AutoGenerate();
            QElapsedTimer timer;
            timer.start();
            const long long cpu = ThreadCpuNs();
            sequence.Follow();
            moduli.Follow();
            followCpu.push_back(static_cast<double>(ThreadCpuNs() - cpu) / 1e6);
            follow.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
            Settle();  // laid out and painted
            ms.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        }
        std::sort(follow.begin(), follow.end());
        std::sort(followCpu.begin(), followCpu.end());
        std::printf("the rows inserted and measured (no painting): wall median %.2f ms, max %.2f ms; "
                    "CPU median %.2f ms, max %.2f ms\n",
                    follow[follow.size() / 2], follow.back(), followCpu[followCpu.size() / 2], followCpu.back());
        // At most the last 100 samples; std::min keeps the range valid when fewer were taken.
        const std::vector<double> last(ms.end() - std::min<std::ptrdiff_t>(100, std::ssize(ms)), ms.end());
        std::vector<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        std::vector<double> lastSorted = last;
        std::sort(lastSorted.begin(), lastSorted.end());
        std::printf("appending 1000 members to both lists, %zu times up to %zu members: median %.2f ms, max %.2f ms; "
                    "the last 100: median %.2f ms, max %.2f ms\n",
                    ms.size(), wb.View().Lists.Size(), sorted[sorted.size() / 2], sorted.back(),
                    lastSorted[lastSorted.size() / 2], lastSorted.back());
        std::vector<double> scroll;
        for (int r = 0; r < 10; ++r) {
            // Scrolling back to the top and settling happen outside the timer. Only the jump to
            // the end and the forced synchronous repaint are timed.
            for (TEntryList* list : {&sequence, &moduli}) list->scrollToTop();
            Settle();
            QElapsedTimer timer;
            timer.start();
            for (TEntryList* list : {&sequence, &moduli}) {
                list->scrollToBottom();
                list->viewport()->repaint();
            }
            scroll.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        }
        std::sort(scroll.begin(), scroll.end());
        std::printf("scrolling both lists to the end of %zu entries and painting, 10 runs: median %.2f ms, max %.2f ms\n",
                    wb.View().Lists.Size(), scroll[scroll.size() / 2], scroll.back());
        std::printf("%s\n", PeakMemory().c_str());
        return 0;
    }

    if (mode == "screenshot" && argc > 2) {
        // The same c and seven transfers as the picture probe's screenshot.
        Type(form, "Edit3", QStringLiteral("-0,12"));
        Type(form, "Edit4", QStringLiteral("0,75"));
        for (int i = 0; i < 7; ++i) {
            form.Button1Click();
            form.Button3Click();
        }
        Settle();
        // A missing icon is reported, but the screenshot is still saved.
        if (QApplication::windowIcon().isNull()) std::fprintf(stderr, "orbitula_probe: the application icon is missing\n");
        const bool saved = form.grab().save(QString::fromLocal8Bit(argv[2]));
        return saved ? 0 : 1;
    }

    // Unknown modes, and startup or screenshot without their argument, end here with status 2.
    std::fprintf(stderr, "usage: orbitula_probe startup NS | memory | autogen [RUNS] | lists [MEMBERS] | screenshot FILE.png\n");
    return 2;
}
