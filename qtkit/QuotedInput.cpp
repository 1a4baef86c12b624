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
    // An input quoted with ' or " may hold the mark itself: such a quote ends
    // at the message's last mark. The messages quote names with „“, several in
    // one message: each of those ends at the next closing mark.
    static constexpr std::pair<char16_t, char16_t> kMarks[] = {{u'\'', u'\''}, {u'\u201E', u'\u201C'}, {u'"', u'"'}};
    QString out;
    qsizetype from = 0;
    for (;;) {
        qsizetype open = -1;
        qsizetype close = -1;
        for (const auto& [opening, closing] : kMarks) {
            const qsizetype at = message.indexOf(QChar(opening), from);
            if (at < 0 || (open >= 0 && at > open)) continue;
            const qsizetype end = closing == u'\u201C' ? message.indexOf(QChar(closing), at + 1)
                                                       : message.lastIndexOf(QChar(closing));
            if (end <= at) continue;
            open = at;
            close = end;
        }
        if (open < 0) break;
        const QString input = message.mid(open + 1, close - open - 1);
        out += message.mid(from, open + 1 - from);
        out += input.size() <= QuotedInputLimit ? input : ShortInput(input);
        out += message[close];
        if (input.size() > QuotedInputLimit) out += Length(input.size());
        from = close + 1;
    }
    out += message.mid(from);
    if (out.size() <= kLongMessage) return out;
    const qsizetype half = kLongMessage / 2;
    return out.left(StartCut(out, half)) + QChar(0x2026) + out.mid(EndCut(out, out.size() - half));
}

}  // namespace orbitula
