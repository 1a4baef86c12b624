// window/FormulaLimit.h: the formula field's length limit. An edit that would
// pass it is refused whole and the field says so; a formula is never cut.
#pragma once

#include <utility>

#include <QString>

#include "window/SuperscriptMend.h"

namespace orbitula {

/// The most characters the user can give the formula field.
inline constexpr int FormulaLimit = 32767;

/// Mends superscripts as TSuperscriptMend does and refuses an edit that makes
/// the formula longer than the limit and longer than it was. A longer text set
/// by the program (a session's formula) stays whole: it is what is computed.
class TFormulaLimit : public TSuperscriptMend {
public:
    using TSuperscriptMend::TSuperscriptMend;
    State validate(QString& input, int& position) const override;

    /// The field tells the length of the text it now shows.
    void Shown(qsizetype length) { m_shown = length; }
    /// The length of the last refused text, 0 for none; taking it clears it.
    qsizetype TakeRefused() const { return std::exchange(m_refused, 0); }

private:
    qsizetype m_shown = 0;
    mutable qsizetype m_refused = 0;
};

/// What the field says when it refused a text of this length.
QString FormulaTooLongText(qsizetype refused);

}  // namespace orbitula
