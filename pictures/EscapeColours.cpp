/*
 * Turns escape outcomes into opaque RGB colours by filling a TColourScheme from the colouring mode
 * and the palette, then passing it to OutcomeRgb or PixelRgb; the top byte is always set to full
 * alpha. A separate hue ramp colours an orbit's members by their position.
 */
#include "pictures/EscapeColours.h"

#include <QColor>

namespace orbitula {

QRgb OutcomeColour(TOutcome outcome, TColouring colouring)
{
    // Neither of these palettes reads nmax.
    return OutcomeColour(outcome, colouring, TPalette::Classic, 1);
}

QRgb OutcomeColour(TOutcome outcome, TColouring colouring, TPalette palette, int nmax, bool smooth,
                   double lastModulus)
{
    TColourScheme scheme;
    // Here the period colouring is drawn in the Grey palette. PixelColour instead keeps the chosen
    // palette and sets the Periods flag, because it has a period to colour by.
    scheme.Palette = colouring == TColouring::BlackWhite ? TPalette::BlackWhite
                     : colouring == TColouring::Periods  ? TPalette::Grey
                                                         : palette;
    scheme.Smooth = smooth;
    return 0xFF000000 | OutcomeRgb(scheme, outcome, lastModulus, nmax);
}

QRgb PixelColour(TOutcome outcome, int period, TColouring colouring, TPalette palette, int nmax, bool smooth,
                 double lastModulus)
{
    TColourScheme scheme;
    scheme.Palette = colouring == TColouring::BlackWhite ? TPalette::BlackWhite : palette;
    scheme.Smooth = smooth;
    scheme.Periods = colouring == TColouring::Periods;
    return 0xFF000000 | PixelRgb(scheme, outcome, period, lastModulus, nmax);
}

QRgb MemberColour(std::size_t n, std::size_t count)
{
    // t runs from 0 for the first member to 1 for the latest, and the hue is (1 - t) / 3. For
    // example, n = 2 of 5 gives t = 0.5 and hue 1/6, which is yellow. A count of 0 or 1 gives t =
    // 1, which is red.
    const double t = count > 1 ? static_cast<double>(n) / static_cast<double>(count - 1) : 1.0;
    return QColor::fromHsvF(static_cast<float>((1.0 - t) / 3.0), 0.9f, 1.0f).rgb();
}

}  // namespace orbitula
