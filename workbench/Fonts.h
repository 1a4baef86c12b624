// workbench/Fonts.h: the window's one typeface, Tahoma, and where it comes from.
#pragma once

#include <QFont>

namespace orbitula {

/// Tahoma (a sans-serif face where it is missing) at a character height in pixels.
QFont Tahoma(int pixels, bool bold);

/// Registers Tahoma (regular and bold) from Debian's fonts-wine when the
/// system has no Tahoma. Returns whether Tahoma is available afterwards.
bool EnsureTahoma();

}  // namespace orbitula
