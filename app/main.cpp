// The program's entry: start-up, the main window, the event loop.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QStringList>

#include "window/Form2.h"
#include "window/RecoveryCopy.h"
#include "window/SessionMenu.h"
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
    orbitula::ShowFramed(form);

    // A copy of the session while it is unsaved; one left by a crash is offered first.
    form.Sessions()->KeepRecoveryCopy(orbitula::TRecoveryCopy::DefaultFolder());

    // "orbitula FILE" opens a session; a bad one is shown and the window starts as new.
    const QStringList words = QCoreApplication::arguments().mid(1);
    for (const QString& word : words) {
        if (!word.startsWith(QLatin1Char('-'))) {
            form.OpenSession(word);
            break;
        }
    }

    // The event loop, until the main window is closed.
    return app->exec();
}
