#include "escape/PixelGrid.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "runtime/NumText.h"

namespace orbitula {

namespace {

constexpr Ext kMaxDigitsValue = 1e18L;  // at most 18 significant digits
// 1e-300 and 1e300 rounded to extended, written in binary so every build reads the same bits
constexpr Ext kTinyPixel = 0xa.b70fe17c79ac6cap-1000L;
constexpr Ext kHugePixel = 0xb.f21e44003acdd2dp+993L;

/// m * 10^-decimals laid out as FormatReal lays out its texts: fixed notation
/// from 0,0001 up to below 1E15, else one digit, the rest and an exponent;
/// trailing zeros dropped.
std::u16string DecimalText(std::int64_t m, int decimals)
{
    if (m == 0) return u"0";
    std::u16string d;
    std::uint64_t magnitude = m < 0 ? 0u - static_cast<std::uint64_t>(m) : static_cast<std::uint64_t>(m);
    for (; magnitude != 0; magnitude /= 10) d.insert(d.begin(), static_cast<char16_t>(u'0' + magnitude % 10));
    const int e = static_cast<int>(d.size()) - decimals;  // |value| = 0.d x 10^e
    while (d.back() == u'0') d.pop_back();
    return LayOutDigits(m < 0, d, e);
}

/// The texts of `count` pixel centres first + (k + 1/2) * step, rounded to
/// `decimals` places; empty when they are not distinct, strictly ordered
/// values within the double range.
std::vector<std::u16string> AxisTexts(Ext first, Ext step, int count, int decimals)
{
    std::vector<std::u16string> texts;
    texts.reserve(static_cast<std::size_t>(count));
    const Ext scale = ScaleByPowerOfTen(1, decimals);
    double previous = 0;
    for (int k = 0; k < count; ++k) {
        const Ext x = first + (static_cast<Ext>(k) + 0.5L) * step;
        const Ext scaled = x * scale;
        if (!IsFinite(scaled) || Abs(scaled) >= kMaxDigitsValue) return {};
        texts.push_back(DecimalText(NearestInteger(scaled), decimals));
        double value;
        try {
            value = Store(ParseReal(texts.back()));
        } catch (...) {
            return {};
        }
        if (k > 0 && (step > 0 ? value <= previous : value >= previous)) return {};
        previous = value;
    }
    return texts;
}

}  // namespace

TPixelGrid MakePixelGrid(Ext centerRe, Ext centerIm, Ext width, int columns, int rows)
{
    if (columns < 1 || rows < 1 || columns > MaxGridSide || rows > MaxGridSide) {
        throw std::invalid_argument("the picture needs 1 to 16384 columns and rows");
    }
    if (!(width > 0) || !IsFinite(width) || !IsFinite(centerRe) || !IsFinite(centerIm)) {
        throw std::invalid_argument("the view needs a finite centre and a positive, finite width");
    }
    const Ext pixel = width / columns;
    const Ext left = centerRe - width / 2;
    const Ext top = centerIm + pixel * rows / 2;
    if (!(pixel >= kTinyPixel) || pixel > kHugePixel || !IsFinite(left) || !IsFinite(top)) {
        throw std::invalid_argument("the view lies beyond the range of numbers");
    }
    // Rounded to 10^-d with 10^-d <= pixel, neighbours stay apart; one place
    // less may already do, and the values' own rounding may need one more.
    const int fine = static_cast<int>(std::ceil(-std::log10(static_cast<double>(pixel))));
    for (int decimals = fine - 1; decimals <= fine + 2; ++decimals) {
        TPixelGrid grid;
        grid.Columns = AxisTexts(left, pixel, columns, decimals);
        if (grid.Columns.empty()) continue;
        grid.Rows = AxisTexts(top, -pixel, rows, decimals);
        if (grid.Rows.empty()) continue;
        return grid;
    }
    throw std::invalid_argument("the view is too small for its place: neighbouring pixels would get the same number");
}

}  // namespace orbitula
