/*
 * Places label boxes one at a time so that none overlaps a box placed earlier. The boxes taken so
 * far stay in the object across calls, so the order of the Take calls decides which label gets its
 * wanted place.
 */
#include "pictures/LabelPlaces.h"

#include <algorithm>
#include <cmath>

namespace orbitula {

std::optional<QPointF> TLabelPlaces::Take(QPointF wanted, QSizeF size, const QRectF& area)
{
    const auto clamped = [&](double x, double y) {
        // The upper bound is never below the lower one, which std::clamp requires: a label wider
        // or taller than the area is pushed to the area's left or top edge.
        return QPointF(std::clamp(x, area.left(), std::max(area.left(), area.right() - size.width())),
                       std::clamp(y, area.top(), std::max(area.top(), area.bottom() - size.height())));
    };
    const QPointF first = clamped(wanted.x(), wanted.y());
    // Where it would cover others: just above or below one of them, stacked
    // near the arrow, the nearest free place first.
    std::vector<double> rows{first.y()};
    for (const QRectF& other : m_taken) {
        rows.push_back(other.bottom() + 1);
        rows.push_back(other.top() - size.height() - 1);
    }
    // The search reach is two and a half label heights, each with its 1-pixel gap; for example, a
    // height of 12 gives 32.5 pixels.
    const double reach = 2.5 * (size.height() + 1);
    std::stable_sort(rows.begin(), rows.end(),
                     [&](double a, double b) { return std::fabs(a - first.y()) < std::fabs(b - first.y()); });
    for (const double y : rows) {
        if (std::fabs(y - first.y()) > reach) break;
        const QPointF at = clamped(first.x(), y);
        const QRectF box(at, size);
        if (std::any_of(m_taken.begin(), m_taken.end(), [&](const QRectF& other) { return other.intersects(box); })) {
            continue;
        }
        m_taken.push_back(box);
        return at;
    }
    return std::nullopt;
}

}  // namespace orbitula
