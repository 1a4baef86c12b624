// escape/Period.h: the period of the cycle a point's sequence approaches,
// alongside its escape step, in one pass.
//
// The iteration is the escape engine's own (escape/Orbit.h) with another
// watcher of repeats, so the outcome is TEscapeIteration's for every point. An
// inside point then gets its period by the lists' rules (complex/Agreement.h):
// with an exact repeat of the read-back members the approached period of that
// cycle, else the approach of the last members up to nmax, else none.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "escape/EscapeTime.h"

namespace orbitula {

struct TPeriodOutcome {
    TOutcome Outcome;
    /// The approached period of an inside point; 0 where escaped, failed or
    /// not classified by nmax.
    int Period = 0;
};

class TPeriodIteration {
public:
    /// The request's errors as TEscapeIteration raises them.
    explicit TPeriodIteration(const TPictureRequest& request);
    /// Periods beside an engine made already: the formula is not compiled twice.
    explicit TPeriodIteration(std::shared_ptr<const TEscapeIteration> iteration);

    int Columns() const { return m_iteration->Columns(); }
    int Rows() const { return m_iteration->Rows(); }
    int Nmax() const { return m_iteration->Nmax(); }

    TPeriodOutcome PixelPeriod(int column, int row) const;
    /// `count` pixels of a row from `column` on, into out[0 .. count), as
    /// PixelPeriod gives them. A set `cancel` ends it within a few thousand
    /// steps, the pixels left undefined.
    void RowPeriods(int row, int column, int count, TPeriodOutcome* out,
                    const std::atomic<bool>* cancel = nullptr) const;

    /// Members kept for the classification: the approach's history, and any
    /// exact cycle up to one less than this.
    static constexpr int kRing = 256;

private:
    struct TPeriodWatch;
    std::shared_ptr<const TEscapeIteration> m_iteration;
};

/// Every pixel's outcome and period, row by row from the top.
struct TPeriodPicture {
    int Columns = 0;
    int Rows = 0;
    int Nmax = 0;
    std::vector<TPeriodOutcome> Pixels;
    const TPeriodOutcome& At(int column, int row) const
    {
        return Pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(Columns) +
                      static_cast<std::size_t>(column)];
    }
};

/// The whole picture on `threads` threads (< 1: one per core).
TPeriodPicture RenderPeriods(const TPictureRequest& request, int threads = 0);

}  // namespace orbitula
