#include "pictures/ExportTimeLeft.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <stdexcept>

namespace orbitula {

std::vector<double> SampleRowCosts(const std::vector<TCostSample>& planes, const std::atomic<bool>& cancel, int side)
{
    if (planes.empty()) return {};
    const int columns = planes.front().View.Columns();
    const int rows = planes.front().View.Rows();
    // Square pixels, as many as fit `side` both ways.
    const double scale = std::max(static_cast<double>(columns), static_cast<double>(rows)) / side;
    const int sampleColumns = std::clamp(static_cast<int>(std::lround(columns / scale)), 1, side);
    const int sampleRows = std::clamp(static_cast<int>(std::lround(rows / scale)), 1, side);
    // A sample near the picture's own size would cost what it saves.
    if (16LL * sampleColumns * sampleRows > static_cast<long long>(columns) * rows) return {};

    std::vector<double> costs(static_cast<std::size_t>(sampleRows), 0.0);
    std::vector<TOutcome> outcomes(static_cast<std::size_t>(sampleColumns));
    for (const TCostSample& plane : planes) {
        TPictureRequest request = plane.Request;
        std::unique_ptr<TEscapeIteration> iteration;
        try {
            const Ext pixel = plane.View.Pixel() * plane.View.Columns() / sampleColumns;
            request.Grid = TPlaneView(plane.View.Centre(), pixel, sampleColumns, sampleRows).Grid();
            iteration = std::make_unique<TEscapeIteration>(request);
        } catch (const std::exception&) {
            return {};
        }
        for (int row = 0; row < sampleRows; ++row) {
            const auto began = std::chrono::steady_clock::now();
            iteration->RowOutcomes(row, 0, sampleColumns, outcomes.data(), &cancel);
            if (cancel.load()) return {};
            costs[static_cast<std::size_t>(row)] +=
                std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        }
    }
    return costs;
}

TExportTimeLeft::TExportTimeLeft(std::vector<double> costs, int rows) : m_rows(std::max(1, rows))
{
    if (costs.empty()) costs.assign(1, 1.0);
    // Colouring and writing a row cost about what the quickest escapes do,
    // and the sample times neither: each band carries the cheapest one's time
    // besides its own.
    const double cheapest = std::max(1e-12, *std::min_element(costs.begin(), costs.end()));
    m_cumulative.assign(1, 0.0);
    for (const double c : costs) m_cumulative.push_back(m_cumulative.back() + c + cheapest);
}

double TExportTimeLeft::Done(int rowsDone) const
{
    const std::size_t bands = m_cumulative.size() - 1;
    const double at = static_cast<double>(std::clamp(rowsDone, 0, m_rows)) * static_cast<double>(bands) / m_rows;
    const std::size_t band = std::min(bands - 1, static_cast<std::size_t>(at));
    const double within = at - static_cast<double>(band);
    const double cost = m_cumulative[band] + within * (m_cumulative[band + 1] - m_cumulative[band]);
    return std::clamp(cost / m_cumulative.back(), 0.0, 1.0);
}

std::optional<double> TExportTimeLeft::Left(int rowsDone, double elapsed)
{
    const double done = Done(rowsDone);
    if (done < FirstShare || elapsed < FirstSeconds) return std::nullopt;
    const double raw = elapsed * (1 - done) / done;
    if (!m_left) {
        m_left = raw;
    } else {
        // What the last estimate says now, drawn a part of the way towards the new one.
        const double counted = std::max(0.0, *m_left - (elapsed - m_at));
        m_left = counted + 0.25 * (raw - counted);
        // A moment's stall (another program on the cores) would show as a
        // small rise, read as going backwards: only a clear misjudgement may raise it.
        if (*m_left > counted && raw < 1.3 * counted + 3) m_left = counted;
    }
    m_at = elapsed;
    return m_left;
}

}  // namespace orbitula
