/*
 * Runs one session read or write on a worker thread while the window's thread spins a local event
 * loop. The worker reports progress through atomics, stores any exception, sets finished and
 * queues a quit to the loop. A 50 ms timer updates the bar and shows the dialog once delayMs has
 * passed. The function returns only after the worker has been joined.
 */
#include "window/SessionTask.h"

#include <atomic>
#include <cstdint>
#include <thread>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>

namespace orbitula {

std::exception_ptr RunSessionTask(QWidget* parent, const QString& label,
                                  const std::function<void(const TSessionProgress&)>& work, int delayMs)
{
    std::atomic<std::uint64_t> done{0};
    std::atomic<std::uint64_t> total{0};
    std::atomic<bool> cancelled{false};
    std::atomic<bool> finished{false};
    std::exception_ptr error;
    // The work calls this with its done and total counts; it returns false once "Abbrechen" was
    // pressed.
    const TSessionProgress progress = [&](std::uint64_t d, std::uint64_t t) {
        done = d;
        total = t;
        return !cancelled;
    };

    QEventLoop loop;
    std::thread worker([&] {
        try {
            work(progress);
        } catch (...) {
            error = std::current_exception();
        }
        finished = true;
        QMetaObject::invokeMethod(&loop, [&loop] { loop.quit(); }, Qt::QueuedConnection);
    });

    QProgressDialog dialog(label, QStringLiteral("Abbrechen"), 0, 1000, parent);
    dialog.setObjectName(QStringLiteral("SessionProgress"));
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);
    dialog.setMinimumDuration(1 << 30);  // shown by the timer below, not by Qt's own guess
    QObject::connect(&dialog, &QProgressDialog::canceled, &dialog, [&] {
        cancelled = true;
        dialog.setLabelText(QStringLiteral("Wird abgebrochen \u2026"));
    });
    QElapsedTimer clock;
    clock.start();
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &dialog, [&] {
        const std::uint64_t t = total;
        // Scaled to the dialog's range of 0 to 1000, for example 30 of 120 gives 250; while total
        // is still 0 the bar stays where it is.
        if (t) dialog.setValue(static_cast<int>(1000.0 * static_cast<double>(done) / static_cast<double>(t)));
        if (!dialog.isVisible() && clock.elapsed() >= delayMs && !finished) {
            dialog.show();
            loop.quit();  // on with the user's input, which now reaches the dialog only
        }
    });
    tick.start(50);

    // Until the dialog shows, the user's clicks and keys wait for the work's end.
    if (!finished) loop.exec(QEventLoop::ExcludeUserInputEvents);
    while (!finished) loop.exec();
    // Joining before the return keeps the locals that the worker captured by reference alive until
    // it ends.
    worker.join();
    return error;
}

}  // namespace orbitula
