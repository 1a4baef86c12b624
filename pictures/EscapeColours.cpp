#include "pictures/EscapeColours.h"

#include <QColor>

#include "escape/Palettes.h"

namespace orbitula {

QRgb OutcomeColour(TOutcome outcome, TColouring colouring)
{
    TColourScheme scheme;
    scheme.Palette = colouring == TColouring::BlackWhite ? TPalette::BlackWhite : TPalette::Classic;
    // Neither palette reads nmax or the modulus.
    return 0xFF000000 | OutcomeRgb(scheme, outcome, 0, 1);
}

QRgb MemberColour(std::size_t n, std::size_t count)
{
    const double t = count > 1 ? static_cast<double>(n) / static_cast<double>(count - 1) : 1.0;
    return QColor::fromHsvF(static_cast<float>((1.0 - t) / 3.0), 0.9f, 1.0f).rgb();
}

}  // namespace orbitula
