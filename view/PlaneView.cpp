/*
 * Implements the panel view as a centre and a square pixel size in extended precision; Left and
 * Top follow from them, and every other method works from those two corners. At maps panel
 * coordinates to plane points. Contains and ClipSegment test and cut in plane numbers against the
 * panel widened by a margin. Overview, Panned and Zoomed each build a new view and leave this one
 * unchanged.
 */
#include "view/PlaneView.h"

#include <algorithm>
#include <cmath>

namespace orbitula {

TPlaneView TPlaneView::Overview(Ext left, Ext right, Ext bottom, Ext top, int columns, int rows)
{
    // Counts below 1 become 1, so the divisions below never divide by zero.
    columns = std::max(1, columns);
    rows = std::max(1, rows);
    // The larger of the two sizes lets the whole rectangle fit, and the other axis gets slack:
    // [-2;2]x[-2;2] on 100x50 gives 0.04 and 0.08, so the pixel is 0.08 and the panel spans [-4;4]
    // across.
    const Ext pixel = std::max((right - left) / columns, (top - bottom) / rows);
    return TPlaneView({(left + right) / 2, (bottom + top) / 2}, pixel, columns, rows);
}

TPlaneView::TPlaneView(TPoint centre, Ext pixel, int columns, int rows)
    : m_centre(centre), m_pixel(pixel), m_columns(std::max(1, columns)), m_rows(std::max(1, rows))
{
}

TPoint TPlaneView::At(double x, double y) const
{
    return {Left() + static_cast<Ext>(x) * m_pixel, Top() - static_cast<Ext>(y) * m_pixel};
}

bool TPlaneView::Contains(TPoint p, double margin) const
{
    const Ext m = static_cast<Ext>(margin) * m_pixel;
    const Ext left = Left() - m;
    const Ext top = Top() + m;
    const Ext right = Left() + m_pixel * m_columns + m;
    const Ext bottom = Top() - m_pixel * m_rows - m;
    return p.Re >= left && p.Re <= right && p.Im >= bottom && p.Im <= top;
}

bool TPlaneView::ClipSegment(TPoint& a, TPoint& b, double margin) const
{
    // Liang-Barsky, in the plane's own numbers.
    const Ext m = static_cast<Ext>(margin) * m_pixel;
    const Ext left = Left() - m;
    const Ext right = Left() + m_pixel * m_columns + m;
    const Ext top = Top() + m;
    const Ext bottom = Top() - m_pixel * m_rows - m;
    const Ext dx = b.Re - a.Re;
    const Ext dy = b.Im - a.Im;
    // An infinite or NaN difference leaves no usable direction, so the segment counts as outside.
    if (!IsFinite(dx) || !IsFinite(dy)) return false;
    Ext t0 = 0;
    Ext t1 = 1;
    const Ext p[4] = {-dx, dx, -dy, dy};
    const Ext q[4] = {a.Re - left, right - a.Re, a.Im - bottom, top - a.Im};
    for (int i = 0; i < 4; ++i) {
        // The segment runs parallel to this side: wholly outside it when q is negative, otherwise
        // this side cuts nothing.
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const Ext r = q[i] / p[i];
        if (!IsFinite(r)) return false;
        // A negative p enters through this side and can only raise the entry parameter, a positive
        // one leaves and lowers the exit; crossing means no part is inside.
        if (p[i] < 0) t0 = std::max(t0, r);
        else t1 = std::min(t1, r);
        if (t0 > t1) return false;
    }
    // Both ends are taken from the unchanged a before either is written back.
    const TPoint start{a.Re + t0 * dx, a.Im + t0 * dy};
    const TPoint end{a.Re + t1 * dx, a.Im + t1 * dy};
    a = start;
    b = end;
    return true;
}

TPlaneView TPlaneView::Panned(double dx, double dy) const
{
    // The centre moves against the mouse so the content follows it, and Im grows upwards while
    // panel y grows downwards.
    return TPlaneView({m_centre.Re - static_cast<Ext>(dx) * m_pixel, m_centre.Im + static_cast<Ext>(dy) * m_pixel},
                      m_pixel, m_columns, m_rows);
}

TPlaneView TPlaneView::Zoomed(double factor, double x, double y) const
{
    const TPoint fixed = At(x, y);
    const Ext pixel = m_pixel / static_cast<Ext>(factor);
    // The fixed point keeps its panel position (x, y) under the new pixel size.
    const Ext left = fixed.Re - static_cast<Ext>(x) * pixel;
    const Ext top = fixed.Im + static_cast<Ext>(y) * pixel;
    // Factor 2 at (0, 0): the top-left corner stays, the pixel halves, and the centre moves a
    // quarter of the old width towards that corner.
    return TPlaneView({left + pixel * m_columns / 2, top - pixel * m_rows / 2}, pixel, m_columns, m_rows);
}

TPixelGrid TPlaneView::Grid() const
{
    return MakePixelGrid(m_centre.Re, m_centre.Im, m_pixel * m_columns, m_columns, m_rows);
}

}  // namespace orbitula
