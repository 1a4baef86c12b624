// runtime/Errors.h: the three error kinds of the system.
//
// Handlers never tell them apart; the kind only decides the message that the
// application frame shows when an error escapes a command.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace orbitula {

enum class Fault { InvalidOperation, DivisionByZero, Overflow };

/// A floating-point fault: an invalid operation, a division by zero or an
/// overflow. The message is the fixed German text of the kind (UTF-8).
class ArithmeticError : public std::runtime_error {
public:
    explicit ArithmeticError(Fault kind);
    Fault kind() const noexcept { return m_kind; }

private:
    Fault m_kind;
};

/// A text that is not a number. The message (UTF-8) quotes the text unchanged.
class ConversionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A formula tree with an empty place was evaluated. The user never sees the text.
class FormulaError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The German message of a fault kind, UTF-8.
const char* FaultMessage(Fault kind) noexcept;

/// The text an error box shows for a message: a "." is appended when the last
/// character's code is above that of "."; anything else is left as it is.
std::u16string WithClosingPeriod(std::u16string_view message);

}  // namespace orbitula
