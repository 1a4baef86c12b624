#include "escape/Period.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <system_error>
#include <thread>

#include "complex/Agreement.h"
#include "complex/Modulus.h"
#include "escape/FlatFormula.h"
#include "escape/TextRoundTrip.h"
#include "parser/CQParser.h"
#include "runtime/NumText.h"

namespace orbitula {

namespace {

constexpr int kMask = TPeriodIteration::kRing - 1;
static_assert((TPeriodIteration::kRing & kMask) == 0, "the ring is indexed by masking");
static_assert(TPeriodIteration::kRing >= static_cast<int>(kApproachHistory), "the ring holds an approach's history");

bool SameBits(const TComplex& a, const TComplex& b)
{
    return std::bit_cast<std::uint64_t>(a.Re) == std::bit_cast<std::uint64_t>(b.Re) &&
           std::bit_cast<std::uint64_t>(a.Im) == std::bit_cast<std::uint64_t>(b.Im);
}

TPoint PointOf(const TComplex& z) { return {z.Re, z.Im}; }

std::vector<Ext> ParseAll(const std::vector<std::u16string>& texts)
{
    std::vector<Ext> values;
    values.reserve(texts.size());
    for (const auto& text : texts) values.push_back(ParseReal(text));
    return values;
}

}  // namespace

// One orbit in progress, with its latest members: member n at Ring[n & kMask].
struct TPeriodIteration::TTrace {
    TComplex Z{};
    TComplex C{};
    TComplex Saved{};
    long long SavedAt = 0;
    long long NextSave = 1;
    int N = 0;
    int AboveSince = -1;  // as the engine's orbit keeps them
    int LastAbove = -1;
    double EscapeBound = INFINITY;
    TComplex* Places = nullptr;
    TComplex Ring[kRing];

    TPoint Member(long long n) const { return PointOf(Ring[n & kMask]); }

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
};

TPeriodIteration::TPeriodIteration(const TPictureRequest& request) : m_plane(request.Plane), m_nmax(request.Nmax)
{
    // The engine checks the request, so both raise the same errors.
    const TEscapeIteration check(request);
    m_columns = ParseAll(request.Grid.Columns);
    m_rows = ParseAll(request.Grid.Rows);
    if (m_plane == TPlane::C) {
        m_startRe = ParseReal(request.StartRe);
        m_startIm = ParseReal(request.StartIm);
    } else {
        m_c.Re = Store(ParseReal(request.CRe));
        m_c.Im = Store(ParseReal(request.CIm));
    }
    TCQParser parser;
    parser.Compile(request.Formula);
    m_formula = std::make_unique<TFlatFormula>(parser);
}

TPeriodIteration::~TPeriodIteration() = default;

bool TPeriodIteration::Begin(TTrace& trace, Ext z0Re, Ext z0Im, TComplex c, TPeriodOutcome& out) const
{
    out.Period = 0;
    trace.AboveSince = trace.LastAbove = -1;
    trace.C = c;
    trace.EscapeBound = m_formula->GrowthBound(c);
    Ext modulus;
    try {
        modulus = Modulus(z0Re, z0Im);
        Store(z0Re);
        Store(z0Im);
    } catch (const ArithmeticError&) {
        out.Outcome = TOutcome::Escaped(0);
        return false;
    }
    if (modulus > 2) {
        trace.AboveSince = trace.LastAbove = 0;
        const double m = static_cast<double>(modulus);
        if (m * m > trace.EscapeBound) {
            out.Outcome = TOutcome::Escaped(0);
            return false;
        }
    }
    if (!m_formula->CanEvaluate()) {
        out.Outcome = trace.AboveSince >= 0 ? TOutcome::Escaped(0) : TOutcome::Failed(1);
        return false;
    }
    trace.Z = TComplex{Store(z0Re), Store(z0Im)};
    trace.Saved = trace.Z;
    trace.SavedAt = 0;
    trace.NextSave = 1;
    trace.N = 0;
    trace.Ring[0] = trace.Z;
    return true;
}

bool TPeriodIteration::Advance(TTrace& trace, TPeriodOutcome& out) const
{
    const int n = ++trace.N;
    if (n > m_nmax) {
        if (trace.AboveSince >= 0) {
            out.Outcome = TOutcome::Escaped(trace.AboveSince);
            return true;
        }
        out.Outcome = TOutcome::Inside();
        out.Period = trace.Classify(m_nmax);
        return true;
    }
    TComplex r;
    try {
        m_formula->Evaluate(trace.Z, trace.C, trace.Places, r);
    } catch (...) {
        out.Outcome = trace.AboveSince >= 0 ? TOutcome::Escaped(trace.AboveSince) : TOutcome::Failed(n);
        return true;
    }
    if (ModulusExceedsTwo(r.Re, r.Im)) [[unlikely]] {
        if (trace.AboveSince < 0) trace.AboveSince = n;
        trace.LastAbove = n;
        if (r.Re * r.Re + r.Im * r.Im > trace.EscapeBound || !RoundTripThroughText(r.Re, trace.Z.Re) ||
            !RoundTripThroughText(r.Im, trace.Z.Im)) {
            out.Outcome = TOutcome::Escaped(trace.AboveSince);
            return true;
        }
    } else {
        trace.AboveSince = -1;
        RoundTripBothThroughText(r.Re, r.Im, trace.Z.Re, trace.Z.Im);
    }
    trace.Ring[n & kMask] = trace.Z;
    if (SameBits(trace.Z, trace.Saved)) [[unlikely]] {
        // Brent's check finds the smallest period at the first match; a cycle
        // with members on both sides of 2 runs on to nmax.
        if (trace.LastAbove <= trace.SavedAt) {
            out.Outcome = TOutcome::Inside();
            out.Period = trace.CyclePeriod(n, n - trace.SavedAt);
            return true;
        }
        if (trace.AboveSince >= 0 && trace.AboveSince <= trace.SavedAt + 1) {
            out.Outcome = TOutcome::Escaped(trace.AboveSince);
            return true;
        }
    }
    if (n == trace.NextSave) {
        trace.Saved = trace.Z;
        trace.SavedAt = n;
        trace.NextSave *= 2;
    }
    return false;
}

TPeriodOutcome TPeriodIteration::PointPeriod(Ext z0Re, Ext z0Im, TComplex c) const
{
    TPeriodOutcome out;
    auto trace = std::make_unique<TTrace>();
    if (!Begin(*trace, z0Re, z0Im, c, out)) return out;
    std::vector<TComplex> places(m_formula->PlaceCount());
    m_formula->Prepare(places.data());
    trace->Places = places.data();
    while (!Advance(*trace, out)) {
    }
    return out;
}

TPeriodOutcome TPeriodIteration::PixelPeriod(int column, int row) const
{
    const Ext re = m_columns[static_cast<std::size_t>(column)];
    const Ext im = m_rows[static_cast<std::size_t>(row)];
    if (m_plane == TPlane::C) return PointPeriod(m_startRe, m_startIm, TComplex{Store(re), Store(im)});
    return PointPeriod(re, im, m_c);
}

void TPeriodIteration::RowPeriods(int row, int column, int count, TPeriodOutcome* out,
                                  const std::atomic<bool>* cancel) const
{
    constexpr unsigned kCancelPoll = 4096;  // rounds between two looks at the flag
    unsigned round = 0;
    // Two orbits side by side, as the engine runs them: each step waits mostly
    // on its own previous step.
    constexpr int kLanes = 2;
    std::vector<TComplex> places[kLanes];
    auto traces = std::make_unique<TTrace[]>(kLanes);
    int pixel[kLanes];
    for (int lane = 0; lane < kLanes; ++lane) {
        places[lane].resize(m_formula->PlaceCount());
        m_formula->Prepare(places[lane].data());
    }
    const Ext im = m_rows[static_cast<std::size_t>(row)];
    int next = 0;
    auto fill = [&](int lane) {
        while (next < count) {
            const int k = next++;
            const Ext re = m_columns[static_cast<std::size_t>(column + k)];
            const bool started = m_plane == TPlane::C
                                     ? Begin(traces[lane], m_startRe, m_startIm, TComplex{Store(re), Store(im)}, out[k])
                                     : Begin(traces[lane], re, im, m_c, out[k]);
            if (started) {
                traces[lane].Places = places[lane].data();
                pixel[lane] = k;
                return;
            }
        }
        pixel[lane] = -1;
    };
    for (int lane = 0; lane < kLanes; ++lane) fill(lane);
    for (;;) {
        if (cancel && ++round % kCancelPoll == 0 && cancel->load(std::memory_order_relaxed)) return;
        bool any = false;
        for (int lane = 0; lane < kLanes; ++lane) {
            if (pixel[lane] < 0) continue;
            any = true;
            if (Advance(traces[lane], out[pixel[lane]])) fill(lane);
        }
        if (!any) return;
    }
}

TPeriodPicture RenderPeriods(const TPictureRequest& request, int threads)
{
    const TPeriodIteration iteration(request);
    TPeriodPicture picture;
    picture.Columns = iteration.Columns();
    picture.Rows = iteration.Rows();
    picture.Nmax = iteration.Nmax();
    picture.Pixels.resize(static_cast<std::size_t>(picture.Columns) * static_cast<std::size_t>(picture.Rows));
    if (threads < 1) threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    threads = std::min(threads, picture.Rows);
    std::atomic<int> nextRow{0};
    auto work = [&] {
        for (int row = nextRow++; row < picture.Rows; row = nextRow++) {
            iteration.RowPeriods(row, 0, picture.Columns,
                                 &picture.Pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(picture.Columns)]);
        }
    };
    std::vector<std::thread> workers;
    for (int i = 1; i < threads; ++i) {
        try {
            workers.emplace_back(work);
        } catch (const std::system_error&) {
            break;  // fewer threads, same periods
        }
    }
    work();
    for (std::thread& t : workers) t.join();
    return picture;
}

}  // namespace orbitula
