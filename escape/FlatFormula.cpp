#include "escape/FlatFormula.h"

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
}

void TFlatFormula::Prepare(TComplex* places) const
{
    for (std::size_t i = 0; i < m_constants.size(); ++i) places[i] = m_constants[i];
}

void TFlatFormula::Evaluate(const TComplex& z, const TComplex& c, TComplex* places, TComplex& result) const
{
    if (!m_canEvaluate) throw FormulaError("Formel mit leerer Stelle");
    CopyByParts(z, places[kZ]);
    CopyByParts(c, places[kC]);
    for (const TStep& s : m_steps) {
        const TComplex& a = places[s.Left];
        const TComplex& b = places[s.Right];
        TComplex& r = places[s.Out];
        // Sums and products of doubles stay far inside the extended range, so
        // of the checks these operations make only the stores can ever fire.
        switch (s.Op) {
        case TOp::Add:
            r.Re = Store(static_cast<Ext>(a.Re) + b.Re);
            r.Im = Store(static_cast<Ext>(a.Im) + b.Im);
            break;
        case TOp::Sub:
            r.Re = Store(static_cast<Ext>(a.Re) - b.Re);
            r.Im = Store(static_cast<Ext>(a.Im) - b.Im);
            break;
        case TOp::Mul:
            r.Re = Store(static_cast<Ext>(a.Re) * b.Re - static_cast<Ext>(a.Im) * b.Im);
            r.Im = Store(static_cast<Ext>(a.Im) * b.Re + static_cast<Ext>(a.Re) * b.Im);
            break;
        case TOp::Sqr: {
            const Ext x = a.Re;
            const Ext y = a.Im;
            r.Re = Store(x * x - y * y);
            r.Im = Store(2 * x * y);
            break;
        }
        case TOp::Unary: s.Unary(a, r); break;
        case TOp::Binary: s.Binary(a, b, r); break;
        }
    }
    CopyByParts(places[m_result], result);
}

}  // namespace orbitula
