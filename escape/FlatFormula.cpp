#include "escape/FlatFormula.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "escape/ExtendedInDoubles.h"
#include "parser/CQParser.h"
#include "runtime/Errors.h"

namespace orbitula {

namespace {

// Part by part, never as one 16-byte move: the parts are stored one by one,
// and a load that spans two recent stores waits until both reach the cache,
// which cost a quarter of a z^2+c step.
void CopyByParts(const TComplex& from, TComplex& to)
{
    to.Re = from.Re;
    asm("" ::: "memory");  // keeps the compiler from merging the two moves
    to.Im = from.Im;
}

#ifdef ORBITULA_SOFT_EXT
// The extended type is software here: the doubles' own arithmetic is many
// times faster than its operations.
constexpr bool kInDoubles = true;

inline void StoreInto(Ext x, double& place) { place = Store(x); }
#else
// The x87 does these in fewer instructions than the doubles can.
constexpr bool kInDoubles = false;

/// Store(x) written straight from the x87 into its place: the compiler would
/// pass it through a vector register first, a store and a load more.
ORBITULA_ALWAYS_INLINE void StoreInto(Ext x, double& place)
{
    if (Abs(x) > DBL_MAX) [[unlikely]] {
        place = Store(x);  // raises for what rounds to infinity
        return;
    }
    asm("fstpl %0" : "=m"(place) : "t"(x) : "st");
}
#endif

}  // namespace

TFlatFormula::TFlatFormula(const TCQParser& parser)
{
    // z, c and a keep fixed places; a is the parser's, always 0 in practice.
    m_constants = {TComplex{}, TComplex{}, parser.A};
    constexpr std::uint32_t kA = 2;
    std::vector<bool> isNumber(3, false);
    auto newPlace = [this, &isNumber](const TComplex& initial, bool number) {
        m_constants.push_back(initial);
        isNumber.push_back(number);
        return static_cast<std::uint32_t>(m_constants.size() - 1);
    };

    // Post-order, right operand first, without recursion: trees may be deep.
    struct Frame {
        const TCNode* Node;
        int Stage;
    };
    std::vector<Frame> stack{{parser.Root.get(), 0}};
    std::vector<std::uint32_t> values;
    while (!stack.empty()) {
        const TCNode* n = stack.back().Node;
        if (!n) return;  // an empty place: Evaluate raises there
        if (n->Kind == nkValue && n->Value) {
            if (n->Value == &parser.Z) values.push_back(kZ);
            else if (n->Value == &parser.C) values.push_back(kC);
            else if (n->Value == &parser.A) values.push_back(kA);
            else values.push_back(newPlace(*n->Value, true));
            stack.pop_back();
        } else if (n->Kind == nkUnary && n->UnaryFunc) {
            if (stack.back().Stage++ == 0) {
                stack.push_back({n->Left.get(), 0});
                continue;
            }
            const std::uint32_t operand = values.back();
            const std::uint32_t out = newPlace(TComplex{}, false);
            const TOp op = n->UnaryFunc == &CSqr ? TOp::Sqr : TOp::Unary;
            m_steps.push_back({op, n->UnaryFunc, nullptr, out, operand, 0});
            values.back() = out;
            stack.pop_back();
        } else if (n->Kind == nkBinary && n->BinaryFunc) {
            const int stage = stack.back().Stage++;
            if (stage == 0) {
                stack.push_back({n->Right.get(), 0});
                continue;
            }
            if (stage == 1) {
                stack.push_back({n->Left.get(), 0});
                continue;
            }
            const std::uint32_t left = values.back();
            values.pop_back();
            const std::uint32_t right = values.back();
            const std::uint32_t out = newPlace(TComplex{}, false);
            TOp op = TOp::Binary;
            TUnaryFunc unary = nullptr;
            if (n->BinaryFunc == &CAdd) op = TOp::Add;
            else if (n->BinaryFunc == &CSub) op = TOp::Sub;
            else if (n->BinaryFunc == &CMul) op = TOp::Mul;
            // CPower squares by CSqr when the exponent is 2; a number leaf never changes.
            else if (n->BinaryFunc == &CPower && isNumber[right] && m_constants[right].Re == 2 &&
                     m_constants[right].Im == 0) {
                op = TOp::Sqr;
                unary = &CSqr;
            }
            m_steps.push_back({op, unary, n->BinaryFunc, out, left, right});
            values.back() = out;
            stack.pop_back();
        } else {
            return;  // a node without content: Evaluate raises there
        }
    }
    m_result = values.back();
    m_canEvaluate = true;
    m_squarePlusC = m_steps.size() == 2 && m_steps[0].Op == TOp::Sqr && m_steps[0].Left == kZ &&
                    m_steps[1].Op == TOp::Add && m_steps[1].Left == m_steps[0].Out && m_steps[1].Right == kC &&
                    m_result == m_steps[1].Out;
    if (m_steps.size() == 2 && m_result == m_steps[1].Out && m_steps[1].Op == TOp::Add) {
        const TStep& power = m_steps[0];
        const TStep& sum = m_steps[1];
        const bool ofZ = power.Left == kZ &&
                         (power.Op == TOp::Sqr ||
                          (power.Op == TOp::Binary && power.Binary == &CPower && isNumber[power.Right] &&
                           m_constants[power.Right].Re >= 2 && m_constants[power.Right].Im == 0));
        const bool plusC = (sum.Left == power.Out && sum.Right == kC) || (sum.Left == kC && sum.Right == power.Out);
        m_powerPlusC = ofZ && plusC;
    }
}

double TFlatFormula::GrowthBound(const TComplex& c) const
{
    if (!m_powerPlusC) return INFINITY;
    return std::max(6.25, 4 * (c.Re * c.Re + c.Im * c.Im)) * (1 + 0x1p-20);
}

void TFlatFormula::Prepare(TComplex* places) const
{
    for (std::size_t i = 0; i < m_constants.size(); ++i) places[i] = m_constants[i];
}

template <bool kWithFma>
ORBITULA_ALWAYS_INLINE void TFlatFormula::Run(TComplex* places) const
{
    using namespace in_doubles;
    for (const TStep& s : m_steps) {
        const TComplex& a = places[s.Left];
        const TComplex& b = places[s.Right];
        TComplex& r = places[s.Out];
        // Sums and products of doubles stay far inside the extended range,
        // so of the checks these operations make only the stores can ever
        // fire. Where it pays, the doubles tell the result if they can.
        switch (s.Op) {
        case TOp::Add:
            if (!(kInDoubles && StoredSum(a.Re, b.Re, r.Re))) StoreInto(static_cast<Ext>(a.Re) + b.Re, r.Re);
            if (!(kInDoubles && StoredSum(a.Im, b.Im, r.Im))) StoreInto(static_cast<Ext>(a.Im) + b.Im, r.Im);
            break;
        case TOp::Sub:
            if (!(kInDoubles && StoredSum(a.Re, -b.Re, r.Re))) StoreInto(static_cast<Ext>(a.Re) - b.Re, r.Re);
            if (!(kInDoubles && StoredSum(a.Im, -b.Im, r.Im))) StoreInto(static_cast<Ext>(a.Im) - b.Im, r.Im);
            break;
        case TOp::Mul:
            if (!(kInDoubles && StoredDifferenceOfProducts<kWithFma>(a.Re, b.Re, a.Im, b.Im, r.Re))) {
                StoreInto(static_cast<Ext>(a.Re) * b.Re - static_cast<Ext>(a.Im) * b.Im, r.Re);
            }
            if (!(kInDoubles && StoredDifferenceOfProducts<kWithFma>(a.Im, b.Re, -a.Re, b.Im, r.Im))) {
                StoreInto(static_cast<Ext>(a.Im) * b.Re + static_cast<Ext>(a.Re) * b.Im, r.Im);
            }
            break;
        case TOp::Sqr: {
            const double x = a.Re;
            const double y = a.Im;
            if (!(kInDoubles && StoredDifferenceOfProducts<kWithFma>(x, x, y, y, r.Re))) {
                StoreInto(static_cast<Ext>(x) * x - static_cast<Ext>(y) * y, r.Re);
            }
            if (!(kInDoubles && StoredProduct<kWithFma>(2 * x, y, r.Im))) StoreInto(2 * static_cast<Ext>(x) * y, r.Im);
            break;
        }
        case TOp::Unary: s.Unary(a, r); break;
        case TOp::Binary: s.Binary(a, b, r); break;
        }
    }
}

#if defined(__x86_64__)
__attribute__((target("fma"))) void TFlatFormula::RunWithFma(TComplex* places) const { Run<true>(places); }
#endif

void TFlatFormula::Evaluate(const TComplex& z, const TComplex& c, TComplex* places, TComplex& result) const
{
    if (!m_canEvaluate) throw FormulaError("Formel mit leerer Stelle");
    if (!kInDoubles && m_squarePlusC) {
        // The two steps of the commonest formula without the walk over the
        // places, which costs it a third of its time: the same operations.
        const Ext x = z.Re;
        const Ext y = z.Im;
        double square[2];
        StoreInto(x * x - y * y, square[0]);
        StoreInto(2 * x * y, square[1]);
        StoreInto(static_cast<Ext>(square[0]) + c.Re, result.Re);
        StoreInto(static_cast<Ext>(square[1]) + c.Im, result.Im);
        return;
    }
    CopyByParts(z, places[kZ]);
    CopyByParts(c, places[kC]);
#if defined(__x86_64__)
    if (kInDoubles && in_doubles::kHasFma) RunWithFma(places);
    else Run<false>(places);
#else
    Run<in_doubles::kHasFma>(places);
#endif
    CopyByParts(places[m_result], result);
}

}  // namespace orbitula
