// app/Startup.h: the program's start-up up to the main window, shared by
// the program and the probe that measures it.
#pragma once

#include <memory>

#include "qtkit/AppFrame.h"

namespace orbitula {

/// Sets up the arithmetic model and the decimal separator (the locale's), then
/// creates the application object with its icon. When no display can be
/// opened it says so in one German line on standard error and returns null.
std::unique_ptr<TApplication> StartApplication(int& argc, char** argv);

}  // namespace orbitula
