/*
 * Length check for the formula field's validator, and the message for a refused edit.
 */
#include "window/FormulaLimit.h"

#include "qtkit/QuotedInput.h"

namespace orbitula {

QValidator::State TFormulaLimit::validate(QString& input, int& position) const
{
    const State mended = TSuperscriptMend::validate(input, position);
    // Refuses only a text longer than both the limit and the shown text, so an overlong
    // program-set formula can still shrink; m_refused keeps the length for the later message.
    if (input.size() > FormulaLimit && input.size() > m_shown) {
        m_refused = input.size();
        return Invalid;
    }
    return mended;
}

QString FormulaTooLongText(qsizetype refused)
{
    return QStringLiteral("Die Formel w\u00E4re %1 Zeichen lang; das Formelfeld fasst h\u00F6chstens %2 Zeichen. "
                          "Die Eingabe wurde nicht \u00FCbernommen.")
        .arg(GroupedCount(refused), GroupedCount(FormulaLimit));
}

}  // namespace orbitula
