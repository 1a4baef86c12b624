/*
 * Turns a formula into the text for the formula field's tooltip. Text of blanks and control
 * characters only is reported as empty. Any other text is compiled with TCQParser, and the
 * parser's syntax error (fault, position and length) becomes a German sentence that names the
 * place and the reason.
 */
#include "window/FormulaFault.h"

#include <algorithm>

#include "parser/CQParser.h"
#include "qtkit/QuotedInput.h"

namespace orbitula {

namespace {

// Builds the reason from the kind of fault; at is the piece of the formula the error covers,
// quoted by QuotedInput.
QString Reason(const TSyntaxError& error, const QString& at)
{
    switch (error.Fault) {
    case TSyntaxFault::None: return {};
    case TSyntaxFault::Missing:
        return QStringLiteral("hier fehlt ein Operand (eine Zahl, eine Variable oder eine Klammer)");
    case TSyntaxFault::NotANumber:
        return QuotedInput(at) + QStringLiteral(" ist weder Zahl noch Variable (z, c, a) noch Funktion");
    case TSyntaxFault::TooLarge: return QStringLiteral("die Zahl ") + QuotedInput(at) + QStringLiteral(" ist zu gro\u00DF");
    case TSyntaxFault::Unclosed: return QStringLiteral("die Klammer \u201E(\u201C wird nicht geschlossen");
    case TSyntaxFault::Unopened: return QStringLiteral("die Klammer \u201E)\u201C schlie\u00DFt keine ge\u00F6ffnete");
    case TSyntaxFault::TooDeep:
        return QStringLiteral("mehr als %1 Ebenen tief verschachtelt (Klammern, Funktionen, rechte Operanden)")
            .arg(MaxNesting);
    }
    return {};
}

}  // namespace

QString FormulaFaultText(const QString& formula)
{
    // Blanks and control characters alone are no formula either.
    if (std::all_of(formula.begin(), formula.end(), [](QChar c) { return c.unicode() <= 32; })) {
        return QStringLiteral("Die Formel ist leer.");
    }
    TCQParser parser;
    parser.Compile(formula.toStdU16String());
    const TSyntaxError& error = parser.SyntaxError();
    if (error.Fault == TSyntaxFault::None) return {};
    // The position is 1-based, hence the position - 1 in mid. A position past the text's end, such
    // as 3 in the two-character "z+", takes the "am Ende" wording instead of a number.
    const auto position = static_cast<qsizetype>(error.Position);
    const QString at = formula.mid(position - 1, static_cast<qsizetype>(error.Length));
    const QString where = position > formula.size() ? QStringLiteral("Fehler am Ende der Formel: ")
                                                    : QStringLiteral("Fehler an Stelle %1: ").arg(position);
    return where + Reason(error, at) + u'.';
}

}  // namespace orbitula
