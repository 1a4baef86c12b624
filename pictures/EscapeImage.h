// pictures/EscapeImage.h: the escape picture of a panel as it arrives, tile
// by tile: every pixel's outcome and its colour.
#pragma once

#include <cstdint>
#include <vector>

#include <QImage>

#include "pictures/EscapeColours.h"
#include "pictures/RenderGlue.h"

namespace orbitula {

class TEscapeImage {
public:
    /// A new picture of this size; until its tiles arrive it shows `placeholder`
    /// (the old picture moved and scaled to the new view), grey where that has nothing.
    /// (By value: the placeholder is mostly the very picture this replaces.)
    void Restart(int columns, int rows, QImage placeholder, QRectF placeholderRect);
    /// A preview never covers pixels whose exact outcome is already there.
    void Apply(const TTileCopy& tile);
    void SetColouring(TColouring colouring);
    /// The palette of the steps colouring; nmax scales the logarithmic ones.
    void SetPalette(TPalette palette, int nmax);
    /// By the step plus a fraction from the last modulus, where the exact tile brought it.
    void SetSmooth(bool smooth);

    const QImage& Image() const { return m_image; }
    TColouring Colouring() const { return m_colouring; }
    /// The exact outcome at a pixel, or null while it is not computed.
    const TOutcome* ExactAt(int x, int y) const;
    /// The period an exact inside pixel approaches; 0 where none is known.
    int PeriodAt(int x, int y) const;
    /// Whether the exact tiles so far brought periods.
    bool HasPeriods() const { return !m_periods.empty(); }
    /// Every pixel computed exactly, and the formula failed wherever it was
    /// evaluated (a start beyond 2 escapes at step 0 without evaluating it).
    bool AllFailed() const
    {
        return m_exactCount == m_outcomes.size() && m_failedCount > 0 && m_failedCount == m_evaluatedCount;
    }
    /// The whole picture in the grey of failure.
    void ShowFailed()
    {
        m_image.fill(FailedColour);
        m_grey = true;
    }

private:
    void Paint(int x, int y, TOutcome outcome, int period, double lastModulus);
    int StoredPeriod(std::size_t i) const { return m_periods.empty() ? 0 : m_periods[i]; }

    QImage m_image;
    std::vector<TOutcome> m_outcomes;
    std::vector<std::int32_t> m_periods;  // empty until a tile brings periods
    std::vector<double> m_moduli;  // the exact tiles' last moduli, 0 elsewhere
    std::vector<std::uint8_t> m_state;  // 0 nothing yet, 1 preview, 2 exact
    std::size_t m_exactCount = 0;
    std::size_t m_failedCount = 0;
    std::size_t m_evaluatedCount = 0;
    bool m_grey = false;
    void Repaint();

    TColouring m_colouring = TColouring::Steps;
    TPalette m_palette = TPalette::Classic;
    int m_nmax = 1000;
    bool m_smooth = false;
};

}  // namespace orbitula
