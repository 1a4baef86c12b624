// escape/PixelGrid.h: the coordinates of a picture's pixels as number texts.
//
// Every column and every row is a short decimal text in the current separator,
// exactly the text a click on that pixel writes into a number field; the
// picture is computed from the values of these texts, so what a pixel shows
// is what the workbench computes after that click.
#pragma once

#include <string>
#include <vector>

#include "runtime/Arith.h"

namespace orbitula {

struct TPixelGrid {
    std::vector<std::u16string> Columns;  // real parts, left to right
    std::vector<std::u16string> Rows;     // imaginary parts, top to bottom
};

/// Largest number of columns or rows a grid is made with.
inline constexpr int MaxGridSide = 16384;

/// Square pixels around (centerRe, centerIm); width is the span of the real
/// axis. Each text has the fewest decimals that keep neighbouring columns
/// (rows) distinct texts of distinct values. Throws std::invalid_argument for
/// a side outside 1 .. MaxGridSide, a width that is not positive and finite,
/// and a view whose texts would leave the double range or need more than 18
/// significant digits.
TPixelGrid MakePixelGrid(Ext centerRe, Ext centerIm, Ext width, int columns, int rows);

}  // namespace orbitula
