// qtkit/Fonts.h: the window's typeface, Tahoma, with a bold face that looks bold.
#pragma once

#include <QFont>

namespace orbitula {

/// Tahoma (a sans-serif face where it is missing) at a character height in
/// pixels. Bold is Tahoma Bold where its strokes are heavier than the regular
/// face's, else a bold face of about Tahoma Bold's widths whose strokes are.
QFont DesignFont(int pixels, bool bold);

/// Registers Tahoma (regular and bold) from Debian's fonts-wine when the
/// system has no Tahoma. Returns whether Tahoma is available afterwards.
bool EnsureTahoma();

}  // namespace orbitula
