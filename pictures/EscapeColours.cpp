#include "pictures/EscapeColours.h"

#include <array>
#include <cmath>

#include <QColor>

namespace orbitula {

namespace {

// A cyclic palette (deep blue, cyan, white, orange, dark red, back to blue),
// so that neighbouring steps stay apart however large nmax is.
std::array<QRgb, 256> MakeStepPalette()
{
    struct TStop {
        double At;
        int R, G, B;
    };
    constexpr TStop stops[] = {{0.0, 0, 7, 100},   {0.16, 32, 107, 203}, {0.42, 237, 255, 255},
                               {0.64, 255, 170, 0}, {0.86, 120, 2, 0},   {1.0, 0, 7, 100}};
    std::array<QRgb, 256> palette{};
    for (int i = 0; i < 256; ++i) {
        const double t = i / 256.0;
        int s = 0;
        while (stops[s + 1].At < t) ++s;
        const TStop& a = stops[s];
        const TStop& b = stops[s + 1];
        const double f = (t - a.At) / (b.At - a.At);
        palette[static_cast<std::size_t>(i)] =
            qRgb(static_cast<int>(a.R + f * (b.R - a.R)), static_cast<int>(a.G + f * (b.G - a.G)),
                 static_cast<int>(a.B + f * (b.B - a.B)));
    }
    return palette;
}

}  // namespace

QRgb OutcomeColour(TOutcome outcome, TColouring colouring)
{
    if (outcome.IsInside()) return 0xFF000000;
    if (outcome.IsFailed()) return FailedColour;
    if (colouring == TColouring::BlackWhite) return 0xFFFFFFFF;
    static const std::array<QRgb, 256> palette = MakeStepPalette();
    // The square root spreads the many small steps and still cycles for large ones.
    const int index = static_cast<int>(std::lround(24.0 * std::sqrt(static_cast<double>(outcome.Step())))) % 256;
    return palette[static_cast<std::size_t>(index)];
}

QRgb MemberColour(std::size_t n, std::size_t count)
{
    const double t = count > 1 ? static_cast<double>(n) / static_cast<double>(count - 1) : 1.0;
    return QColor::fromHsvF(static_cast<float>((1.0 - t) / 3.0), 0.9f, 1.0f).rgb();
}

}  // namespace orbitula
