#include "window/FormulaEdit.h"

#include <QPainter>

#include "window/SuperscriptMend.h"

namespace orbitula {

TFormulaEdit::TFormulaEdit(QWidget* parent) : QLineEdit(parent)
{
    setFrame(false);
    setTextMargins(3, 3, 3, 3);
    setValidator(new TSuperscriptMend(this));
}

void TFormulaEdit::Selection(int& start, int& length) const
{
    if (!hasFocus()) {
        start = m_savedStart;
        length = m_savedLength;
    } else if (hasSelectedText()) {
        start = selectionStart();
        length = static_cast<int>(selectedText().size());
    } else {
        start = cursorPosition();
        length = 0;
    }
}

void TFormulaEdit::PlaceCaret(int position)
{
    setCursorPosition(position);
    m_savedStart = cursorPosition();
    m_savedLength = 0;
}

void TFormulaEdit::focusOutEvent(QFocusEvent* event)
{
    // Taken before the base class deselects.
    if (hasSelectedText()) {
        m_savedStart = selectionStart();
        m_savedLength = static_cast<int>(selectedText().size());
    } else {
        m_savedStart = cursorPosition();
        m_savedLength = 0;
    }
    QLineEdit::focusOutEvent(event);
}

void TFormulaEdit::paintEvent(QPaintEvent* event)
{
    QLineEdit::paintEvent(event);
    QPainter painter(this);
    const QPalette& pal = palette();
    // Flat bevel: one shadow line outside, the rest of the 3 pixels button face.
    painter.fillRect(QRect(0, 0, width(), 3), pal.button());
    painter.fillRect(QRect(0, height() - 3, width(), 3), pal.button());
    painter.fillRect(QRect(0, 0, 3, height()), pal.button());
    painter.fillRect(QRect(width() - 3, 0, 3, height()), pal.button());
    painter.setPen(pal.color(QPalette::Mid));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

}  // namespace orbitula
