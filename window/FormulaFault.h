// window/FormulaFault.h: where a formula goes wrong, in words for the formula
// field's tooltip; the notice of a failed computation stays as it is.
#pragma once

#include <QString>

namespace orbitula {

/// "Fehler an Stelle 3: „zz“ ist weder Zahl noch Variable noch Funktion.",
/// empty for a formula that compiles without an empty slot.
QString FormulaFaultText(const QString& formula);

}  // namespace orbitula
