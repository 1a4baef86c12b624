/*
 * Records how one evaluation of a formula runs, step by step, into a TComputationPath. TracePath
 * seeds a fresh TCQParser with z and c, compiles the formula and evaluates it with a TPathRecorder
 * as observer. Each leaf becomes an operand on the recorder's stack; each applied or failed
 * operation becomes a step that pops its operands and, when applied, pushes its result as a new
 * operand. Exceptions from compiling or evaluating are mapped to the path's End. TraceTexts and
 * TraceMember first build z and c from field texts or from an orbit member, turn a failure there
 * into a BadInput path, and only then call TracePath; TraceFields feeds TraceTexts from the
 * workbench fields.
 */
#include "workbench/ComputationPath.h"

#include <exception>

#include "complex/QMath2.h"
#include "parser/CQParser.h"
#include "parser/EvalObserver.h"
#include "parser/Keywords.h"
#include "runtime/NumText.h"
#include "workbench/Workbench.h"

namespace orbitula {

namespace {

// Binary nodes are named by comparing their function pointer with the five arithmetic functions.
// Any other node is named by the keyword whose Operation is its unary function. A pointer matched
// by neither gives "?", so an operation without a name still yields a row.
std::u16string_view OperationName(const TCNode& node)
{
    if (node.Kind == nkBinary) {
        if (node.BinaryFunc == &CAdd) return u"+";
        if (node.BinaryFunc == &CSub) return u"-";
        if (node.BinaryFunc == &CMul) return u"*";
        if (node.BinaryFunc == &CDiv) return u"/";
        if (node.BinaryFunc == &CPower) return u"^";
        return u"?";
    }
    for (const TKeyword& keyword : KeywordTable) {
        if (keyword.Operation == node.UnaryFunc) return keyword.Name;
    }
    return u"?";
}

/// Keeps the operands as a postfix evaluation would: the walk reads a subtree
/// whole before its left sibling, so an operation's operands are the top of
/// the stack, the left one (read last) on top.
class TPathRecorder : public TEvalObserver {
public:
    // Holds references: the parser and the path must outlive the recorder, as they do in
    // TracePath, where all three are locals.
    TPathRecorder(const TCQParser& parser, TComputationPath& path) : m_parser(parser), m_path(path) {}

    // A leaf counts as a variable only when it points at the parser's own Z, C or A. A literal
    // number that happens to equal z is still a Number operand.
    void Leaf(const TCNode& node) override
    {
        TPathOperand operand;
        operand.Value = *node.Value;
        if (node.Value == &m_parser.Z) operand.Variable = u'z';
        else if (node.Value == &m_parser.C) operand.Variable = u'c';
        else if (node.Value == &m_parser.A) operand.Variable = u'a';
        operand.Source = operand.Variable ? TPathOperand::TSource::Variable : TPathOperand::TSource::Number;
        m_operands.push_back(operand);
    }

    void Applied(const TCNode& node, const TComplex& left, const TComplex* right, const TComplex& result,
                 std::vector<TGuardAnswer>& guards) override
    {
        // The returned reference stays valid here because only m_operands grows below, not Steps.
        TPathStep& step = Record(node, left, right, guards);
        step.Result = result;
        TPathOperand produced;
        produced.Source = TPathOperand::TSource::Step;
        // Record has already appended this step, so Steps.size() is its 1-based number. The first
        // operation pushes an operand with Step 1, which a later step shows as "#1".
        produced.Step = static_cast<std::uint32_t>(m_path.Steps.size());
        produced.Value = result;
        m_operands.push_back(produced);
    }

    // No result is pushed for a failed operation. End and Failure are set here, and TracePath sets
    // them again when an ArithmeticError reaches it.
    void Failed(const TCNode& node, const TComplex& left, const TComplex* right, Fault kind,
                std::vector<TGuardAnswer>& guards) override
    {
        Record(node, left, right, guards);
        m_path.End = TPathEnd::Fault;
        m_path.Failure = kind;
    }

private:
    TPathOperand Pop(const TComplex& value)
    {
        // The fallback keeps the evaluator's own value, so the row still shows a number; Variable
        // and Step stay 0.
        if (m_operands.empty()) return {TPathOperand::TSource::Number, 0, 0, value};  // cannot happen
        const TPathOperand operand = m_operands.back();
        m_operands.pop_back();
        return operand;
    }

    // Pops the left operand before the right, because the left one was pushed last. Swapping the
    // two pops would swap the operand columns of every binary row. A function step pops only its
    // argument.
    TPathStep& Record(const TCNode& node, const TComplex& left, const TComplex* right,
                      std::vector<TGuardAnswer>& guards)
    {
        TPathStep& step = m_path.Steps.emplace_back();
        step.Operation = OperationName(node);
        step.Function = right == nullptr;
        step.Left = Pop(left);
        if (right) step.Right = Pop(*right);
        // The step takes over the guard answers the evaluator passed for this operation.
        step.Guards = std::move(guards);
        return step;
    }

    const TCQParser& m_parser;
    TComputationPath& m_path;
    // The operand stack: values of leaves and of applied steps that no later step has consumed
    // yet.
    std::vector<TPathOperand> m_operands;
};

}  // namespace

TComputationPath TracePath(std::u16string_view formula, const TComplex& z, const TComplex& c)
{
    // Z and C are set before compiling, so the input rows show them however the path ends.
    TComputationPath path;
    path.Z = z;
    path.C = c;
    TCQParser parser;
    parser.Z = z;
    parser.C = c;
    TPathRecorder recorder(parser, path);
    TComplex r{};
    try {
        // Compiling and evaluating share one try, so a FormulaError from either ends the path as
        // an empty slot.
        parser.Compile(formula);
        parser.Evaluate(r, &recorder);
    } catch (const ArithmeticError& e) {
        // The recorder has noted the step; an error of no step cannot arise.
        path.End = TPathEnd::Fault;
        path.Failure = e.kind();
        return path;
    } catch (const FormulaError&) {
        path.End = TPathEnd::EmptySlot;
        return path;
    } catch (...) {
        // Out of memory while compiling: TryEvaluate absorbs it alike.
        path.End = TPathEnd::EmptySlot;
        return path;
    }
    // Only a complete evaluation fills the transfer fields. ReText and ImText are the texts
    // written into the z fields, and Next is what reading them back gives, which may differ from
    // Result in the last bits.
    path.End = TPathEnd::Result;
    path.Result = r;
    path.ReText = FormatReal(r.Re);
    path.ImText = FormatReal(r.Im);
    path.Next = {ParseReal(path.ReText), ParseReal(path.ImText)};
    // The modulus is taken from the stored result r, not from the read-back Next.
    path.Modulus = Modulus(r.Re, r.Im);
    return path;
}

TComputationPath TraceTexts(std::u16string_view formula, std::u16string_view zRe, std::u16string_view zIm,
                            std::u16string_view cRe, std::u16string_view cIm)
{
    TCQParser parser;
    try {
        // Only the Z and C that ReadNumberFields leaves in this throwaway parser are used;
        // TracePath builds its own parser.
        ReadNumberFields(parser, zRe, zIm, cRe, cIm);
    } catch (const std::exception& e) {
        TComputationPath path;
        path.End = TPathEnd::BadInput;
        path.InputMessage = WithClosingPeriod(FromUtf8(e.what()));
        return path;
    }
    return TracePath(formula, parser.Z, parser.C);
}

TComputationPath TraceMember(const TWorkbench& workbench, std::size_t n)
{
    const TViewFields& view = workbench.View();
    TCQParser parser;
    try {
        // An n past the orbit throws into the handler below, so it becomes a BadInput path rather
        // than an out-of-range read.
        if (n >= workbench.Orbit().size()) throw ConversionError("Dieses Glied gibt es nicht");
        // The member as the z fields hold it after its transfer, then c as the fields give it.
        const TPoint& member = workbench.Orbit()[n];
        // z is stored from the member's values, not read from the Edit1 and Edit2 texts, while c
        // is parsed from the Edit3 and Edit4 texts and then stored. Any std::exception thrown here
        // also ends as BadInput.
        parser.Z.Re = Store(member.Re);
        parser.Z.Im = Store(member.Im);
        parser.C.Re = Store(ParseReal(view.Edit3));
        parser.C.Im = Store(ParseReal(view.Edit4));
    } catch (const std::exception& e) {
        TComputationPath path;
        path.End = TPathEnd::BadInput;
        path.InputMessage = WithClosingPeriod(FromUtf8(e.what()));
        return path;
    }
    return TracePath(view.Edit7, parser.Z, parser.C);
}

TComputationPath TraceFields(const TWorkbench& workbench)
{
    const TViewFields& view = workbench.View();
    // Edit7 is the formula, Edit1 and Edit2 are the z texts and Edit3 and Edit4 are the c texts,
    // in TraceTexts' parameter order.
    return TraceTexts(view.Edit7, view.Edit1, view.Edit2, view.Edit3, view.Edit4);
}

}  // namespace orbitula
