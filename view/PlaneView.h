// view/PlaneView.h: which part of a plane a panel shows, and the mapping
// between its pixels and complex numbers.
//
// The view is a centre and the size of one (square) pixel, both in extended
// precision, so a deep zoom still maps far-away orbit members without losing
// the digits that tell neighbouring pixels apart. Pixel column k covers x in
// [k, k+1); its centre is the point whose text a click writes.
#pragma once

#include <optional>

#include "complex/Modulus.h"
#include "escape/PixelGrid.h"
#include "runtime/Arith.h"

namespace orbitula {

class TPlaneView {
public:
    /// The overview: the rectangle [left, right] x [bottom, top] fitted into
    /// the panel with square pixels, centred.
    static TPlaneView Overview(Ext left, Ext right, Ext bottom, Ext top, int columns, int rows);

    TPlaneView() = default;
    TPlaneView(TPoint centre, Ext pixel, int columns, int rows);

    TPoint Centre() const { return m_centre; }
    Ext Pixel() const { return m_pixel; }
    int Columns() const { return m_columns; }
    int Rows() const { return m_rows; }
    Ext Left() const { return m_centre.Re - m_pixel * m_columns / 2; }
    Ext Top() const { return m_centre.Im + m_pixel * m_rows / 2; }

    /// Panel coordinates (x to the right, y down, in pixels) of a point; no
    /// overflow for any finite point, but far-away points give far-away
    /// coordinates: clip in the plane first (Contains, ClipSegment).
    Ext X(Ext re) const { return (re - Left()) / m_pixel; }
    Ext Y(Ext im) const { return (Top() - im) / m_pixel; }
    TPoint At(double x, double y) const;

    /// Whether the point lies within the panel widened by `margin` pixels.
    bool Contains(TPoint p, double margin = 0) const;

    /// Cuts the segment a-b to the panel widened by `margin` pixels (in the
    /// plane, before any mapping). False when nothing of it is inside.
    bool ClipSegment(TPoint& a, TPoint& b, double margin) const;

    /// The same view for another panel size, centre and pixel kept.
    TPlaneView Resized(int columns, int rows) const { return TPlaneView(m_centre, m_pixel, columns, rows); }
    /// Moved so that the content follows the mouse by (dx, dy) pixels.
    TPlaneView Panned(double dx, double dy) const;
    /// Zoomed by `factor` (> 1 enlarges) about the panel point (x, y), which keeps its number.
    TPlaneView Zoomed(double factor, double x, double y) const;

    /// The texts of the pixels; throws std::invalid_argument where the view
    /// cannot be written with distinct texts (too deep, too far out).
    TPixelGrid Grid() const;

    bool operator==(const TPlaneView&) const = default;

private:
    TPoint m_centre;
    Ext m_pixel = 1;
    int m_columns = 1;
    int m_rows = 1;
};

}  // namespace orbitula
