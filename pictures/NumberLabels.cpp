/*
 * Turns the numbers the pictures print (ticks, short magnitudes, points) into QStrings that use
 * the current decimal separator.
 */
#include "pictures/NumberLabels.h"

#include <cmath>
#include <cstdio>

#include "runtime/NumText.h"
#include "view/TickText.h"
#include "workbench/Workbench.h"

namespace orbitula {

QString TickText(std::int64_t multiple, int mantissa, int exponent)
{
    return QString::fromStdU16String(TickNumber(multiple, mantissa, exponent));
}

QString ShortNumber(Ext value)
{
    // Sixty-four bytes hold any of the three formats below; %.0Lf is used only for magnitudes
    // under 1000.
    char buffer[64];
    const Ext magnitude = std::fabs(value);
    if (magnitude < 1000) {
        // %.2Lg keeps two significant digits: 2.345 gives "2.3" and 0.0123 gives "0.012". It would
        // turn 677 into "6.8e+02", so values from 100 up are printed whole instead.
        std::snprintf(buffer, sizeof buffer, "%.2Lg", value);
        if (magnitude >= 100) std::snprintf(buffer, sizeof buffer, "%.0Lf", value);
    } else {
        std::snprintf(buffer, sizeof buffer, "%.1Le", value);
    }
    QString text = QString::fromLatin1(buffer);
    // "4.4e+22" -> "4,4E22"
    const qsizetype e = text.indexOf(u'e');
    if (e >= 0) {
        QString exponent = text.mid(e + 1);
        if (exponent.startsWith(u'+')) exponent.remove(0, 1);
        const bool minus = exponent.startsWith(u'-');
        if (minus) exponent.remove(0, 1);
        while (exponent.size() > 1 && exponent.startsWith(u'0')) exponent.remove(0, 1);
        text = text.left(e) + u'E' + (minus ? QStringLiteral("-") : QString()) + exponent;
    }
    text.replace(u'.', QChar(DecimalSeparator()));
    return text;
}

QString PointText(const QString& name, const std::u16string& re, const std::u16string& im)
{
    // Only a leading '-' on the imaginary text counts as negative; ImaginaryTail receives both the
    // flag and the text.
    const bool negative = !im.empty() && im.front() == u'-';
    return name + QStringLiteral(" = ") + QString::fromStdU16String(re + ImaginaryTail(negative, im));
}

}  // namespace orbitula
