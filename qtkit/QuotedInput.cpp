#include "qtkit/QuotedInput.h"

#include <utility>

namespace orbitula {

namespace {

constexpr qsizetype kKept = 24;            // characters kept at either end of a long input
constexpr qsizetype kLongMessage = 2000;  // beyond this a message without a quote is cut

// A cut never splits a surrogate pair.
qsizetype StartCut(const QString& text, qsizetype at)
{
    return at > 0 && at < text.size() && text[at].isLowSurrogate() ? at - 1 : at;
}

qsizetype EndCut(const QString& text, qsizetype at)
{
    return at > 0 && at < text.size() && text[at].isLowSurrogate() ? at + 1 : at;
}

QString Visible(QString text)
{
    for (QChar& c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) c = u' ';
    }
    return text;
}

QString Length(qsizetype count) { return QStringLiteral(" (") + GroupedCount(count) + QStringLiteral(" Zeichen)"); }

}  // namespace

QString GroupedCount(qsizetype count)
{
    QString digits = QString::number(count < 0 ? -count : count);
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3) digits.insert(at, QChar(0x00A0));
    return count < 0 ? u'-' + digits : digits;
}

QString ShortInput(const QString& input)
{
    if (input.size() <= QuotedInputLimit) return input;
    const qsizetype head = StartCut(input, kKept);
    const qsizetype tail = EndCut(input, input.size() - kKept);
    return Visible(input.left(head)) + QChar(0x2026) + Visible(input.mid(tail));
}

QString QuotedInput(const QString& input, QStringView open, QStringView close)
{
    QString quoted = open.toString() + ShortInput(input) + close.toString();
    if (input.size() > QuotedInputLimit) quoted += Length(input.size());
    return quoted;
}

QString WithShortQuotes(const QString& message)
{
    static constexpr std::pair<char16_t, char16_t> kMarks[] = {{u'\'', u'\''}, {u'\u201E', u'\u201C'}, {u'"', u'"'}};
    qsizetype first = -1;
    qsizetype last = -1;
    for (const auto& [open, close] : kMarks) {
        const qsizetype at = message.indexOf(QChar(open));
        if (at < 0 || (first >= 0 && at > first)) continue;
        const qsizetype end = message.lastIndexOf(QChar(close));
        if (end <= at) continue;
        first = at;
        last = end;
    }
    if (first >= 0) {
        const QString input = message.mid(first + 1, last - first - 1);
        if (input.size() <= QuotedInputLimit) return message;
        return message.left(first + 1) + ShortInput(input) + message[last] + Length(input.size()) +
               message.mid(last + 1);
    }
    if (message.size() <= kLongMessage) return message;
    const qsizetype half = kLongMessage / 2;
    return message.left(StartCut(message, half)) + QChar(0x2026) +
           message.mid(EndCut(message, message.size() - half));
}

}  // namespace orbitula
