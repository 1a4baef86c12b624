// pictures/WindowPlacement.h: where a window opens beside another, as a
// function of rectangles alone (all in screen coordinates, outer frames).
#pragma once

#include <QRect>
#include <QSize>

namespace orbitula {

struct TPlacementRequest {
    QRect Screen;  // the screen's available area
    QRect Owner;   // the window to stand beside
    QRect Keep;    // what must stay visible; may reach beyond Owner, where the owner will grow
    QSize Wanted;  // the size the window would like
    QSize Least;   // the smallest it can be
};

/// Beside the owner (and Keep) where the screen has room for at least the
/// least size; else over the owner, but clear of Keep; in either case in the
/// place that holds the largest window, up to the wanted size, next to the
/// owner. Where nothing holds the least size: the least size (or the screen,
/// where that is smaller) in the screen's top left corner.
QRect PlaceBeside(const TPlacementRequest& request);

/// A window of exactly the wanted size (or the screen, where that is
/// smaller): beside the owner or clear of Keep where it fits so, else where
/// PlaceBeside puts the least size, moved as far as needed to lie on the screen.
QRect PlaceAtSize(const TPlacementRequest& request);

}  // namespace orbitula
