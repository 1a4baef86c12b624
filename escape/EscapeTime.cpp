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
// for ever without escaping. Two members are kept to compare with: the one
// at the last power of 2 (Brent), which finds any cycle, and one renewed
// every 16 steps, which finds the common short ones soon after the orbit
// settles instead of at the next power of 2 (a sixth fewer steps in the
// overview).
struct TEscapeIteration::TOrbit {
    TComplex Z{};
    TComplex C{};
    TComplex Saved{};
    TComplex Recent{};
    long long NextSave = 1;
    int N = 0;
    double LastModulus = 0;  // of the member that escaped
    TComplex* Places = nullptr;
};

bool TEscapeIteration::Begin(TOrbit& orbit, Ext z0Re, Ext z0Im, TComplex c, TOutcome& outcome) const
{
    // A start beyond 2 has escaped before the first step. A part beyond the
    // double range (or a modulus beyond the extended range) lies beyond 2 too,
    // so every start that passes here stores without overflow.
    try {
        const Ext modulus = Modulus(z0Re, z0Im);
        if (modulus > 2) {
            orbit.LastModulus = static_cast<double>(modulus);
            outcome = TOutcome::Escaped(0);
            return false;
        }
    } catch (const ArithmeticError&) {
        orbit.LastModulus = INFINITY;
        outcome = TOutcome::Escaped(0);
        return false;
    }
    if (!m_formula->CanEvaluate()) {
        outcome = TOutcome::Failed(1);
        return false;
    }
    orbit.Z = TComplex{Store(z0Re), Store(z0Im)};
    orbit.C = c;
    orbit.Saved = orbit.Z;
    orbit.Recent = orbit.Z;
    orbit.NextSave = 1;
    orbit.N = 0;
    return true;
}

bool TEscapeIteration::Advance(TOrbit& orbit, TOutcome& outcome) const
{
    const int n = ++orbit.N;
    if (n > m_nmax) {
        outcome = TOutcome::Inside();
        return true;
    }
    TComplex r;
    try {
        m_formula->Evaluate(orbit.Z, orbit.C, orbit.Places, r);
    } catch (...) {
        outcome = TOutcome::Failed(n);
        return true;
    }
    if (ModulusExceedsTwo(r.Re, r.Im)) {
        orbit.LastModulus = static_cast<double>(
            RawSqrt(static_cast<Ext>(r.Re) * r.Re + static_cast<Ext>(r.Im) * r.Im));
        outcome = TOutcome::Escaped(n);
        return true;
    }
    // |r| <= 2, so neither read-back can leave the double range.
    RoundTripBothThroughText(r.Re, r.Im, orbit.Z.Re, orbit.Z.Im);
    if (SameBits(orbit.Z, orbit.Saved) || SameBits(orbit.Z, orbit.Recent)) {
        outcome = TOutcome::Inside();
        return true;
    }
    if (n == orbit.NextSave) {
        orbit.Saved = orbit.Z;
        orbit.NextSave *= 2;
    }
    if (n % 16 == 0) orbit.Recent = orbit.Z;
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

TOutcome TEscapeIteration::PointOutcome(Ext z0Re, Ext z0Im, TComplex c, const std::atomic<bool>* cancel) const
{
    TOrbit orbit;
    TOutcome outcome;
    if (!Begin(orbit, z0Re, z0Im, c, outcome)) return outcome;
    TPlaces places(*m_formula);
    orbit.Places = places.Get();
    for (;;) {
        if (Advance(orbit, outcome)) return outcome;
        if (cancel && orbit.N % kCancelPoll == 0 && cancel->load(std::memory_order_relaxed)) return TOutcome::Inside();
    }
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
