/*
 * Gives each fault kind its fixed German message, used by ArithmeticError, and applies the
 * error-box period rule.
 */
#include "runtime/Errors.h"

namespace orbitula {

const char* FaultMessage(Fault kind) noexcept
{
    switch (kind) {
    case Fault::InvalidOperation: return "Ungültige Gleitkommaoperation";
    case Fault::DivisionByZero: return "Gleitkommadivision durch Null";
    case Fault::Overflow: return "Gleitkommaüberlauf";
    }
    return "";
}

std::u16string WithClosingPeriod(std::u16string_view message)
{
    std::u16string out(message);
    // So "Fehler" gains a period, while text ending in "!" or ")" stays as it is, their codes
    // lying below ".".
    if (!out.empty() && out.back() > u'.') out += u'.';
    return out;
}

ArithmeticError::ArithmeticError(Fault kind) : std::runtime_error(FaultMessage(kind)), m_kind(kind) {}

}  // namespace orbitula
