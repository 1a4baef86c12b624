// session/PictureState.h: the picture window's part of a session: whether it
// is open, how it colours, and which part of each plane it shows.
#pragma once

#include <string>

#include "complex/Modulus.h"

namespace orbitula {

struct TPlaneState {
    /// The panel's overview, whatever its size; the rest then does not count.
    bool Overview = true;
    TPoint Center;
    /// The span of the real axis.
    Ext Width = 4;
    /// The exact size of a pixel when the panel is Columns wide; 0: not known
    /// (a file written by hand), then Width / columns.
    Ext Pixel = 0;
    int Columns = 0;
    bool operator==(const TPlaneState&) const = default;
};

/// The palettes the window offers, by the names the files use.
inline constexpr const char* PictureSessionPalettes[] = {"classic", "safe", "grey"};

struct TPictureState {
    bool Open = false;
    int Nmax = 1000;
    bool BlackWhite = false;
    std::string Palette = "classic";
    bool Legend = false;
    bool Periods = false;   // inside points by their period (excludes black/white)
    bool Smooth = false;    // the steps' colours without steps
    bool Sequence = false;  // the "Folge" view shown
    /// The window's inner size; 0: not known.
    int WindowWidth = 0;
    int WindowHeight = 0;
    TPlaneState Z;
    TPlaneState C;
    bool operator==(const TPictureState&) const = default;
};

/// Largest nmax the window takes.
inline constexpr int PictureMaxNmax = 1000000;

}  // namespace orbitula
