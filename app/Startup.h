// app/Startup.h: the program's start-up up to the main window, shared by
// the program and the probe that measures it.
#pragma once

#include <memory>

#include "qtkit/AppFrame.h"

class QWidget;

namespace orbitula {

/// Sets up the arithmetic model and the decimal separator (the locale's), then
/// creates the application object with its icon. When no display can be
/// opened it says so in one German line on standard error and returns null.
std::unique_ptr<TApplication> StartApplication(int& argc, char** argv);

/// Shows the main window and waits, two seconds at most, until the desktop
/// has framed it, so that what start-up does next (a session's width, the
/// picture window placed beside it) moves a window that stands where it is.
void ShowFramed(QWidget& window);

}  // namespace orbitula
