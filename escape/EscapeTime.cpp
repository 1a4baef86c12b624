#include "escape/EscapeTime.h"

#include <bit>
#include <cmath>
#include <stdexcept>

#include "complex/Modulus.h"
#include "escape/FlatFormula.h"
#include "escape/TextRoundTrip.h"
#include "parser/CQParser.h"
#include "runtime/NumText.h"

namespace orbitula {

namespace {

bool SameBits(const TComplex& a, const TComplex& b)
{
    return std::bit_cast<std::uint64_t>(a.Re) == std::bit_cast<std::uint64_t>(b.Re) &&
           std::bit_cast<std::uint64_t>(a.Im) == std::bit_cast<std::uint64_t>(b.Im);
}

std::vector<Ext> ParseAll(const std::vector<std::u16string>& texts, bool mustFitDouble)
{
    std::vector<Ext> values;
    values.reserve(texts.size());
    for (const auto& text : texts) {
        values.push_back(ParseReal(text));
        if (mustFitDouble) Store(values.back());
    }
    return values;
}

// How many steps run between two looks at the cancel flag.
constexpr int kCancelPoll = 512;

}  // namespace

TEscapeIteration::TEscapeIteration(const TPictureRequest& request) : m_plane(request.Plane), m_nmax(request.Nmax)
{
    if (request.Nmax < 1) throw std::invalid_argument("nmax must be at least 1");
    if (!IsPlainSeparator(DecimalSeparator())) {
        throw std::invalid_argument("the decimal separator must not be a digit, E, e, +, - or a blank");
    }
    if (request.Grid.Columns.empty() || request.Grid.Rows.empty()) {
        throw std::invalid_argument("the picture needs at least one column and one row");
    }
    // The texts in the order the input step reads them: z, then c.
    if (m_plane == TPlane::C) {
        m_startRe = ParseReal(request.StartRe);
        m_startIm = ParseReal(request.StartIm);
        m_columns = ParseAll(request.Grid.Columns, true);
        m_rows = ParseAll(request.Grid.Rows, true);
    } else {
        m_columns = ParseAll(request.Grid.Columns, true);
        m_rows = ParseAll(request.Grid.Rows, true);
        m_c.Re = Store(ParseReal(request.CRe));
        m_c.Im = Store(ParseReal(request.CIm));
    }
    TCQParser parser;
    parser.Compile(request.Formula);
    m_formula = std::make_unique<TFlatFormula>(parser);
}

TEscapeIteration::~TEscapeIteration() = default;

int TEscapeIteration::Columns() const { return static_cast<int>(m_columns.size()); }

int TEscapeIteration::Rows() const { return static_cast<int>(m_rows.size()); }

TOutcome TEscapeIteration::PixelOutcome(int column, int row, const std::atomic<bool>* cancel) const
{
    const Ext re = m_columns[static_cast<std::size_t>(column)];
    const Ext im = m_rows[static_cast<std::size_t>(row)];
    if (m_plane == TPlane::C) return PointOutcome(m_startRe, m_startIm, TComplex{Store(re), Store(im)}, cancel);
    return PointOutcome(re, im, m_c, cancel);
}

// One orbit in progress. The next member depends only on the value read back
// from the z fields, so a read-back value seen before means the orbit repeats
// for ever. Two members are kept to compare with: the one at the last power of
// 2 (Brent), which finds any cycle, and one renewed every 16 steps, which finds
// the common short ones soon after the orbit settles instead of at the next
// power of 2 (a sixth fewer steps in the overview).
//
// A modulus beyond 2 need not stay there (sin(z)+c comes back), while the
// banner judges only the member at nmax: the outcome is the lists' verdict
// after nmax transfers, and an escaping point's step is the one from which
// its moduli stay beyond 2.
struct TEscapeIteration::TOrbit {
    TComplex Z{};
    TComplex C{};
    TComplex Saved{};
    TComplex Recent{};
    long long NextSave = 1;
    int SavedAt = 0;
    int RecentAt = 0;
    int N = 0;
    int AboveSince = -1;  // where the present run of moduli beyond 2 began; -1: the last is at most 2
    int LastAbove = -1;   // the last member beyond 2
    int FirstAbove = -1;  // the first member beyond 2
    double EscapeBound = INFINITY;  // a squared modulus beyond it grows for ever
    double LastModulus = 0;  // of the member that began the escaping run
    TComplex* Places = nullptr;
};

void TEscapeIteration::NoteAbove(TOrbit& orbit, int n, double modulus) const
{
    if (orbit.AboveSince < 0) {
        orbit.AboveSince = n;
        orbit.LastModulus = modulus;
    }
    if (orbit.FirstAbove < 0) orbit.FirstAbove = n;
    orbit.LastAbove = n;
}

bool TEscapeIteration::Begin(TOrbit& orbit, Ext z0Re, Ext z0Im, TComplex c, TOutcome& outcome) const
{
    orbit.AboveSince = orbit.LastAbove = orbit.FirstAbove = -1;
    orbit.C = c;
    orbit.EscapeBound = m_formula->GrowthBound(c);
    // A part beyond the double range (or a modulus beyond the extended range)
    // cannot be read into the formula: the lists end at their start.
    Ext modulus;
    try {
        modulus = Modulus(z0Re, z0Im);
        Store(z0Re);
        Store(z0Im);
    } catch (const ArithmeticError&) {
        orbit.LastModulus = INFINITY;
        outcome = TOutcome::Escaped(0);
        return false;
    }
    if (modulus > 2) {
        NoteAbove(orbit, 0, static_cast<double>(modulus));
        const double m = static_cast<double>(modulus);
        if (m * m > orbit.EscapeBound) {
            outcome = TOutcome::Escaped(0);
            return false;
        }
    }
    if (!m_formula->CanEvaluate()) {
        outcome = orbit.AboveSince >= 0 ? TOutcome::Escaped(0) : TOutcome::Failed(1);
        return false;
    }
    orbit.Z = TComplex{Store(z0Re), Store(z0Im)};
    orbit.Saved = orbit.Z;
    orbit.Recent = orbit.Z;
    orbit.SavedAt = 0;
    orbit.RecentAt = 0;
    orbit.NextSave = 1;
    orbit.N = 0;
    return true;
}

bool TEscapeIteration::Advance(TOrbit& orbit, TOutcome& outcome) const
{
    const int n = ++orbit.N;
    if (n > m_nmax) {
        outcome = orbit.AboveSince < 0 ? TOutcome::Inside() : TOutcome::Escaped(orbit.AboveSince);
        return true;
    }
    TComplex r;
    try {
        m_formula->Evaluate(orbit.Z, orbit.C, orbit.Places, r);
    } catch (...) {
        // The lists end with the notice; the banner keeps the last verdict.
        outcome = orbit.AboveSince >= 0 ? TOutcome::Escaped(orbit.AboveSince) : TOutcome::Failed(n);
        return true;
    }
    if (ModulusExceedsTwo(r.Re, r.Im)) [[unlikely]] {
        const Ext square = static_cast<Ext>(r.Re) * r.Re + static_cast<Ext>(r.Im) * r.Im;
        NoteAbove(orbit, n, static_cast<double>(RawSqrt(square)));
        // A read-back beyond the double range ends the lists at the next step.
        if (static_cast<double>(square) > orbit.EscapeBound || !RoundTripThroughText(r.Re, orbit.Z.Re) ||
            !RoundTripThroughText(r.Im, orbit.Z.Im)) {
            outcome = TOutcome::Escaped(orbit.AboveSince);
            return true;
        }
    } else {
        orbit.AboveSince = -1;
        // |r| <= 2, so neither read-back can leave the double range.
        RoundTripBothThroughText(r.Re, r.Im, orbit.Z.Re, orbit.Z.Im);
    }
    // A repeat makes the members from the compared one on a cycle for ever:
    // all at most 2 is inside, all beyond 2 escaped; a mixed cycle runs on.
    const bool savedRepeats = SameBits(orbit.Z, orbit.Saved);
    if (savedRepeats || SameBits(orbit.Z, orbit.Recent)) [[unlikely]] {
        const int from = savedRepeats ? orbit.SavedAt : orbit.RecentAt;
        if (orbit.LastAbove <= from) {
            outcome = TOutcome::Inside();
            return true;
        }
        if (orbit.AboveSince >= 0 && orbit.AboveSince <= from + 1) {
            outcome = TOutcome::Escaped(orbit.AboveSince);
            return true;
        }
    }
    if (n == orbit.NextSave) {
        orbit.Saved = orbit.Z;
        orbit.SavedAt = n;
        orbit.NextSave *= 2;
    }
    if (n % 16 == 0) {
        orbit.Recent = orbit.Z;
        orbit.RecentAt = n;
    }
    return false;
}

/// Places for the formula's evaluation, on the stack for everyday formulas.
class TEscapeIteration::TPlaces {
public:
    explicit TPlaces(const TFlatFormula& formula)
    {
        if (formula.PlaceCount() > kInline) {
            m_heap.resize(formula.PlaceCount());
            m_places = m_heap.data();
        }
        formula.Prepare(m_places);
    }
    TComplex* Get() { return m_places; }

private:
    static constexpr std::size_t kInline = 32;
    TComplex m_inline[kInline];
    std::vector<TComplex> m_heap;
    TComplex* m_places = m_inline;
};

TOutcome TEscapeIteration::Run(TOrbit& orbit, Ext z0Re, Ext z0Im, TComplex c, const std::atomic<bool>* cancel) const
{
    TOutcome outcome;
    if (!Begin(orbit, z0Re, z0Im, c, outcome)) return outcome;
    TPlaces places(*m_formula);
    orbit.Places = places.Get();
    for (;;) {
        if (Advance(orbit, outcome)) return outcome;
        if (cancel && orbit.N % kCancelPoll == 0 && cancel->load(std::memory_order_relaxed)) return TOutcome::Inside();
    }
}

TOutcome TEscapeIteration::PointOutcome(Ext z0Re, Ext z0Im, TComplex c, const std::atomic<bool>* cancel) const
{
    TOrbit orbit;
    return Run(orbit, z0Re, z0Im, c, cancel);
}

TEscapeIteration::THistory TEscapeIteration::PixelHistory(int column, int row) const
{
    const Ext re = m_columns[static_cast<std::size_t>(column)];
    const Ext im = m_rows[static_cast<std::size_t>(row)];
    TOrbit orbit;
    THistory history;
    history.Outcome = m_plane == TPlane::C ? Run(orbit, m_startRe, m_startIm, TComplex{Store(re), Store(im)}, nullptr)
                                           : Run(orbit, re, im, m_c, nullptr);
    history.FirstAbove = orbit.FirstAbove;
    return history;
}

void TEscapeIteration::RowOutcomes(int row, int column, int count, TOutcome* outcomes,
                                   const std::atomic<bool>* cancel, double* lastModuli) const
{
    // Two orbits advance side by side: each step waits mostly on its own
    // previous step, so the processor works on the other one meanwhile.
    constexpr int kLanes = 2;
    TPlaces places[kLanes] = {TPlaces(*m_formula), TPlaces(*m_formula)};
    TOrbit orbits[kLanes];
    int pixel[kLanes];
    int next = 0;
    auto fill = [&](int lane) {
        while (next < count) {
            const int k = next++;
            const Ext re = m_columns[static_cast<std::size_t>(column + k)];
            const Ext im = m_rows[static_cast<std::size_t>(row)];
            const bool started = m_plane == TPlane::C
                                     ? Begin(orbits[lane], m_startRe, m_startIm, TComplex{Store(re), Store(im)},
                                             outcomes[k])
                                     : Begin(orbits[lane], re, im, m_c, outcomes[k]);
            if (started) {
                orbits[lane].Places = places[lane].Get();
                pixel[lane] = k;
                return;
            }
            if (lastModuli && outcomes[k].IsEscaped()) lastModuli[k] = orbits[lane].LastModulus;
        }
        pixel[lane] = -1;
    };
    for (int lane = 0; lane < kLanes; ++lane) fill(lane);
    for (unsigned round = 1;; ++round) {
        bool any = false;
        for (int lane = 0; lane < kLanes; ++lane) {
            if (pixel[lane] < 0) continue;
            any = true;
            if (Advance(orbits[lane], outcomes[pixel[lane]])) {
                const int k = pixel[lane];
                if (lastModuli && outcomes[k].IsEscaped()) lastModuli[k] = orbits[lane].LastModulus;
                fill(lane);
            }
        }
        if (!any) return;
        if (cancel && round % kCancelPoll == 0 && cancel->load(std::memory_order_relaxed)) return;
    }
}

}  // namespace orbitula
