/*
 * Turns an evaluation path into JSON text. Each step becomes an object holding its 1-based number,
 * its operation, one or two operands, its result and its guard texts. The failing last step also
 * carries the fault message. Every value appears twice, as FormatReal text and as HexText.
 */
#include "cli/PathJson.h"

#include "cli/Json.h"
#include "runtime/NumText.h"
#include "workbench/ComputationPath.h"
#include "workbench/PathTable.h"

namespace orbitula::cli {

namespace {

std::string From(const TPathOperand& operand)
{
    switch (operand.Source) {
    // A variable operand is written as its single character, and a step operand as "#" followed by
    // operand.Step.
    case TPathOperand::TSource::Variable: return std::string(1, static_cast<char>(operand.Variable));
    case TPathOperand::TSource::Step: return "#" + std::to_string(operand.Step);
    case TPathOperand::TSource::Number: break;
    }
    // The Number source reaches this line and reads "number"; its actual value is given by the
    // value members.
    return "number";
}

std::string Operand(const TPathOperand& operand)
{
    return "{\"from\":" + JsonString(From(operand)) + "," + ValueMembers(operand.Value.Re, operand.Value.Im) + "}";
}

}  // namespace

std::string ValueMembers(double re, double im)
{
    return "\"re\":" + JsonString(FormatReal(re)) + ",\"im\":" + JsonString(FormatReal(im)) +
           ",\"re_hex\":" + JsonString(HexText(re)) + ",\"im_hex\":" + JsonString(HexText(im));
}

std::string StepsJson(const TComputationPath& path)
{
    std::string out = "\"steps\":[";
    for (std::size_t i = 0; i < path.Steps.size(); ++i) {
        const TPathStep& step = path.Steps[i];
        // Only the last step of a path that ended in Fault counts as failed; its result is written
        // as null.
        const bool failed = path.End == TPathEnd::Fault && i + 1 == path.Steps.size();
        if (i > 0) out += ',';
        out += "{\"n\":" + std::to_string(i + 1) + ",\"op\":" + JsonString(step.Operation) + ",\"operands\":[";
        out += Operand(step.Left);
        // A function step has only its Left operand, while every other step lists Left and Right.
        if (!step.Function) out += "," + Operand(step.Right);
        out += "],\"result\":";
        out += failed ? "null" : "{" + ValueMembers(step.Result.Re, step.Result.Im) + "}";
        out += ",\"guard\":";
        if (step.Guards.empty()) {
            out += "null";
        } else {
            std::u16string guards;
            for (const TGuardAnswer& answer : step.Guards) {
                // Several guard answers are joined into one string separated by "; ".
                if (!guards.empty()) guards += u"; ";
                guards += GuardText(answer);
            }
            out += JsonString(guards);
        }
        if (failed) out += ",\"failed\":" + JsonString(std::string(FaultMessage(path.Failure)));
        out += '}';
    }
    out += ']';
    return out;
}

}  // namespace orbitula::cli
