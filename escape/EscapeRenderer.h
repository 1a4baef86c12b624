// escape/EscapeRenderer.h: a whole picture on every core, in tiles, delivered
// as they are done and cancellable at once.
//
// The workers live as long as the renderer and take one job after the other:
// a new job does not wait for the old one's tiles, it only tells the old one
// to stop, and the workers turn to the new job as soon as the pixel at hand
// notices (a few milliseconds at most).
//
// Thread contract. Start, Abandon, Cancel, Wait and the destructor belong to
// one thread (the host's). The tile and done callbacks run on worker threads,
// one call at a time, never at once; they must not call back into the
// renderer (that would wait for itself). Once Cancel, Wait or the destructor
// has returned, no callback runs any more. Start and Abandon do not wait:
// a callback of the earlier job already under way when they were called may
// still finish after they returned. A host with its own event loop copies the
// tile in the callback and posts it to its thread, tagged with the job number,
// and drops what belongs to an older job.
#pragma once

#include <condition_variable>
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
    /// With TPictureRequest::Periods, each pixel's approached period (0: none
    /// or not classified), else null; valid during the callback only.
    const std::int32_t* Periods = nullptr;
    /// For an exact tile without periods, the same places' last moduli as RowOutcomes gives
    /// them (for the smooth colouring; read only where a pixel escaped);
    /// null for a preview. Valid during the callback only.
    const double* LastModuli = nullptr;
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
    /// Each pixel's approached period when the request asked for it, else empty.
    std::vector<std::int32_t> Periods;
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

    /// threads < 1: one per core. The workers start with the first job.
    explicit TEscapeRenderer(int threads = 0);
    ~TEscapeRenderer();  // cancels and ends the workers
    TEscapeRenderer(const TEscapeRenderer&) = delete;
    TEscapeRenderer& operator=(const TEscapeRenderer&) = delete;

    /// Abandons the running job, then starts this one and returns its number
    /// (1, 2, ...). The request is read here, on the calling thread, and its
    /// errors pass as TEscapeIteration's constructor raises them; the old job
    /// is then abandoned all the same. onTile gets each tile once it is done
    /// (a coarse preview of the whole picture first); onDone follows the last
    /// tile of a job that ran to its end. Either may be empty; without onTile
    /// no previews are computed.
    std::uint64_t Start(const TPictureRequest& request, TileSink onTile = {}, DoneSink onDone = {});

    /// Tells the running job to stop and returns at once; its workers are free
    /// for the next job within milliseconds. Does nothing when none runs.
    void Abandon();

    /// Stops the running job within milliseconds and returns when every
    /// worker has left it (and every earlier job). Does nothing when none runs.
    void Cancel();

    /// Blocks until the running job is done and the workers are idle; true
    /// when it ran to its end.
    bool Wait();

    /// The picture of the last job, to be read only after Wait or Cancel (the
    /// workers write it): complete when Wait returned true; pixels a cancelled
    /// job did not reach are Inside.
    const TPicture& Picture() const;
    /// Moves the picture out, after Wait.
    TPicture TakePicture();

private:
    struct TJob;

    void StartWorkers();
    void Work();
    void RunJob(TJob& job);
    bool Idle() const;  // under m_mutex

    int m_threads;
    std::uint64_t m_job = 0;
    std::shared_ptr<TJob> m_current;  // written by the host under m_mutex
    std::mutex m_mutex;
    std::condition_variable m_wake;  // workers: a new job, or the end
    std::condition_variable m_idle;  // the host: a worker left its job
    int m_busy = 0;                  // workers inside some job
    bool m_quit = false;
    std::mutex m_sinkMutex;  // one callback at a time, across jobs
    std::vector<std::thread> m_workers;
};

/// One picture on `threads` threads (< 1: one per core), waiting for the end.
TPicture RenderPicture(const TPictureRequest& request, int threads = 0);

}  // namespace orbitula
