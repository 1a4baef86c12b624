// pictures/LabelPlaces.h: places for the labels beside the arrows at a
// panel's border, so that no label covers another.
#pragma once

#include <optional>
#include <vector>

#include <QPointF>
#include <QRectF>
#include <QSizeF>

namespace orbitula {

class TLabelPlaces {
public:
    /// Within area: the free place for a label of this size (its top left)
    /// nearest to wanted, there or stacked above or below the labels placed
    /// before, at most two and a half lines away; none where no such place is
    /// free. The place found is taken.
    std::optional<QPointF> Take(QPointF wanted, QSizeF size, const QRectF& area);

private:
    std::vector<QRectF> m_taken;
};

}  // namespace orbitula
