// window/SuperscriptMend.h: superscript digits typed or pasted into the
// formula field become "^" and the digit.
//
// A German keyboard on X11 composes the dead circumflex and "2" to "²", which
// no formula can hold; the user meant a power.
#pragma once

#include <QValidator>

namespace orbitula {

/// The text with every superscript digit (⁰ ¹ ² ³ ⁴ … ⁹) replaced by "^" and
/// the digit; position moves along with the text before it.
QString MendSuperscripts(const QString& text, int& position);

/// Mends every edit of the field it is set on, before the field reports it.
class TSuperscriptMend : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& position) const override;
};

}  // namespace orbitula
