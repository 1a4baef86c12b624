// The program's entry: runtime set-up, the application object, the main window, the event loop.
#include <cfenv>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <QIcon>

#include "runtime/AppFrame.h"
#include "runtime/NumText.h"
#include "workbench/Form2.h"

namespace {

constexpr const char* kNoDisplay =
    "orbitula: Es kann keine Anzeige ge\xC3\xB6" "ffnet werden (DISPLAY oder WAYLAND_DISPLAY ist nicht gesetzt "
    "oder nicht erreichbar).\n";

// While the application object connects to the display, Qt's diagnostics are
// held back: a display that cannot be opened ends in a fatal message and an
// abort, which we replace by one clear line and a plain exit status.
std::vector<std::pair<QtMsgType, std::string>> g_heldBack;
QtMessageHandler g_previousHandler = nullptr;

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

int main(int argc, char** argv)
{
    // Asked for its version, the program answers before anything needs a display.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::fputs("orbitula " ORBITULA_VERSION "\n", stdout);
            return EXIT_SUCCESS;
        }
    }

    // 1. The arithmetic model and the decimal separator, before any window exists.
    std::fesetround(FE_TONEAREST);
    orbitula::SetDecimalSeparator(orbitula::SystemDecimalSeparator());

    if (!SomeDisplayConfigured()) {
        std::fputs(kNoDisplay, stderr);
        return EXIT_FAILURE;
    }

    // 2. The application object with its title and icon.
    g_previousHandler = qInstallMessageHandler(StartupMessageHandler);
    orbitula::TApplication app(argc, argv);
    qInstallMessageHandler(g_previousHandler);
    for (const auto& [type, text] : g_heldBack) {
        if (g_previousHandler) g_previousHandler(type, QMessageLogContext(), QString::fromStdString(text));
    }
    g_heldBack.clear();
    // Qt switched the C library to the user's locale; our number texts carry
    // their own separator, and nothing may depend on the C library's.
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/orbitula.png")));
    QGuiApplication::setDesktopFileName(QStringLiteral(ORBITULA_APP_ID));

    // 3. The main window: its creation handler runs inside the constructor.
    orbitula::TForm2 form;
    form.show();

    // 4. The event loop, until the main window is closed.
    return app.exec();
}
