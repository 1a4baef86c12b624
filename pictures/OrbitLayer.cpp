#include "pictures/OrbitLayer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "pictures/EscapeColours.h"

namespace orbitula {

namespace {
constexpr QRgb kRim = 0xFF1A1A1A;
constexpr int kRim1 = TOrbitLayer::DotRadius + 1;
constexpr std::size_t kShades = 256;  // member colours, from the first to the latest
constexpr std::size_t kFades = 64;    // opacities, from the oldest to the newest

// Premultiplied, as the layer's pixels are.
QRgb Faded(QRgb colour, double opacity)
{
    const auto scale = [opacity](int channel) { return static_cast<int>(std::lround(channel * opacity)); };
    return qRgba(scale(qRed(colour)), scale(qGreen(colour)), scale(qBlue(colour)), scale(qAlpha(colour)));
}

int RadiusOf(std::size_t n, std::size_t count)
{
    return count - n <= TOrbitLayer::Newest ? TOrbitLayer::DotRadius : TOrbitLayer::SmallDotRadius;
}

void FillSquare(QImage& image, int cx, int cy, int radius, QRgb colour)
{
    const int x0 = std::max(0, cx - radius);
    const int x1 = std::min(image.width() - 1, cx + radius);
    const int y0 = std::max(0, cy - radius);
    const int y1 = std::min(image.height() - 1, cy + radius);
    for (int y = y0; y <= y1; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = x0; x <= x1; ++x) line[x] = colour;
    }
}
}  // namespace

bool TOrbitLayer::PixelOf(const TPoint& member, const TPlaneView& view, int& x, int& y)
{
    // Tested in the plane first: a member far away never reaches a pixel
    // coordinate, however large it is.
    if (!view.Contains({member.Re, member.Im})) return false;
    x = std::min(view.Columns() - 1, static_cast<int>(std::floor(view.X(member.Re))));
    y = std::min(view.Rows() - 1, static_cast<int>(std::floor(view.Y(member.Im))));
    x = std::max(0, x);
    y = std::max(0, y);
    return true;
}

void TOrbitLayer::Draw(const TPoints& members, const TPlaneView& view, std::size_t shown)
{
    const int columns = view.Columns();
    const int rows = view.Rows();
    if (m_image.width() != columns || m_image.height() != rows) {
        m_image = QImage(columns, rows, QImage::Format_ARGB32_Premultiplied);
    }
    m_image.fill(Qt::transparent);
    m_latest.assign(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows), -1);
    const std::size_t all = std::min<std::size_t>(members.size(), INT32_MAX);
    const std::size_t count = std::min(all, shown);
    m_count = count;
    m_pixelOf.resize(count);

    // First pass: the pixel of every member, and the latest member of every
    // pixel. Tested in the plane first, so a member far away never becomes a
    // pixel coordinate. Plain doubles where they resolve a pixel by far (every
    // view but the deepest), else the extended numbers of the view itself.
    const Ext left = view.Left();
    const Ext top = view.Top();
    const Ext pixel = view.Pixel();
    const Ext right = left + pixel * columns;
    const Ext bottom = top - pixel * rows;
    const Ext scale = std::max({std::fabs(left), std::fabs(right), std::fabs(top), std::fabs(bottom), Ext(1)});
    if (pixel > 1e-9L * scale) {
        const double l = static_cast<double>(left);
        const double t = static_cast<double>(top);
        const double r = static_cast<double>(right);
        const double b = static_cast<double>(bottom);
        const double perPixel = static_cast<double>(1 / pixel);
        for (std::size_t n = 0; n < count; ++n) {
            // Beyond the double range a member becomes infinite here, which lies outside too.
            const double re = static_cast<double>(members[n].Re);
            const double im = static_cast<double>(members[n].Im);
            if (!(re >= l && re <= r && im >= b && im <= t)) {
                m_pixelOf[n] = -1;
                continue;
            }
            const int x = std::min(static_cast<int>((re - l) * perPixel), columns - 1);
            const int y = std::min(static_cast<int>((t - im) * perPixel), rows - 1);
            m_pixelOf[n] = y * columns + x;
        }
    } else {
        for (std::size_t n = 0; n < count; ++n) {
            const TPoint& m = members[n];
            if (!(m.Re >= left && m.Re <= right && m.Im >= bottom && m.Im <= top)) {
                m_pixelOf[n] = -1;
                continue;
            }
            const int x = std::clamp(static_cast<int>((m.Re - left) / pixel), 0, columns - 1);
            const int y = std::clamp(static_cast<int>((top - m.Im) / pixel), 0, rows - 1);
            m_pixelOf[n] = y * columns + x;
        }
    }
    for (std::size_t n = 0; n < count; ++n) {
        if (m_pixelOf[n] >= 0) m_latest[static_cast<std::size_t>(m_pixelOf[n])] = static_cast<std::int32_t>(n);
    }

    // Second pass, in the members' order: only the latest member of a pixel
    // can show at its centre, so each pixel's dot is drawn once, later over
    // earlier. The colour tells a member's place among all members, the
    // opacity its age among those drawn.
    std::array<QRgb, kShades> shades{};
    for (std::size_t k = 0; k < kShades; ++k) shades[k] = MemberColour(k, kShades);
    std::array<QRgb, kFades> rims{};
    std::array<double, kFades> opacities{};
    for (std::size_t k = 0; k < kFades; ++k) {
        opacities[k] = OldestOpacity + (1 - OldestOpacity) * static_cast<double>(k) / (kFades - 1);
        rims[k] = Faded(kRim, opacities[k]);
    }
    const double toShade = all > 1 ? static_cast<double>(kShades - 1) / static_cast<double>(all - 1) : 0;
    const double toFade = count > 1 ? static_cast<double>(kFades - 1) / static_cast<double>(count - 1) : 0;
    for (std::size_t n = 0; n < count; ++n) {
        const std::int32_t i = m_pixelOf[n];
        if (i < 0 || m_latest[static_cast<std::size_t>(i)] != static_cast<std::int32_t>(n)) continue;
        const int x = i % columns;
        const int y = i / columns;
        const auto shade = all > 1 ? static_cast<std::size_t>(std::lround(static_cast<double>(n) * toShade)) : kShades - 1;
        const int radius = RadiusOf(n, count);
        if (radius == DotRadius) {
            FillSquare(m_image, x, y, radius + 1, kRim);
            FillSquare(m_image, x, y, radius, shades[shade]);
            continue;
        }
        const auto fade = count > 1 ? static_cast<std::size_t>(std::lround(static_cast<double>(n) * toFade)) : kFades - 1;
        FillSquare(m_image, x, y, radius + 1, rims[fade]);
        FillSquare(m_image, x, y, radius, Faded(shades[shade], opacities[fade]));
    }
}

std::int64_t TOrbitLayer::MemberAt(int x, int y) const
{
    const int columns = m_image.width();
    const int rows = m_image.height();
    std::int64_t top = -1;
    for (int dy = -kRim1; dy <= kRim1; ++dy) {
        for (int dx = -kRim1; dx <= kRim1; ++dx) {
            const int px = x + dx;
            const int py = y + dy;
            if (px < 0 || py < 0 || px >= columns || py >= rows) continue;
            const std::int32_t n =
                m_latest[static_cast<std::size_t>(py) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(px)];
            if (n <= top) continue;
            // A small dot is hit only where it is drawn.
            const int reach = RadiusOf(static_cast<std::size_t>(n), m_count) + 1;
            if (std::abs(dx) <= reach && std::abs(dy) <= reach) top = n;
        }
    }
    return top;
}

}  // namespace orbitula
