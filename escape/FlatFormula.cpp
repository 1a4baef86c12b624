#include "escape/FlatFormula.h"

#include "parser/CQParser.h"
#include "runtime/Errors.h"

namespace orbitula {

TFlatFormula::TFlatFormula(const TCQParser& parser)
{
    // z, c and a keep fixed places; a is the parser's, always 0 in practice.
    m_constants = {TComplex{}, TComplex{}, parser.A};
    constexpr std::uint32_t kA = 2;
    auto newPlace = [this](const TComplex& initial) {
        m_constants.push_back(initial);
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
            else values.push_back(newPlace(*n->Value));
            stack.pop_back();
        } else if (n->Kind == nkUnary && n->UnaryFunc) {
            if (stack.back().Stage++ == 0) {
                stack.push_back({n->Left.get(), 0});
                continue;
            }
            const std::uint32_t operand = values.back();
            const std::uint32_t out = newPlace(TComplex{});
            m_steps.push_back({n->UnaryFunc, nullptr, out, operand, 0});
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
            const std::uint32_t out = newPlace(TComplex{});
            m_steps.push_back({nullptr, n->BinaryFunc, out, left, right});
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
    places[kZ] = z;
    places[kC] = c;
    for (const TStep& s : m_steps) {
        if (s.Unary) s.Unary(places[s.Left], places[s.Out]);
        else s.Binary(places[s.Left], places[s.Right], places[s.Out]);
    }
    result = places[m_result];
}

}  // namespace orbitula
