// window/ButtonArt.h: the arrows and the button picture the window draws itself.
#pragma once

#include <QImage>
#include <QPixmap>

namespace orbitula {

enum class TArrow { Up, Right, Left };

/// A 32 x 32 arrow picture: green #008000 triangle, everything else transparent.
QImage ArrowPicture(TArrow direction);
/// The 16 x 16 picture of the "Reset" button: a blue round button with a white
/// arrow pointing left, on a transparent background.
QPixmap ResetPicture();

}  // namespace orbitula
