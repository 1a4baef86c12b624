// The program's entry: start-up, the main window, the event loop.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <QGuiApplication>

#include "window/Form2.h"
#include "app/Startup.h"

int main(int argc, char** argv)
{
    // Asked for its version, the program answers before anything needs a display.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::fputs("orbitula " ORBITULA_VERSION "\n", stdout);
            return EXIT_SUCCESS;
        }
    }

    const auto app = orbitula::StartApplication(argc, argv);
    if (!app) return EXIT_FAILURE;
    QGuiApplication::setDesktopFileName(QStringLiteral(ORBITULA_APP_ID));

    // The main window: its creation handler runs inside the constructor.
    orbitula::TForm2 form;
    form.show();

    // The event loop, until the main window is closed.
    return app->exec();
}
