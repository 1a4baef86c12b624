// pictures/ExportTimeLeft.h: how long an export still takes. Its rows differ
// much in cost (a pixel inside the set takes up to nmax steps, one far
// outside a few), so a count of rows done misleads: the middle of a picture
// would push the time left up again mid-run. The rows are weighted by a
// profile timed on a small sample of the same views, and the estimate is
// smoothed and given only once enough is done to judge.
#pragma once

#include <atomic>
#include <optional>
#include <vector>

#include "escape/EscapeTime.h"
#include "view/PlaneView.h"

namespace orbitula {

/// A plane of the export: its request and its view at the export's size.
struct TCostSample {
    TPictureRequest Request;
    TPlaneView View;
};

/// The cost of the picture's rows in equal bands from the top, timed on a
/// sample of at most `side` x `side` pixels of each plane's view (the
/// requests' grids are replaced). Empty when the sample would not be much
/// smaller than the picture, or when cancelled.
std::vector<double> SampleRowCosts(const std::vector<TCostSample>& planes, const std::atomic<bool>& cancel,
                                   int side = 96);

class TExportTimeLeft {
public:
    /// costs: as SampleRowCosts gives them (empty: every row costs the same).
    TExportTimeLeft(std::vector<double> costs, int rows);

    /// The share of the work done with this many rows, 0 to 1.
    double Done(int rowsDone) const;
    /// Seconds left after `elapsed` seconds with this many rows done, smoothed
    /// over the calls; none while too little is done to judge.
    std::optional<double> Left(int rowsDone, double elapsed);

    /// Judged from this share of the work and this many seconds on.
    static constexpr double FirstShare = 0.05;
    static constexpr double FirstSeconds = 1.5;

private:
    std::vector<double> m_cumulative;  // cost of the bands before band i, the whole last
    int m_rows;
    std::optional<double> m_left;
    double m_at = 0;  // the elapsed time of m_left
};

}  // namespace orbitula
