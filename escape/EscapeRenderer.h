// escape/EscapeRenderer.h: a whole picture on every core, in tiles, delivered
// as they are done and cancellable at once.
//
// Thread contract. Start, Cancel, Wait and the destructor belong to one
// thread (the host's). The tile and done callbacks run on worker threads, one
// call at a time, never at once; they must not call back into the renderer
// (that would wait for itself). Once Cancel, Start or the destructor has
// returned, no callback of the earlier job runs any more. A host with its own
// event loop copies the tile in the callback and posts it to its thread,
// tagged with the job number, and drops what belongs to an older job.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "escape/EscapeTime.h"

namespace orbitula {

/// A rectangle of finished pixels.
struct TTile {
    int Column = 0;
    int Row = 0;
    int Columns = 0;
    int Rows = 0;
    /// Rows x Columns outcomes, row by row; valid during the callback only.
    const TOutcome* Outcomes = nullptr;
    /// A coarse first look: blocks of pixels share the outcome of their top
    /// left pixel. The exact tile for the same place follows later.
    bool Preview = false;
};

/// Every pixel's outcome, row by row from the top.
struct TPicture {
    int Columns = 0;
    int Rows = 0;
    int Nmax = 0;
    std::vector<TOutcome> Outcomes;
    const TOutcome& At(int column, int row) const
    {
        return Outcomes[static_cast<std::size_t>(row) * static_cast<std::size_t>(Columns) +
                        static_cast<std::size_t>(column)];
    }
};

class TEscapeRenderer {
public:
    using TileSink = std::function<void(std::uint64_t job, const TTile& tile)>;
    using DoneSink = std::function<void(std::uint64_t job)>;

    /// threads < 1: one per core.
    explicit TEscapeRenderer(int threads = 0);
    ~TEscapeRenderer();  // cancels
    TEscapeRenderer(const TEscapeRenderer&) = delete;
    TEscapeRenderer& operator=(const TEscapeRenderer&) = delete;

    /// Cancels the running job, then starts this one and returns its number
    /// (1, 2, ...). The request is read here, on the calling thread, and its
    /// errors pass as TEscapeIteration's constructor raises them; the old job
    /// is then cancelled all the same. onTile gets each tile once it is done
    /// (a coarse preview of the whole picture first); onDone follows the last
    /// tile of a job that ran to its end. Either may be empty; without onTile
    /// no previews are computed.
    std::uint64_t Start(const TPictureRequest& request, TileSink onTile = {}, DoneSink onDone = {});

    /// Stops the running job within milliseconds and returns when its workers
    /// have stopped. Does nothing when none runs.
    void Cancel();

    /// Blocks until the running job is done; true when it ran to its end.
    bool Wait();

    /// The picture of the last job, to be read only after Wait or Cancel (the
    /// workers write it): complete when Wait returned true; pixels a cancelled
    /// job did not reach are Inside.
    const TPicture& Picture() const { return m_picture; }
    /// Moves the picture out, after Wait.
    TPicture TakePicture() { return std::move(m_picture); }

private:
    void Work(std::uint64_t job);
    void ComputeTile(std::size_t task, std::vector<TOutcome>& buffer, TTile& tile);

    int m_threads;
    std::uint64_t m_job = 0;
    std::unique_ptr<TEscapeIteration> m_iteration;
    TPicture m_picture;
    TileSink m_onTile;
    DoneSink m_onDone;
    std::atomic<bool> m_cancel{false};
    std::atomic<std::size_t> m_nextTile{0};
    std::atomic<std::size_t> m_tilesDone{0};
    std::size_t m_tileCount = 0;
    std::size_t m_previewCount = 0;  // m_tileCount with a tile sink, else 0
    std::mutex m_sinkMutex;
    std::vector<std::thread> m_workers;
};

/// One picture on `threads` threads (< 1: one per core), waiting for the end.
TPicture RenderPicture(const TPictureRequest& request, int threads = 0);

}  // namespace orbitula
