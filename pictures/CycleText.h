// pictures/CycleText.h: what the picture window says about the lists' cycle.
#pragma once

#include <cstddef>

#include <QString>

#include "workbench/CycleWatch.h"

namespace orbitula {

/// "Periode 3 ab z31" for an exact repeat; with " · nähert sich Periode 1"
/// where the cycle approached is another; "nähert sich Periode 3" alone
/// before any repeat; empty while neither is known.
QString CycleText(const TCycle* cycle, std::size_t approached);

}  // namespace orbitula
