/*
 * Computes where a second window opens relative to an owner window, from rectangles alone.
 * BestAround cuts the screen into the strips right of, left of, below and above a rectangle to
 * avoid, kGap pixels clear of it, fits the window into each with Fit and keeps the largest result.
 * PlaceBeside tries to avoid the owner together with Keep, then Keep alone, and finally falls back
 * to the screen's top left corner; PlaceAtSize makes the same two attempts demanding the full
 * wanted size.
 */
#include "pictures/WindowPlacement.h"

#include <algorithm>
#include <array>

namespace orbitula {

namespace {

constexpr int kGap = 8;

enum class TSide { Right, Left, Below, Above };

// The window in `region` on `side` of what it avoids, up to the wanted size,
// as close to the owner as the region allows; empty when the least size does not fit.
QRect Fit(const QRect& region, TSide side, const TPlacementRequest& r)
{
    // An empty rectangle is invalid, so BestAround skips a strip too small for the least size.
    if (region.width() < r.Least.width() || region.height() < r.Least.height()) return {};
    const int width = std::min(r.Wanted.width(), region.width());
    const int height = std::min(r.Wanted.height(), region.height());
    // Along the strip the window starts at the owner's left or top, pushed back inside the region;
    // across the strip the side switch below places it against the avoided rectangle. On the Right
    // side, x becomes avoid.right() + 1 + 8.
    int x = std::clamp(r.Owner.left(), region.left(), region.right() + 1 - width);
    int y = std::clamp(r.Owner.top(), region.top(), region.bottom() + 1 - height);
    if (side == TSide::Right) x = region.left();
    if (side == TSide::Left) x = region.right() + 1 - width;
    if (side == TSide::Below) y = region.top();
    if (side == TSide::Above) y = region.bottom() + 1 - height;
    return {x, y, width, height};
}

// The best window on the four sides of `avoid`.
QRect BestAround(const QRect& avoid, const TPlacementRequest& r)
{
    const QRect& s = r.Screen;
    const std::array<std::pair<TSide, QRect>, 4> regions = {{
        {TSide::Right, QRect(QPoint(avoid.right() + 1 + kGap, s.top()), s.bottomRight())},
        {TSide::Left, QRect(s.topLeft(), QPoint(avoid.left() - 1 - kGap, s.bottom()))},
        {TSide::Below, QRect(QPoint(s.left(), avoid.bottom() + 1 + kGap), s.bottomRight())},
        {TSide::Above, QRect(s.topLeft(), QPoint(s.right(), avoid.top() - 1 - kGap))},
    }};
    QRect best;
    for (const auto& [side, region] : regions) {
        const QRect fit = Fit(region, side, r);
        // The strict > keeps the earlier side on equal areas, in the order Right, Left, Below,
        // Above.
        if (fit.isValid() && (!best.isValid() || fit.width() * fit.height() > best.width() * best.height())) best = fit;
    }
    return best;
}

}  // namespace

QRect PlaceBeside(const TPlacementRequest& request)
{
    const QRect keep = request.Keep.isValid() ? request.Keep : request.Owner;
    if (const QRect beside = BestAround(request.Owner.united(keep), request); beside.isValid()) return beside;
    if (const QRect over = BestAround(keep, request); over.isValid()) return over;
    return {request.Screen.topLeft(), request.Least.boundedTo(request.Screen.size())};
}

QRect PlaceAtSize(const TPlacementRequest& request)
{
    TPlacementRequest whole = request;
    whole.Wanted = whole.Least = request.Wanted.boundedTo(request.Screen.size());
    const QRect keep = request.Keep.isValid() ? request.Keep : request.Owner;
    if (const QRect beside = BestAround(request.Owner.united(keep), whole); beside.isValid()) return beside;
    if (const QRect over = BestAround(keep, whole); over.isValid()) return over;
    // Uses the corner PlaceBeside finds for the least size but the full size, then clamps the
    // window back onto the screen.
    QRect at(PlaceBeside(request).topLeft(), whole.Wanted);
    const QRect& s = request.Screen;
    at.moveTopLeft({std::clamp(at.left(), s.left(), s.right() + 1 - at.width()),
                    std::clamp(at.top(), s.top(), s.bottom() + 1 - at.height())});
    return at;
}

}  // namespace orbitula
