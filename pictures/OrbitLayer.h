// pictures/OrbitLayer.h: the dots of the orbit z0, z1, ... over a panel,
// written straight into an image (a million members stay within a few tens
// of milliseconds), and which member a pixel shows.
#pragma once

#include <cstdint>
#include <vector>

#include <QImage>

#include "pictures/PlaneView.h"
#include "workbench/Workbench.h"

namespace orbitula {

class TOrbitLayer {
public:
    /// Dot radius in pixels around the member's own pixel; a dark rim of one
    /// more pixel keeps it visible on any colour.
    static constexpr int DotRadius = 2;

    /// Draws every member inside the view, later members over earlier ones,
    /// coloured by their number.
    void Draw(const TPoints& members, const TPlaneView& view);

    /// Transparent where no dot is.
    const QImage& Image() const { return m_image; }
    /// The member whose dot lies on top at the pixel (x, y), or -1.
    std::int64_t MemberAt(int x, int y) const;
    /// The pixel a member's centre falls in; false when it lies outside the view.
    static bool PixelOf(const TPoint& member, const TPlaneView& view, int& x, int& y);

private:
    QImage m_image;
    std::vector<std::int32_t> m_latest;   // per pixel: the latest member whose centre lies there
    std::vector<std::int32_t> m_pixelOf;  // per member: its pixel, or -1 outside the view
};

}  // namespace orbitula
