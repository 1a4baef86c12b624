/*
 * Splits a strip into pieces of at most 128 pixels of one row, which the calling thread and its
 * helpers claim in order from one atomic counter. Each piece calls the iteration's row function,
 * writing at the piece's offset into the strip's row-major output. Both RenderStrip overloads
 * share this scheduling.
 */
#include "escape/StripRenderer.h"

#include <algorithm>
#include <system_error>
#include <thread>
#include <vector>

#include "escape/Period.h"

namespace orbitula {

namespace {

// Pieces of at most 128 pixels of a row, so that even a strip of one row
// keeps every thread busy, taken in order from a shared counter.
// piece(row, first column, count, offset into the strip's pixels).
template <class Piece>
bool RunPieces(const TStrip& strip, int threads, const std::atomic<bool>* cancel, const Piece& piece)
{
    constexpr int kPiece = 128;
    const int columns = strip.Columns();
    // Rounded up: 300 columns give 3 pieces per row, and the last has 300 - 256 = 44 pixels.
    const int piecesPerRow = (columns + kPiece - 1) / kPiece;
    const long pieces = static_cast<long>(piecesPerRow) * strip.Rows();
    // An empty strip, or one with reversed bounds, writes nothing and reports success.
    if (pieces <= 0) return true;
    std::atomic<long> next{0};
    auto work = [&] {
        // Each fetch-and-increment hands a piece to exactly one thread.
        for (long p = next++; p < pieces; p = next++) {
            if (cancel && cancel->load(std::memory_order_relaxed)) return;
            const int row = static_cast<int>(p / piecesPerRow);
            const int first = static_cast<int>(p % piecesPerRow) * kPiece;
            const int count = std::min(kPiece, columns - first);
            // The offset uses the strip's width, not the grid's, because the output holds only the
            // strip.
            const std::size_t at = static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) +
                                   static_cast<std::size_t>(first);
            piece(strip.RowBegin + row, strip.ColumnBegin + first, count, at);
        }
    };
    if (threads < 1) threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // No more threads than pieces, so none starts without work.
    threads = static_cast<int>(std::min<long>(threads, pieces));
    std::vector<std::thread> helpers;
    for (int t = 1; t < threads; ++t) {
        try {
            helpers.emplace_back(work);
        } catch (const std::system_error&) {
            break;  // fewer threads, same outcomes
        }
    }
    // The caller works too, so the strip completes even if no helper thread could start.
    work();
    for (auto& h : helpers) h.join();
    // A flag set after the last piece still reports cancellation.
    return !(cancel && cancel->load());
}

}  // namespace

bool RenderStrip(const TEscapeIteration& iteration, const TStrip& strip, int threads, TOutcome* outcomes,
                 double* lastModuli, const std::atomic<bool>* cancel)
{
    return RunPieces(strip, threads, cancel, [&](int row, int column, int count, std::size_t at) {
        iteration.RowOutcomes(row, column, count, outcomes + at, cancel, lastModuli ? lastModuli + at : nullptr);
    });
}

bool RenderStrip(const TPeriodIteration& iteration, const TStrip& strip, int threads, TPeriodOutcome* out,
                 const std::atomic<bool>* cancel)
{
    return RunPieces(strip, threads, cancel, [&](int row, int column, int count, std::size_t at) {
        iteration.RowPeriods(row, column, count, out + at, cancel);
    });
}

}  // namespace orbitula
