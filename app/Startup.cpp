#include "app/Startup.h"

#include <cfenv>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include <QElapsedTimer>
#include <QIcon>
#include <QThread>
#include <QWidget>
#include <QWindow>

#include "runtime/NumText.h"

namespace orbitula {

namespace {

constexpr const char* kNoDisplay =
    "orbitula: Es kann keine Anzeige ge\xC3\xB6" "ffnet werden (DISPLAY oder WAYLAND_DISPLAY ist nicht gesetzt "
    "oder nicht erreichbar).\n";

// While the application object connects to the display, Qt's diagnostics are
// held back: a display that cannot be opened ends in a fatal message and an
// abort, which we replace by one clear line and a plain exit status.
std::vector<std::pair<QtMsgType, std::string>> g_heldBack;

void StartupMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtFatalMsg) {
        std::fputs(kNoDisplay, stderr);
        std::_Exit(EXIT_FAILURE);
    }
    (void)context;
    g_heldBack.emplace_back(type, message.toStdString());
}

bool SomeDisplayConfigured()
{
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && *platform) return true;
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

}  // namespace

std::unique_ptr<TApplication> StartApplication(int& argc, char** argv)
{
    // 1. The arithmetic model and the decimal separator, before any window exists.
    std::fesetround(FE_TONEAREST);
    SetDecimalSeparator(SystemDecimalSeparator());

    if (!SomeDisplayConfigured()) {
        std::fputs(kNoDisplay, stderr);
        return nullptr;
    }

    // 2. The application object with its title and icon.
    const QtMessageHandler previous = qInstallMessageHandler(StartupMessageHandler);
    auto app = std::make_unique<TApplication>(argc, argv);
    qInstallMessageHandler(previous);
    for (const auto& [type, text] : g_heldBack) {
        if (previous) previous(type, QMessageLogContext(), QString::fromStdString(text));
    }
    g_heldBack.clear();
    // Qt switched the C library to the user's locale; our number texts carry
    // their own separator, and nothing may depend on the C library's.
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/orbitula.png")));
    return app;
}

void ShowFramed(QWidget& window)
{
    window.show();
    // Resized before its frame came, a window lands beside its place: under
    // openbox with its title bar above the screen.
    const QWindow* handle = window.windowHandle();
    QElapsedTimer waited;
    waited.start();
    while (handle && !handle->isExposed() && !waited.hasExpired(2000)) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (!handle->isExposed()) QThread::msleep(5);
    }
}

}  // namespace orbitula
