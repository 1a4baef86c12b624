// cli/LegendBand.h: the key to an exported picture's colours as a band of
// rows under it: a scale of escape steps from 1 to nmax on a logarithmic axis
// (as the picture window's legend), with the powers of ten and nmax written
// beneath in a small built-in digit font, black on white; for the period
// colouring the periods' swatches, numbered, and black for none found. Drawn
// with the engine's palette code only, so the CLI needs no toolkit for it.
#pragma once

#include <cstdint>
#include <vector>

#include "escape/Palettes.h"

namespace orbitula::cli {

class TLegendBand {
public:
    /// For a picture `columns` wide: the band grows with the picture, so its
    /// digits stay legible on a poster and small on a handout.
    /// labelInset: dots of the digit font kept free of numbers at both ends,
    /// so that the numbers of bands side by side do not touch.
    TLegendBand(int columns, int nmax, const TColourScheme& colours, int labelInset = 0);

    int Columns() const { return m_columns; }
    int Rows() const { return m_rows; }

    /// Row y of the band (0 at its top) as Columns() x 3 bytes R, G, B; rows
    /// at or beyond Rows() are white, so bands of unequal height line up.
    void Row(int y, std::uint8_t* rgb) const;

private:
    void StepScale(int nmax, const TColourScheme& colours, int inset);
    void PeriodSwatches(const TColourScheme& colours, int inset);

    struct TLabel {
        int Left;  // pixels
        int Value;
    };

    int m_columns;
    int m_unit;  // pixels per dot of the digit font
    int m_rows;
    int m_barLeft;
    int m_barWidth;
    std::vector<std::uint32_t> m_bar;  // one colour per bar column
    std::vector<TLabel> m_labels;
    std::vector<int> m_ticks;  // columns of the tick marks
};

}  // namespace orbitula::cli
