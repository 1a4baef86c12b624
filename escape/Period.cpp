#include "escape/Period.h"

#include <algorithm>
#include <atomic>
#include <memory>

#include "complex/Agreement.h"
#include "escape/Orbit.h"
#include "escape/StripRenderer.h"

namespace orbitula {

namespace {

constexpr int kMask = TPeriodIteration::kRing - 1;
static_assert((TPeriodIteration::kRing & kMask) == 0, "the ring is indexed by masking");
static_assert(TPeriodIteration::kRing >= static_cast<int>(kApproachHistory), "the ring holds an approach's history");

TPoint PointOf(const TComplex& z) { return {z.Re, z.Im}; }

constexpr unsigned kCancelPoll = 4096;  // rounds between two looks at the flag

}  // namespace

// Brent's check alone (it finds the smallest period at the first match), and
// the latest members: member n at Ring[n & kMask].
struct TPeriodIteration::TPeriodWatch {
    TComplex Saved{};
    int SavedAt = 0;
    long long NextSave = 1;
    int CycleLength = 0;  // of the repeat that settled the outcome; 0: none
    TComplex Ring[kRing];

    TPoint Member(long long n) const { return PointOf(Ring[n & kMask]); }

    void Begin(const TOrbit& orbit)
    {
        Saved = orbit.Z;
        SavedAt = 0;
        NextSave = 1;
        CycleLength = 0;
        Ring[0] = orbit.Z;
    }

    ORBITULA_ALWAYS_INLINE bool After(const TOrbit& orbit, TOutcome& outcome)
    {
        const int n = orbit.N;
        Ring[n & kMask] = orbit.Z;
        if (SameBits(orbit.Z, Saved) && SettledByRepeat(orbit, SavedAt, outcome)) [[unlikely]] {
            CycleLength = n - SavedAt;
            return true;
        }
        if (n == NextSave) {
            Saved = orbit.Z;
            SavedAt = n;
            NextSave *= 2;
        }
        return false;
    }

    // The exact cycle of `length` members that ends before member `next`.
    int CyclePeriod(long long next, long long length) const
    {
        if (length >= kRing) {
            // Longer than the ring keeps: its members' approach, or the cycle itself.
            const std::size_t p = ApproachedPeriodOfTail(kRing, [&](std::size_t i) { return Member(next - kRing + 1 + static_cast<long long>(i)); });
            return p ? static_cast<int>(p) : static_cast<int>(length);
        }
        const long long from = next - length;
        return static_cast<int>(ApproachedPeriodOfCycle(static_cast<std::size_t>(length), [&](std::size_t i) {
            return Member(from + static_cast<long long>(i));
        }));
    }

    // After nmax steps without a repeat Brent's check saw: a repeat within the
    // ring, else the approach of the last members.
    int Classify(long long last) const
    {
        const long long kept = std::min<long long>(last + 1, kRing);
        for (long long length = 1; length < kept; ++length) {
            if (SameBits(Ring[last & kMask], Ring[(last - length) & kMask])) return CyclePeriod(last, length);
        }
        return static_cast<int>(ApproachedPeriodOfTail(static_cast<std::size_t>(kept), [&](std::size_t i) {
            return Member(last - kept + 1 + static_cast<long long>(i));
        }));
    }

    int PeriodOf(const TOrbit& orbit, TOutcome outcome, int nmax) const
    {
        if (!outcome.IsInside()) return 0;
        return CycleLength > 0 ? CyclePeriod(orbit.N, CycleLength) : Classify(nmax);
    }
};

TPeriodIteration::TPeriodIteration(const TPictureRequest& request)
    : m_iteration(std::make_shared<const TEscapeIteration>(request))
{
}

TPeriodIteration::TPeriodIteration(std::shared_ptr<const TEscapeIteration> iteration)
    : m_iteration(std::move(iteration))
{
}

TPeriodOutcome TPeriodIteration::PixelPeriod(int column, int row) const
{
    TPeriodOutcome out;
    RowPeriods(row, column, 1, &out);
    return out;
}

void TPeriodIteration::RowPeriods(int row, int column, int count, TPeriodOutcome* out,
                                  const std::atomic<bool>* cancel) const
{
    // The rings are a few kilobytes: on the heap, not the worker's stack.
    auto watches = std::make_unique<TPeriodWatch[]>(2);
    const int nmax = m_iteration->Nmax();
    RunOrbitPairs(
        m_iteration->Formula(), nmax, count, watches.get(),
        [&](int k, TOrbit& orbit, TOutcome& outcome) { return m_iteration->BeginPixel(column + k, row, orbit, outcome); },
        [&](int k, const TOrbit& orbit, const TPeriodWatch& watch, TOutcome outcome) {
            out[k] = TPeriodOutcome{outcome, watch.PeriodOf(orbit, outcome, nmax)};
        },
        cancel, kCancelPoll);
}

TPeriodPicture RenderPeriods(const TPictureRequest& request, int threads)
{
    const TPeriodIteration iteration(request);
    TPeriodPicture picture;
    picture.Columns = iteration.Columns();
    picture.Rows = iteration.Rows();
    picture.Nmax = iteration.Nmax();
    picture.Pixels.resize(static_cast<std::size_t>(picture.Columns) * static_cast<std::size_t>(picture.Rows));
    RenderStrip(iteration, TStrip{0, picture.Rows, 0, picture.Columns}, threads, picture.Pixels.data());
    return picture;
}

}  // namespace orbitula
