// escape/StripRenderer.h: a block of a picture's rows on several threads,
// for pictures too large to hold whole: the caller renders and writes strip
// after strip, and any strip of the grid has exactly the outcomes the whole
// picture gives it.
#pragma once

#include <atomic>

#include "escape/EscapeTime.h"

namespace orbitula {

class TPeriodIteration;
struct TPeriodOutcome;

struct TStrip {
    int RowBegin = 0;  // rows RowBegin .. RowEnd-1 of the grid
    int RowEnd = 0;
    int ColumnBegin = 0;  // columns ColumnBegin .. ColumnEnd-1
    int ColumnEnd = 0;
    int Columns() const { return ColumnEnd - ColumnBegin; }
    int Rows() const { return RowEnd - RowBegin; }
};

/// The strip's outcomes row by row into outcomes[0 .. Rows x Columns), and
/// with lastModuli the escaping pixels' last moduli (see RowOutcomes), on
/// `threads` threads (< 1: one per core). False when the cancel flag ended it
/// (the outcomes are then unspecified).
bool RenderStrip(const TEscapeIteration& iteration, const TStrip& strip, int threads, TOutcome* outcomes,
                 double* lastModuli = nullptr, const std::atomic<bool>* cancel = nullptr);

/// The same with each pixel's period (Period.h), into out[0 .. Rows x Columns).
bool RenderStrip(const TPeriodIteration& iteration, const TStrip& strip, int threads, TPeriodOutcome* out,
                 const std::atomic<bool>* cancel = nullptr);

}  // namespace orbitula
