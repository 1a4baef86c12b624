/*
 * Builds the picture window's cycle line from the exact repeat, if any, and the period the members
 * approach; with neither known it stays empty.
 */
#include "pictures/CycleText.h"

namespace orbitula {

QString CycleText(const TCycle* cycle, std::size_t approached)
{
    const QString approach = QStringLiteral("n\u00E4hert sich Periode %1").arg(approached);
    if (!cycle) return approached > 0 ? approach : QString();
    QString text = QStringLiteral("Periode %1 ab z%2").arg(cycle->Period).arg(cycle->From);
    // The approach is added only when it names a different period than the repeat.
    if (approached > 0 && approached != cycle->Period) text += QStringLiteral(" \u00B7 ") + approach;
    return text;
}

}  // namespace orbitula
