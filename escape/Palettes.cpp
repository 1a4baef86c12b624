/*
 * Turns a pixel's outcome into a 0xRRGGBB colour. PixelRgb picks a period colour for inside points
 * when asked, else hands on to OutcomeRgb, which settles inside and failed pixels itself and
 * passes an escape step, smoothed or not, to EscapeRgb. EscapeRgb looks the step up in the classic
 * table, built once on first use, or places it on a ramp by its logarithmic share of nmax.
 */
#include "escape/Palettes.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace orbitula {

namespace {

struct TStop {
    double At;
    int R, G, B;
};

std::uint32_t Rgb(int r, int g, int b)
{
    // Red lands in bits 16 to 23, green in 8 to 15 and blue in 0 to 7, with no masking: Rgb(1, 2,
    // 3) is 0x010203.
    return static_cast<std::uint32_t>(r) << 16 | static_cast<std::uint32_t>(g) << 8 | static_cast<std::uint32_t>(b);
}

// Linear in each channel between the stops; t within [stops.front().At, stops.back().At].
template <std::size_t N>
std::uint32_t Ramp(const TStop (&stops)[N], double t)
{
    std::size_t s = 0;
    while (s + 2 < N && stops[s + 1].At < t) ++s;
    const TStop& a = stops[s];
    const TStop& b = stops[s + 1];
    const double f = (t - a.At) / (b.At - a.At);
    // The casts truncate toward zero, so a channel reaches the far stop's value only at f = 1.
    return Rgb(static_cast<int>(a.R + f * (b.R - a.R)), static_cast<int>(a.G + f * (b.G - a.G)),
               static_cast<int>(a.B + f * (b.B - a.B)));
}

std::array<std::uint32_t, 256> MakeClassicTable()
{
    constexpr TStop stops[] = {{0.0, 0, 7, 100},   {0.16, 32, 107, 203}, {0.42, 237, 255, 255},
                               {0.64, 255, 170, 0}, {0.86, 120, 2, 0},   {1.0, 0, 7, 100}};
    std::array<std::uint32_t, 256> table{};
    // i / 256.0 runs from 0 to 255/256 and never reaches 1.0, so the last stop, which repeats the
    // first, closes the cycle without a duplicate entry.
    for (int i = 0; i < 256; ++i) table[static_cast<std::size_t>(i)] = Ramp(stops, i / 256.0);
    return table;
}

// Blue to yellow through grey, lightness rising all the way: no red-green
// contrast carries information, so the common deficiencies see the same order.
constexpr TStop kSafeStops[] = {
    {0.0, 0, 34, 78}, {0.25, 65, 77, 107}, {0.5, 124, 123, 120}, {0.75, 188, 175, 111}, {1.0, 254, 232, 56}};

// ln(v) / ln(nmax) within [0, 1]: the many quick escapes get most of the range.
double LogShare(double v, int nmax)
{
    // This also keeps log away from v <= 0 and from dividing by ln 1 = 0.
    if (v <= 1 || nmax <= 1) return 0;
    return std::min(1.0, std::log(v) / std::log(static_cast<double>(nmax)));
}

}  // namespace

std::string_view PaletteName(TPalette palette)
{
    switch (palette) {
    case TPalette::Classic: return "classic";
    case TPalette::Safe: return "safe";
    case TPalette::Grey: return "grey";
    case TPalette::BlackWhite: return "bw";
    }
    return "classic";
}

std::optional<TPalette> PaletteNamed(std::string_view name)
{
    for (TPalette p : AllPalettes) {
        if (PaletteName(p) == name) return p;
    }
    return std::nullopt;
}

double SmoothStep(int step, double lastModulus)
{
    // Below m = 4 the fraction would pass 1, and above 16 it would fall below 0, hence the clamp.
    // With m = 3 it is about 0.34.
    if (!(lastModulus > 2) || std::isinf(lastModulus)) return step;
    const double fraction = 1 - std::log2(std::log2(lastModulus));
    return step + std::clamp(fraction, 0.0, 1.0);
}

std::uint32_t EscapeRgb(TPalette palette, double v, int nmax)
{
    switch (palette) {
    case TPalette::Classic: {
        static const std::array<std::uint32_t, 256> table = MakeClassicTable();
        // With v = 100 the entry is 240; with v = 121 it is 264 mod 256 = 8.
        const long index = std::lround(24.0 * std::sqrt(std::max(v, 0.0))) % 256;
        return table[static_cast<std::size_t>(index)];
    }
    case TPalette::Safe: return Ramp(kSafeStops, LogShare(v, nmax));
    case TPalette::Grey: {
        const int g = static_cast<int>(255 - std::lround(175 * LogShare(v, nmax)));
        return Rgb(g, g, g);
    }
    case TPalette::BlackWhite: return 0xFFFFFF;
    }
    return 0xFFFFFF;
}

std::uint32_t PeriodRgb(int period)
{
    static constexpr std::uint32_t kColours[DistinctPeriodColours] = {
        0xE69F00, 0x56B4E9, 0x009E73, 0xF0E442, 0x0072B2, 0xD55E00, 0xCC79A7, 0x999933, 0x88CCEE, 0x882255,
    };
    return kColours[static_cast<unsigned>(period - 1) % DistinctPeriodColours];
}

std::uint32_t OutcomeRgb(const TColourScheme& scheme, TOutcome outcome, double lastModulus, int nmax)
{
    if (outcome.IsInside()) return scheme.Inside;
    if (outcome.IsFailed()) return scheme.Palette == TPalette::Grey ? 0x282828 : 0x9A9A9A;
    const double v = scheme.Smooth ? SmoothStep(outcome.Step(), lastModulus) : outcome.Step();
    return EscapeRgb(scheme.Palette, v, nmax);
}

std::uint32_t PixelRgb(const TColourScheme& scheme, TOutcome outcome, int period, double lastModulus, int nmax)
{
    if (!scheme.Periods) return OutcomeRgb(scheme, outcome, lastModulus, nmax);
    if (outcome.IsInside() && period > 0) return PeriodRgb(period);
    // The copy keeps the Smooth and Inside choices and changes only the palette.
    TColourScheme grey = scheme;
    grey.Palette = TPalette::Grey;
    return OutcomeRgb(grey, outcome, lastModulus, nmax);
}

}  // namespace orbitula
