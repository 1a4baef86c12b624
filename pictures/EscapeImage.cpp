/*
 * Keeps a panel's escape picture as its tiles arrive. For each pixel it stores the outcome, an
 * optional period, the last modulus and a state (nothing, preview or exact), and it keeps the
 * QImage of their colours beside them. Restart sizes every array to columns × rows and fills the
 * image. Apply writes the tile pixels, letting exact results replace previews but never the other
 * way round. Colouring, palette and smoothness changes repaint every pixel that has data, unless
 * ShowFailed has turned the picture grey. Counts of exact, failed and evaluated pixels feed
 * AllFailed.
 */
#include "pictures/EscapeImage.h"

#include <QPainter>

namespace orbitula {

namespace {
// The colour of pixels that have no data yet and no placeholder drawn over them.
constexpr QRgb kWaiting = 0xFF6E6E6E;
// These are the values of m_state. Until the next Restart a pixel only moves forward: from nothing
// to preview to exact.
constexpr std::uint8_t kNothing = 0;
constexpr std::uint8_t kPreview = 1;
constexpr std::uint8_t kExact = 2;
}  // namespace

void TEscapeImage::Restart(int columns, int rows, QImage placeholder, QRectF placeholderRect)
{
    m_image = QImage(columns, rows, QImage::Format_RGB32);
    m_image.fill(kWaiting);
    // A placeholder scaled beyond any use is left out rather than drawn huge.
    if (!placeholder.isNull() && placeholderRect.width() > 1 && placeholderRect.width() < 64.0 * columns
        && placeholderRect.height() > 1 && placeholderRect.height() < 64.0 * rows) {
        QPainter painter(&m_image);
        painter.drawImage(placeholderRect, placeholder);
    }
    const std::size_t size = static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows);
    // Every pixel starts as Inside with modulus 0. Periods stay empty until an exact tile brings
    // them, so HasPeriods reads false after a restart.
    m_outcomes.assign(size, TOutcome::Inside());
    m_periods.clear();
    m_moduli.assign(size, 0.0);
    m_state.assign(size, kNothing);
    m_exactCount = 0;
    m_failedCount = 0;
    m_evaluatedCount = 0;
    m_grey = false;
}

void TEscapeImage::Apply(const TTileCopy& tile)
{
    const int columns = m_image.width();
    const int rows = m_image.height();
    for (int ty = 0; ty < tile.Rows; ++ty) {
        const int y = tile.Row + ty;
        // Tile pixels outside the image are skipped, so a tile may hang over the edges.
        if (y < 0 || y >= rows) continue;
        for (int tx = 0; tx < tile.Columns; ++tx) {
            const int x = tile.Column + tx;
            if (x < 0 || x >= columns) continue;
            const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(x);
            // An exact pixel is final: later tiles of either kind leave it alone, so no pixel is
            // counted twice in the exact and failed counts.
            if (m_state[i] == kExact) continue;
            // The tile's arrays are in row-major order, using the tile's own width.
            const std::size_t at = static_cast<std::size_t>(ty * tile.Columns + tx);
            const TOutcome outcome = tile.Outcomes[at];
            m_outcomes[i] = outcome;
            if (!tile.Periods.empty() && !tile.Preview) {
                // The array is made on the first exact tile that carries periods. It is
                // zero-filled, so pixels from earlier tiles read period 0.
                if (m_periods.empty()) m_periods.assign(m_outcomes.size(), 0);
                m_periods[i] = tile.Periods[at];
            }
            // A tile without moduli resets the pixel's modulus to 0.
            m_moduli[i] = tile.LastModuli.empty() ? 0.0 : tile.LastModuli[at];
            if (!tile.Preview) {
                m_state[i] = kExact;
                ++m_exactCount;
                if (outcome.IsFailed()) ++m_failedCount;
                // A start that escapes at step 0 never ran the formula. It is left out of the
                // count that AllFailed compares with the failures.
                if (!(outcome.IsEscaped() && outcome.Step() == 0)) ++m_evaluatedCount;
            } else {
                m_state[i] = kPreview;
            }
            Paint(x, y, outcome, StoredPeriod(i), m_moduli[i]);
        }
    }
}

void TEscapeImage::SetColouring(TColouring colouring)
{
    if (colouring == m_colouring) return;
    m_colouring = colouring;
    Repaint();
}

void TEscapeImage::SetPalette(TPalette palette, int nmax)
{
    if (palette == m_palette && nmax == m_nmax) return;
    m_palette = palette;
    m_nmax = nmax;
    Repaint();
}

void TEscapeImage::SetSmooth(bool smooth)
{
    if (smooth == m_smooth) return;
    m_smooth = smooth;
    Repaint();
}

void TEscapeImage::Repaint()
{
    // After ShowFailed the grey stays; the setters still store their new values but repaint
    // nothing.
    if (m_grey) return;
    for (int y = 0; y < m_image.height(); ++y) {
        for (int x = 0; x < m_image.width(); ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(m_image.width()) + static_cast<std::size_t>(x);
            if (m_state[i] != kNothing) Paint(x, y, m_outcomes[i], StoredPeriod(i), m_moduli[i]);
        }
    }
}

const TOutcome* TEscapeImage::ExactAt(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_image.width() || y >= m_image.height()) return nullptr;
    const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(m_image.width()) + static_cast<std::size_t>(x);
    // Only exact outcomes are returned; a preview pixel reads null, like an empty one.
    return m_state[i] == kExact ? &m_outcomes[i] : nullptr;
}

int TEscapeImage::PeriodAt(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_image.width() || y >= m_image.height()) return 0;
    const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(m_image.width()) + static_cast<std::size_t>(x);
    return m_state[i] == kExact ? StoredPeriod(i) : 0;
}

void TEscapeImage::Paint(int x, int y, TOutcome outcome, int period, double lastModulus)
{
    // The colour is written straight into the RGB32 scanline, one QRgb per pixel.
    reinterpret_cast<QRgb*>(m_image.scanLine(y))[x] =
        PixelColour(outcome, period, m_colouring, m_palette, m_nmax, m_smooth, lastModulus);
}

}  // namespace orbitula
