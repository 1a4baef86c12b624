/*
 * Draws the colour key as a band of rows. The constructor picks the dot size (m_unit) from the
 * picture width and fixes the bar's extent. StepScale or PeriodSwatches then fills three vectors:
 * the bar's colour per column, the number labels and the tick columns. Row can then paint any row
 * on demand from those vectors alone. Heights are counted in font dots times m_unit, so the whole
 * band scales with the picture.
 */
#include "cli/LegendBand.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace orbitula::cli {

namespace {

// Digits of 3 x 5 dots, a row a number of three bits, the left dot highest.
constexpr std::uint8_t kDigits[10][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
};

// In units of the font's dot: a margin, the bar, a tick under it, a gap, the digits, a margin.
constexpr int kBarTop = 2;
constexpr int kBarBottom = 8;
constexpr int kTickBottom = 9;
constexpr int kDigitTop = 10;
constexpr int kDigitBottom = 15;
// With m_unit 2 the band is 34 rows: the bar on rows 4 to 15, ticks on 16 and 17, digits on 20 to
// 29, and white elsewhere.
constexpr int kBandRows = 17;

constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kInk = 0x000000;
constexpr std::uint32_t kFrame = 0x404040;

// Each digit is 3 dots plus a one-dot gap, and the trailing gap is dropped: 100 at unit 1 is 3*4-1
// = 11 pixels wide.
int TextWidth(int value, int unit) { return static_cast<int>(std::to_string(value).size()) * 4 * unit - unit; }

// Writes one pixel's R, G and B bytes from a 0xRRGGBB colour. There is no bounds check, so callers
// keep x within [0, m_columns).
void Put(std::uint8_t* rgb, int x, std::uint32_t colour)
{
    std::uint8_t* p = rgb + 3 * static_cast<std::size_t>(x);
    p[0] = static_cast<std::uint8_t>(colour >> 16);
    p[1] = static_cast<std::uint8_t>(colour >> 8);
    p[2] = static_cast<std::uint8_t>(colour);
}

}  // namespace

// m_unit is columns/320 but at least 1: 640 columns give 2 and 1000 give 3. m_rows is the 17 dot
// rows at that unit.
TLegendBand::TLegendBand(int columns, int nmax, const TColourScheme& colours, int labelInset)
    : m_columns(std::max(1, columns)), m_unit(std::max(1, m_columns / 320)), m_rows(kBandRows * m_unit)
{
    m_barLeft = 2 * m_unit;
    m_barWidth = m_columns - 4 * m_unit;
    // On a very narrow picture, such as 3 columns at unit 1, the margins would leave a width of
    // -1. The bar then takes the full width instead.
    if (m_barWidth < 2) {
        m_barLeft = 0;
        m_barWidth = m_columns;
    }
    const int inset = std::max(0, labelInset) * m_unit;
    if (colours.Periods) PeriodSwatches(colours, inset);
    else StepScale(std::max(1, nmax), colours, inset);
}

void TLegendBand::StepScale(int nmax, const TColourScheme& colours, int inset)
{
    // Steps on a logarithmic axis, 1 at the left, nmax at the right: the many
    // quick escapes take most of a picture.
    const double span = std::log(static_cast<double>(nmax));
    // last is the bar's rightmost index. It is held at 1 or more so the division below never
    // divides by zero.
    const int last = std::max(1, m_barWidth - 1);
    m_bar.resize(static_cast<std::size_t>(m_barWidth));
    for (int i = 0; i < m_barWidth; ++i) {
        // Column i shows step exp(span*i/last). With nmax 100 on a 101-column bar, column 50 shows
        // 10, the geometric midpoint. Without Smooth the value is rounded to a whole step.
        const double v = std::exp(span * i / last);
        m_bar[static_cast<std::size_t>(i)] = EscapeRgb(colours.Palette, colours.Smooth ? v : std::round(v), nmax);
    }
    auto columnOf = [&](long long step) {
        // This inverts the mapping to give a step's bar column. With nmax 1, span is 0 and every
        // step lands at the bar's left edge.
        return m_barLeft + static_cast<int>(std::lround(span > 0 ? last * std::log(static_cast<double>(step)) / span : 0));
    };

    // nmax at the right end, then the powers of ten that leave room for it.
    const int nmaxWidth = TextWidth(nmax, m_unit);
    // The nmax label is right-aligned inside the inset. If that would start left of column 0, nmax
    // gets neither a label nor a tick.
    const int nmaxLeft = m_barLeft + m_barWidth - nmaxWidth - inset;
    if (nmaxLeft >= 0) {
        m_labels.push_back({nmaxLeft, nmax});
        m_ticks.push_back(columnOf(nmax));
    }
    int freeFrom = inset;
    for (long long step = 1; step < nmax; step *= 10) {
        const int value = static_cast<int>(step);
        const int width = TextWidth(value, m_unit);
        const int at = columnOf(step);
        // Each power of ten is centred on its tick, then pushed right past the previous label and
        // kept at column 0 or beyond.
        const int left = std::max({at - width / 2, freeFrom, 0});
        // The loop stops at the first power that would come within two dots of the nmax label, or
        // of the band's right edge when nmax has no label. Every larger power is dropped with it.
        if (left + width + 2 * m_unit > (nmaxLeft >= 0 ? nmaxLeft : m_columns)) break;
        m_labels.push_back({left, value});
        m_ticks.push_back(at);
        freeFrom = left + width + 2 * m_unit;
    }
}

void TLegendBand::PeriodSwatches(const TColourScheme& colours, int inset)
{
    // One swatch per period colour, then the inside colour of no period found,
    // parted by the frame's colour.
    constexpr int kSwatches = DistinctPeriodColours + 1;
    m_bar.resize(static_cast<std::size_t>(m_barWidth));
    int freeFrom = inset;
    for (int k = 0; k < kSwatches; ++k) {
        // Swatch k covers columns [barWidth*k/n, barWidth*(k+1)/n). The swatches therefore tile
        // the bar with no gap or overlap, and their widths differ by at most one column.
        const int from = m_barWidth * k / kSwatches;
        const int to = m_barWidth * (k + 1) / kSwatches;
        const std::uint32_t colour = k < DistinctPeriodColours ? PeriodRgb(k + 1) : colours.Inside;
        // The first column of every swatch after the first takes the frame colour, a one-pixel
        // divider.
        for (int i = from; i < to; ++i) m_bar[static_cast<std::size_t>(i)] = i == from && k > 0 ? kFrame : colour;
        // The last swatch, for no period found, is coloured but gets no number and no tick.
        if (k == DistinctPeriodColours) break;
        const int at = m_barLeft + (from + to) / 2;
        const int width = TextWidth(k + 1, m_unit);
        const int left = std::max(at - width / 2, freeFrom);
        // Numbering stops at the first label that would pass the right inset; the swatches after
        // it stay unnumbered.
        if (left + width > m_columns - inset) break;
        m_labels.push_back({left, k + 1});
        m_ticks.push_back(at);
        freeFrom = left + width + m_unit;
    }
}

void TLegendBand::Row(int y, std::uint8_t* rgb) const
{
    // The whole row is cleared to white first, so rows beyond m_rows and columns outside the bar
    // stay white.
    for (int x = 0; x < m_columns; ++x) Put(rgb, x, kWhite);
    if (y < 0 || y >= m_rows) return;
    const int u = m_unit;
    if (y >= kBarTop * u && y < kBarBottom * u) {
        // The frame is a third of a unit thick, at least one pixel, on all four sides of the bar.
        const int frame = std::max(1, u / 3);
        const bool edge = y < kBarTop * u + frame || y >= kBarBottom * u - frame;
        for (int i = 0; i < m_barWidth; ++i) {
            const bool side = i < frame || i >= m_barWidth - frame;
            Put(rgb, m_barLeft + i, edge || side ? kFrame : m_bar[static_cast<std::size_t>(i)]);
        }
    } else if (y >= kBarBottom * u && y < kTickBottom * u) {
        const int width = std::max(1, u / 2);
        for (int at : m_ticks) {
            // Each tick is half a unit wide, at least one pixel, centred on its column and clipped
            // to the band.
            for (int x = at - width / 2; x < at - width / 2 + width; ++x) {
                if (x >= 0 && x < m_columns) Put(rgb, x, kFrame);
            }
        }
    } else if (y >= kDigitTop * u && y < kDigitBottom * u) {
        // dotRow runs 0 to 4 and picks the font row; each font dot covers u by u pixels.
        const int dotRow = (y - kDigitTop * u) / u;
        for (const TLabel& label : m_labels) {
            const std::string digits = std::to_string(label.Value);
            for (std::size_t d = 0; d < digits.size(); ++d) {
                const std::uint8_t bits = kDigits[digits[d] - '0'][dotRow];
                for (int dot = 0; dot < 3; ++dot) {
                    // 4 >> dot tests bits 4, 2 and 1 for dots 0, 1 and 2, so the left dot is the
                    // highest bit.
                    if (!(bits & (4 >> dot))) continue;
                    // Digit d starts 4 dots after the one before it, and each dot within the digit
                    // adds one more dot width.
                    const int from = label.Left + (static_cast<int>(d) * 4 + dot) * u;
                    for (int x = std::max(0, from); x < std::min(m_columns, from + u); ++x) Put(rgb, x, kInk);
                }
            }
        }
    }
}

}  // namespace orbitula::cli
