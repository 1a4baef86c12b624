#include "escape/EscapeTime.h"

#include <bit>
#include <stdexcept>

#include "escape/FlatFormula.h"
#include "escape/TextRoundTrip.h"
#include "parser/CQParser.h"
#include "runtime/NumText.h"
#include "workbench/Workbench.h"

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

TOutcome TEscapeIteration::PointOutcome(Ext z0Re, Ext z0Im, TComplex c, const std::atomic<bool>* cancel) const
{
    // A start beyond 2 has escaped before the first step. A part beyond the
    // double range (or a modulus beyond the extended range) lies beyond 2 too,
    // so every start that passes here stores without overflow.
    try {
        if (Modulus(z0Re, z0Im) > 2) return TOutcome::Escaped(0);
    } catch (const ArithmeticError&) {
        return TOutcome::Escaped(0);
    }
    TComplex z{Store(z0Re), Store(z0Im)};
    if (!m_formula->CanEvaluate()) return TOutcome::Failed(1);

    constexpr std::size_t kInlinePlaces = 64;
    TComplex inlinePlaces[kInlinePlaces];
    std::vector<TComplex> heapPlaces;
    TComplex* places = inlinePlaces;
    if (m_formula->PlaceCount() > kInlinePlaces) {
        heapPlaces.resize(m_formula->PlaceCount());
        places = heapPlaces.data();
    }
    m_formula->Prepare(places);

    // The next member depends only on the value read back from the z fields,
    // so a read-back value seen before means the orbit repeats for ever
    // without escaping (Brent: compare with the member at the last power of 2).
    TComplex saved = z;
    long long nextSave = 1;
    TComplex r{};
    for (int n = 1; n <= m_nmax; ++n) {
        try {
            m_formula->Evaluate(z, c, places, r);
        } catch (...) {
            return TOutcome::Failed(n);
        }
        if (ModulusExceedsTwo(r.Re, r.Im)) return TOutcome::Escaped(n);
        // |r| <= 2, so neither read-back can leave the double range.
        RoundTripThroughText(r.Re, z.Re);
        RoundTripThroughText(r.Im, z.Im);
        if (SameBits(z, saved)) return TOutcome::Inside();
        if (n == nextSave) {
            saved = z;
            nextSave *= 2;
        }
        if (cancel && n % kCancelPoll == 0 && cancel->load(std::memory_order_relaxed)) return TOutcome::Inside();
    }
    return TOutcome::Inside();
}

}  // namespace orbitula
