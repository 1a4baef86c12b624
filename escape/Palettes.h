// escape/Palettes.h: the colours of escape steps, one implementation for the
// picture window and orbitula-cli.
//
// Each palette maps a pixel's outcome (and, for the smooth colouring, the
// modulus of its last member) to 0xRRGGBB:
//   classic  the picture window's cyclic ramp (deep blue, cyan, white, orange,
//            dark red, back), entry lround(24 sqrt(v)) mod 256 of 256, so that
//            neighbouring steps stay apart however large nmax is;
//   safe     a ramp from dark blue over grey to yellow whose lightness rises
//            steadily and whose hues all colour-vision deficiencies tell
//            apart, at ln(v) / ln(nmax) (step 1 and below at the blue end);
//   grey     white (step 1 and below) to grey 80 (nmax) on the same
//            logarithmic scale: fine on paper, also the PGM's scale;
//   bw       the banner's two colours: every escaping pixel white.
// v is the escape step, or with the smooth colouring the step plus a fraction
// (SmoothStep). Inside is black unless chosen otherwise; a failing step is
// mid grey (dark grey 40 in the grey palette).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "escape/EscapeTime.h"

namespace orbitula {

enum class TPalette { Classic, Safe, Grey, BlackWhite };

inline constexpr TPalette AllPalettes[] = {TPalette::Classic, TPalette::Safe, TPalette::Grey,
                                           TPalette::BlackWhite};

/// The name on the command line and in the view text: classic, safe, grey, bw.
std::string_view PaletteName(TPalette palette);
std::optional<TPalette> PaletteNamed(std::string_view name);

struct TColourScheme {
    TPalette Palette = TPalette::Classic;
    bool Smooth = false;
    std::uint32_t Inside = 0x000000;
    bool Periods = false;  // inside points by the period they approach (PixelRgb)
};

/// The escape step with a fraction from the last member's modulus m (> 2):
/// step + 1 - log2(log2 m), kept within [step, step + 1]. For z^2+c it runs
/// on without a jump where the step changes; an infinite m gives the step.
double SmoothStep(int step, double lastModulus);

/// The colour of an escaping pixel at v (a step, or a smooth step).
std::uint32_t EscapeRgb(TPalette palette, double v, int nmax);

/// The colour of an inside point that approaches a cycle of this period
/// (>= 1): ten colours that colour-vision deficiencies tell apart, then
/// again from the first.
std::uint32_t PeriodRgb(int period);
inline constexpr int DistinctPeriodColours = 10;

/// The colour of a pixel; lastModulus is read only with the smooth colouring.
std::uint32_t OutcomeRgb(const TColourScheme& scheme, TOutcome outcome, double lastModulus, int nmax);

/// The same with the period an inside point approaches (0: none known). With
/// scheme.Periods such a point takes its period's colour, and every other
/// point the grey palette's, so that the periods stand out; else OutcomeRgb.
std::uint32_t PixelRgb(const TColourScheme& scheme, TOutcome outcome, int period, double lastModulus, int nmax);

}  // namespace orbitula
