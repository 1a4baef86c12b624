// view/PlaneClick.h: what a click into a plane types into the fields.
#pragma once

#include <string>

#include "workbench/Workbench.h"

namespace orbitula {

/// A click into the c-plane: the pixel's texts into the c fields, after the
/// orbit's start into the z fields where they hold other texts (zRe, zIm).
TFieldEdits CPlaneClick(const std::u16string& zRe, const std::u16string& zIm, const TOrbitStart& start,
                        const std::u16string& re, const std::u16string& im);

/// A click into the z-plane: the pixel's texts into the z fields.
TFieldEdits ZPlaneClick(const std::u16string& re, const std::u16string& im);

}  // namespace orbitula
