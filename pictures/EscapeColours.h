// pictures/EscapeColours.h: the colours of the pictures: escape steps, the
// orbit's members by their number, and the two-colour mode of the banner.
#pragma once

#include <QRgb>

#include "escape/EscapeTime.h"
#include "escape/Palettes.h"

namespace orbitula {

enum class TColouring {
    Steps,       // inside black, escaping points coloured by their escape step
    BlackWhite,  // the banner's two colours: inside black, escaping white
    Periods,     // inside by the period it approaches (black: none found), escaping in light greys
};

/// Where every step fails: a calm grey in both colourings.
inline constexpr QRgb FailedColour = 0xFF9A9A9A;

QRgb OutcomeColour(TOutcome outcome, TColouring colouring);
/// The steps colouring in another palette (Palettes.h); nmax scales the
/// logarithmic ones. Smooth: by the step plus the fraction lastModulus gives.
QRgb OutcomeColour(TOutcome outcome, TColouring colouring, TPalette palette, int nmax, bool smooth = false,
                   double lastModulus = 0);
/// Any colouring; `period` (0: none) is read only by the period colouring.
QRgb PixelColour(TOutcome outcome, int period, TColouring colouring, TPalette palette, int nmax, bool smooth = false,
                 double lastModulus = 0);

/// Member n of `count`: from green (the start) over yellow to red (the latest).
QRgb MemberColour(std::size_t n, std::size_t count);

}  // namespace orbitula
