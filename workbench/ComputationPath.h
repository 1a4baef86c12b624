// workbench/ComputationPath.h: the "Rechenweg", how one evaluation came about.
//
// The path is recorded by the evaluation itself (an observer of TCNode::Evaluate),
// so its operations, their order (right operand before left) and every value are
// those of the untraced evaluation, bit for bit. Only values are recorded; the
// texts of a row are made when it is shown, so a path of a long formula is cheap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "complex/GuardNote.h"
#include "complex/Modulus.h"
#include "complex/QMath.h"

namespace orbitula {

class TWorkbench;

/// Where an operand of a step comes from.
struct TPathOperand {
    enum class TSource : std::uint8_t { Variable, Number, Step };
    TSource Source = TSource::Number;
    char16_t Variable = 0;    // u'z', u'c' or u'a'
    std::uint32_t Step = 0;   // 1-based, for TSource::Step
    TComplex Value{};
};

struct TPathStep {
    std::u16string_view Operation;  // "+", "-", "*", "/", "^" or the function's name
    bool Function = false;          // then Left is its argument and Right is unused
    TPathOperand Left;
    TPathOperand Right;
    TComplex Result{};                // as stored; unset where the step failed
    std::vector<TGuardAnswer> Guards; // the guards that answered inside, in order
};

/// How the path ends.
enum class TPathEnd {
    Result,      // f(z,c) computed
    Fault,       // the last step raised Failure
    EmptySlot,   // the formula has a place without content: no step is to blame
    BadInput,    // a number text is no number or beyond the double range
};

struct TComputationPath {
    TComplex Z{};
    TComplex C{};
    std::vector<TPathStep> Steps;
    TPathEnd End = TPathEnd::Result;
    Fault Failure = Fault::Overflow;   // for TPathEnd::Fault
    std::u16string InputMessage;       // for TPathEnd::BadInput: the error box's text
    TComplex Result{};                 // for TPathEnd::Result
    /// What a transfer does with the result: the 15-digit texts it writes into
    /// the z fields, their values read back (the next member), and the modulus.
    std::u16string ReText;
    std::u16string ImText;
    TPoint Next{};
    Ext Modulus = 0;
};

/// Compiles the formula and evaluates it for z and c, recording every step.
TComputationPath TracePath(std::u16string_view formula, const TComplex& z, const TComplex& c);
/// The same from the four number texts, read as "1. Rechne" reads the fields.
TComputationPath TraceTexts(std::u16string_view formula, std::u16string_view zRe, std::u16string_view zIm,
                            std::u16string_view cRe, std::u16string_view cIm);
/// How member n of the lists leads to member n+1: its values, the c fields and
/// the formula field. n beyond the members gives an empty BadInput path.
TComputationPath TraceMember(const TWorkbench& workbench, std::size_t n);
/// How "1. Rechne" computes from the fields as they stand.
TComputationPath TraceFields(const TWorkbench& workbench);

}  // namespace orbitula
