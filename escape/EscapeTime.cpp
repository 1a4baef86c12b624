/*
 * Prepares a picture request for iteration and computes what becomes of each pixel's sequence. The
 * constructor validates the request, reads the grid, start or c texts and compiles the formula;
 * after that the object is only read. BeginPixel maps a column and row to z0 or c, depending on
 * the plane. Run then steps the orbit until StepOrbit settles it, the repeat watcher proves a
 * cycle, or the cancel flag is seen. RowOutcomes does the same for a run of pixels through
 * RunOrbitPairs.
 */
#include "escape/EscapeTime.h"

#include <bit>
#include <cmath>
#include <stdexcept>

#include "escape/FlatFormula.h"
#include "escape/Orbit.h"
#include "escape/TextRoundTrip.h"
#include "parser/CQParser.h"
#include "runtime/NumText.h"

namespace orbitula {

namespace {

// Store is called only for its range check, which raises for a value beyond the double range. Its
// result is dropped, so the values kept are the full extended ones.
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
    // These request checks come before any text is read, so they win over conversion errors.
    if (request.Nmax < 1) throw std::invalid_argument("nmax must be at least 1");
    if (!IsPlainSeparator(DecimalSeparator())) {
        throw std::invalid_argument("the decimal separator must not be a digit, E, e, +, - or a blank");
    }
    if (request.Grid.Columns.empty() || request.Grid.Rows.empty()) {
        throw std::invalid_argument("the picture needs at least one column and one row");
    }
    // The texts in the order the input step reads them: z, then c.
    if (m_plane == TPlane::C) {
        // The start stays extended and unstored, so a start beyond the double range passes here.
        m_startRe = ParseReal(request.StartRe);
        m_startIm = ParseReal(request.StartIm);
        m_columns = ParseAll(request.Grid.Columns, true);
        m_rows = ParseAll(request.Grid.Rows, true);
    } else {
        m_columns = ParseAll(request.Grid.Columns, true);
        m_rows = ParseAll(request.Grid.Rows, true);
        // A fixed c is stored as a double here, so a value beyond that range raises at
        // construction.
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


// The escape step's watcher of repeats. Two members are kept to compare
// with: the one at the last power of 2 (Brent), which finds any cycle, and
// one renewed every 16 steps, which finds the common short ones soon after the
// orbit settles instead of at the next power of 2 (a sixth fewer steps in the
// overview).
struct TEscapeIteration::TRepeatWatch {
    TComplex Saved{};
    TComplex Recent{};
    // This is long long because it doubles each time n reaches it: after the save at n = 2^30 it
    // becomes 2^31, which int cannot hold.
    long long NextSave = 1;
    int SavedAt = 0;
    int RecentAt = 0;

    void Begin(const TOrbit& orbit)
    {
        // Both references start at z0 with step 0, so a start that maps to itself is caught at
        // step 1.
        Saved = Recent = orbit.Z;
        SavedAt = RecentAt = 0;
        NextSave = 1;
    }

    ORBITULA_ALWAYS_INLINE bool After(const TOrbit& orbit, TOutcome& outcome)
    {
        const int n = orbit.N;
        const bool savedRepeats = SameBits(orbit.Z, Saved);
        // When both references match, the power-of-2 one and its step are used.
        if (savedRepeats || SameBits(orbit.Z, Recent)) [[unlikely]] {
            if (SettledByRepeat(orbit, savedRepeats ? SavedAt : RecentAt, outcome)) return true;
        }
        // The references are renewed only after the comparison at the same step. Renewing first
        // would compare z with itself and report a false repeat. Saved is taken at n = 1, 2, 4, 8,
        // and so on.
        if (n == NextSave) {
            Saved = orbit.Z;
            SavedAt = n;
            NextSave *= 2;
        }
        // Recent is taken at n = 16, 32, 48, and so on.
        if (n % 16 == 0) {
            Recent = orbit.Z;
            RecentAt = n;
        }
        return false;
    }
};

bool TEscapeIteration::BeginPixel(int column, int row, TOrbit& orbit, TOutcome& outcome) const
{
    // The column gives the real part and the row the imaginary part.
    const Ext re = m_columns[static_cast<std::size_t>(column)];
    const Ext im = m_rows[static_cast<std::size_t>(row)];
    // In plane c the pixel is c, stored as doubles, and starts from the parsed start. In plane z
    // the pixel is z0, kept extended, with the fixed c.
    if (m_plane == TPlane::C) return BeginOrbit(*m_formula, orbit, m_startRe, m_startIm, TComplex{Store(re), Store(im)}, outcome);
    return BeginOrbit(*m_formula, orbit, re, im, m_c, outcome);
}

TOutcome TEscapeIteration::Run(TOrbit& orbit, bool started, TOutcome outcome, const std::atomic<bool>* cancel) const
{
    // BeginOrbit already decided the outcome, so no step runs.
    if (!started) return outcome;
    TPlaces places(*m_formula);
    orbit.Places = places.Get();
    TRepeatWatch watch;
    watch.Begin(orbit);
    for (;;) {
        // StepOrbit goes first, and the watcher sees an orbit only after a step that did not
        // finish it.
        if (StepOrbit(*m_formula, m_nmax, orbit, outcome) || watch.After(orbit, outcome)) return outcome;
        // The flag is read only on multiples of 512 steps. A cancelled pixel reports Inside.
        if (cancel && orbit.N % kCancelPoll == 0 && cancel->load(std::memory_order_relaxed)) return TOutcome::Inside();
    }
}

TOutcome TEscapeIteration::PixelOutcome(int column, int row, const std::atomic<bool>* cancel) const
{
    TOrbit orbit;
    TOutcome outcome;
    const bool started = BeginPixel(column, row, orbit, outcome);
    return Run(orbit, started, outcome, cancel);
}

TOutcome TEscapeIteration::PointOutcome(Ext z0Re, Ext z0Im, TComplex c, const std::atomic<bool>* cancel) const
{
    TOrbit orbit;
    TOutcome outcome;
    const bool started = BeginOrbit(*m_formula, orbit, z0Re, z0Im, c, outcome);
    return Run(orbit, started, outcome, cancel);
}

TEscapeIteration::THistory TEscapeIteration::PixelHistory(int column, int row) const
{
    TOrbit orbit;
    TOutcome outcome;
    const bool started = BeginPixel(column, row, orbit, outcome);
    THistory history;
    // No cancel flag is given, so the history always runs to its end.
    history.Outcome = Run(orbit, started, outcome, nullptr);
    history.FirstAbove = orbit.FirstAbove;
    return history;
}

void TEscapeIteration::RowOutcomes(int row, int column, int count, TOutcome* outcomes,
                                   const std::atomic<bool>* cancel, double* lastModuli) const
{
    TRepeatWatch watches[2];
    RunOrbitPairs(
        *m_formula, m_nmax, count, watches,
        [&](int k, TOrbit& orbit, TOutcome& outcome) { return BeginPixel(column + k, row, orbit, outcome); },
        [&](int k, const TOrbit& orbit, const TRepeatWatch&, TOutcome outcome) {
            outcomes[k] = outcome;
            // Only escaped pixels write a modulus; every other entry keeps whatever the caller
            // left there.
            if (lastModuli && outcome.IsEscaped()) lastModuli[k] = orbit.LastModulus;
        },
        cancel, kCancelPoll);
}

}  // namespace orbitula
