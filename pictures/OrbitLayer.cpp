#include "pictures/OrbitLayer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "pictures/EscapeColours.h"

namespace orbitula {

namespace {
constexpr QRgb kRim = 0xFF1A1A1A;
constexpr int kRim1 = TOrbitLayer::DotRadius + 1;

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

bool TOrbitLayer::PixelOf(const TOrbitMember& member, const TPlaneView& view, int& x, int& y)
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

void TOrbitLayer::Draw(const std::vector<TOrbitMember>& members, const TPlaneView& view)
{
    const int columns = view.Columns();
    const int rows = view.Rows();
    if (m_image.width() != columns || m_image.height() != rows) {
        m_image = QImage(columns, rows, QImage::Format_ARGB32_Premultiplied);
    }
    m_image.fill(Qt::transparent);
    m_latest.assign(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows), -1);

    // Only the latest member of each pixel can show at its centre; the rest
    // are covered, so each pixel is drawn once, in the members' order.
    const Ext left = view.Left();
    const Ext top = view.Top();
    const Ext pixel = view.Pixel();
    const Ext right = left + pixel * columns;
    const Ext bottom = top - pixel * rows;
    const std::size_t count = std::min<std::size_t>(members.size(), INT32_MAX);
    for (std::size_t n = 0; n < count; ++n) {
        const TOrbitMember& m = members[n];
        if (!(m.Re >= left && m.Re <= right && m.Im >= bottom && m.Im <= top)) continue;
        const int x = std::clamp(static_cast<int>((m.Re - left) / pixel), 0, columns - 1);
        const int y = std::clamp(static_cast<int>((top - m.Im) / pixel), 0, rows - 1);
        m_latest[static_cast<std::size_t>(y) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(x)] =
            static_cast<std::int32_t>(n);
    }
    std::vector<std::pair<std::int32_t, std::int32_t>> shown;  // member, pixel
    for (std::size_t i = 0; i < m_latest.size(); ++i) {
        if (m_latest[i] >= 0) shown.emplace_back(m_latest[i], static_cast<std::int32_t>(i));
    }
    std::sort(shown.begin(), shown.end());
    for (const auto& [n, i] : shown) {
        const int x = i % columns;
        const int y = i / columns;
        FillSquare(m_image, x, y, kRim1, kRim);
        FillSquare(m_image, x, y, DotRadius, MemberColour(static_cast<std::size_t>(n), count));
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
            top = std::max<std::int64_t>(
                top, m_latest[static_cast<std::size_t>(py) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(px)]);
        }
    }
    return top;
}

}  // namespace orbitula
