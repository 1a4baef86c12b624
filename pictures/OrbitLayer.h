// pictures/OrbitLayer.h: the dots of the orbit z0, z1, ... over a panel,
// written straight into an image (a million members stay within a few tens
// of milliseconds), and which member a pixel shows. Members are small dots
// that fade with their age, the newest few large, so a few hundred of them
// still show their order.
#pragma once

#include <cstdint>
#include <vector>

#include <QImage>

#include "view/PlaneView.h"
#include "workbench/Workbench.h"

namespace orbitula {

class TOrbitLayer {
public:
    /// Dot radius in pixels around the member's own pixel, for the newest
    /// members and for the others; a dark rim of one more pixel keeps a dot
    /// visible on any colour.
    static constexpr int DotRadius = 3;
    static constexpr int SmallDotRadius = 1;
    /// How many of the latest members get the large dots.
    static constexpr std::size_t Newest = 5;
    /// The opacity of the oldest member's dot; later ones grow to full.
    static constexpr double OldestOpacity = 0.3;

    /// Draws the first `count` members inside the view (all: count beyond
    /// their number), later members over earlier ones, coloured by their
    /// number among all members.
    void Draw(const TPoints& members, const TPlaneView& view, std::size_t count = SIZE_MAX);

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
    std::size_t m_count = 0;               // members drawn
};

}  // namespace orbitula
