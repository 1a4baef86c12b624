#include "window/SuperscriptMend.h"

namespace orbitula {

namespace {

// The digit a superscript digit stands for, or 0.
char16_t Digit(char16_t c)
{
    switch (c) {
    case u'\u2070': return u'0';
    case u'\u00B9': return u'1';
    case u'\u00B2': return u'2';
    case u'\u00B3': return u'3';
    default: return c >= u'\u2074' && c <= u'\u2079' ? static_cast<char16_t>(u'4' + (c - u'\u2074')) : 0;
    }
}

}  // namespace

QString MendSuperscripts(const QString& text, int& position)
{
    QString out;
    out.reserve(text.size());
    int moved = position;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t digit = Digit(text[i].unicode());
        if (!digit) {
            out += text[i];
            continue;
        }
        out += u'^';
        out += QChar(digit);
        if (i < position) ++moved;
    }
    position = moved;
    return out;
}

QValidator::State TSuperscriptMend::validate(QString& input, int& position) const
{
    // The line edit takes a changed text as the user's edit, caret included.
    input = MendSuperscripts(input, position);
    return Acceptable;
}

}  // namespace orbitula
