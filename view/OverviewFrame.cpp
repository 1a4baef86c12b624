#include "view/OverviewFrame.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "view/PlaneView.h"

namespace orbitula {

namespace {

constexpr int kSide = 97;        // pixels of the coarse look, a side
constexpr int kNmax = 24;        // enough to tell the body of a set from the plane around it
constexpr Ext kReach = 4;        // the coarse look covers [-4; 4] x [-4; 4]
constexpr Ext kMargin = 0.12L;   // of the found width and height, on every side
constexpr Ext kFits = 0.6L;      // of the classic frame's width and height that a set fills to keep it

bool Holds(const TOverviewRect& outer, const TOverviewRect& inner)
{
    return outer.Left <= inner.Left && outer.Right >= inner.Right && outer.Bottom <= inner.Bottom
           && outer.Top >= inner.Top;
}

}  // namespace

TOverviewRect CPlaneOverview(const std::u16string& formula, const std::u16string& startRe,
                             const std::u16string& startIm)
{
    TPictureRequest request;
    request.Formula = formula;
    request.Plane = TPlane::C;
    request.StartRe = startRe;
    request.StartIm = startIm;
    request.Nmax = kNmax;
    const TPlaneView look = TPlaneView::Overview(-kReach, kReach, -kReach, kReach, kSide, kSide);
    std::vector<TOutcome> row(kSide);
    int left = kSide;
    int right = -1;
    int top = kSide;
    int bottom = -1;
    try {
        request.Grid = look.Grid();
        const TEscapeIteration iteration(request);
        for (int y = 0; y < kSide; ++y) {
            iteration.RowOutcomes(y, 0, kSide, row.data());
            for (int x = 0; x < kSide; ++x) {
                if (!row[static_cast<std::size_t>(x)].IsInside()) continue;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    } catch (const std::exception&) {
        return ClassicOverviewC;  // no number (yet): the picture says why
    }
    if (right < 0) return ClassicOverviewC;
    // A whole coarse pixel more on each side: a set's thin parts fall between the samples.
    const Ext pixel = look.Pixel();
    const TOverviewRect core{look.Left() + pixel * (left - 1), look.Left() + pixel * (right + 2),
                             look.Top() - pixel * (bottom + 2), look.Top() - pixel * (top - 1)};
    const Ext width = core.Right - core.Left;
    const Ext height = core.Top - core.Bottom;
    // The classic frame stays for the sets it already fits well (z^2+c above all).
    const TOverviewRect& classic = ClassicOverviewC;
    if (Holds(classic, core) && width >= kFits * (classic.Right - classic.Left)
        && height >= kFits * (classic.Top - classic.Bottom)) {
        return classic;
    }
    return {core.Left - kMargin * width, core.Right + kMargin * width, core.Bottom - kMargin * height,
            core.Top + kMargin * height};
}

}  // namespace orbitula
