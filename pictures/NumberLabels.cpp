#include "pictures/NumberLabels.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "runtime/NumText.h"
#include "workbench/Workbench.h"

namespace orbitula {

QString TickText(std::int64_t multiple, int mantissa, int exponent)
{
    const QChar separator(DecimalSeparator());
    if (multiple == 0) return QStringLiteral("0");
    if (exponent > 15 || exponent < -20) {
        // Far from 1 the 15 digits of the number text are plenty.
        const Ext value = ScaleByPowerOfTen(static_cast<Ext>(multiple) * mantissa, exponent);
        return QString::fromStdU16String(FormatReal(value));
    }
    const bool negative = multiple < 0;
    QString digits = QString::number(static_cast<unsigned long long>(std::llabs(multiple)) * static_cast<unsigned>(mantissa));
    if (exponent >= 0) {
        digits += QString(exponent, u'0');
    } else {
        const int decimals = -exponent;
        if (digits.size() <= decimals) digits = QString(decimals - digits.size() + 1, u'0') + digits;
        digits.insert(digits.size() - decimals, separator);
        while (digits.endsWith(u'0')) digits.chop(1);
        if (digits.endsWith(separator)) digits.chop(1);
    }
    return negative ? u'-' + digits : digits;
}

QString ShortNumber(Ext value)
{
    char buffer[64];
    const Ext magnitude = std::fabs(value);
    if (magnitude < 1000) {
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
    const bool negative = !im.empty() && im.front() == u'-';
    return name + QStringLiteral(" = ") + QString::fromStdU16String(re + ImaginaryTail(negative, im));
}

}  // namespace orbitula
