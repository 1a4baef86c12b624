// escape/FlatFormula.h: a compiled formula tree laid out as a straight list of
// operations, for evaluating it millions of times.
//
// The operations are the tree's own, called in the tree's own order (right
// operand before left, operands before the node), each writing its own place,
// so every value is the one TCQParser::Evaluate gives, bit for bit; only the
// walk over the tree and its work stacks are gone.
#pragma once

#include <cstdint>
#include <vector>

#include "complex/QMath.h"

namespace orbitula {

class TCQParser;

class TFlatFormula {
public:
    /// The tree the parser holds now. A tree with an empty place (one that
    /// Evaluate would raise FormulaError on) gives a formula that never evaluates.
    explicit TFlatFormula(const TCQParser& parser);

    /// False when every evaluation fails whatever z and c are.
    bool CanEvaluate() const { return m_canEvaluate; }

    /// A squared modulus beyond which every later member is beyond 2 too,
    /// rounding included; infinity where no such bound is known. Only
    /// z^d + c with a real d >= 2 has one: from |z| > max(2.5, 2|c|) on, each
    /// member is more than 1.9 times the one before.
    double GrowthBound(const TComplex& c) const;

    /// Places an evaluation needs; Prepare fills the constant ones once.
    std::size_t PlaceCount() const { return m_constants.size(); }
    void Prepare(TComplex* places) const;

    /// f(z, c) into result, using places prepared by Prepare. ArithmeticError
    /// of an unguarded operation passes; FormulaError when !CanEvaluate().
    void Evaluate(const TComplex& z, const TComplex& c, TComplex* places, TComplex& result) const;

private:
    // The commonest operations run in place, with the very expressions of
    // CAdd, CSub, CMul and CSqr; every other one is called.
    enum class TOp : std::uint8_t { Add, Sub, Mul, Sqr, Unary, Binary };

    struct TStep {
        TOp Op;
        TUnaryFunc Unary;
        TBinaryFunc Binary;
        std::uint32_t Out;
        std::uint32_t Left;   // the operand of a unary step
        std::uint32_t Right;
    };

    template <bool kWithFma>
    void Run(TComplex* places) const;
#if defined(__x86_64__)
    void RunWithFma(TComplex* places) const;
#endif

    static constexpr std::uint32_t kZ = 0;
    static constexpr std::uint32_t kC = 1;

    std::vector<TComplex> m_constants;  // the initial places: z, c, a, the numbers, then results
    std::vector<TStep> m_steps;
    std::uint32_t m_result = 0;
    bool m_canEvaluate = false;
    bool m_squarePlusC = false;  // the steps are z^2, then that plus c
    bool m_powerPlusC = false;
};

}  // namespace orbitula
