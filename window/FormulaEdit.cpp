#include "window/FormulaEdit.h"

#include <limits>

#include <QPainter>
#include <QTimer>

#include "qtkit/AppFrame.h"
#include "window/FormulaFault.h"

namespace orbitula {

TFormulaEdit::TFormulaEdit(QWidget* parent) : QLineEdit(parent), m_limit(new TFormulaLimit(this))
{
    setFrame(false);
    setTextMargins(3, 3, 3, 3);
    setValidator(m_limit);
    // The limit is the validator's: the line edit's own would cut a paste without a word.
    setMaxLength(std::numeric_limits<int>::max());
    connect(this, &QLineEdit::textChanged, this, [this] {
        m_limit->Shown(text().size());
        ShowFault();
    });
    // Told once the edit has been undone, not in the middle of it.
    connect(this, &QLineEdit::inputRejected, this, [this] { QTimer::singleShot(0, this, &TFormulaEdit::TellRefused); });
}

void TFormulaEdit::TellRefused()
{
    const qsizetype refused = m_limit->TakeRefused();
    // A text the program set is kept whole; only a refused edit is told.
    if (refused == 0 || refused == text().size()) return;
    ShowWarning(window(), FormulaTooLongText(refused), QStringLiteral("FormulaTooLong"));
}

void TFormulaEdit::ShowFault() { setToolTip(FormulaFaultText(text())); }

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
