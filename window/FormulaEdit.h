// window/FormulaEdit.h: the formula field.
#pragma once

#include <QLineEdit>

#include "window/FormulaLimit.h"

namespace orbitula {

/// The formula field. A Qt line edit drops its selection when it loses the
/// focus; this one remembers it, so a keypad key (or the keyboard's way to a
/// key) still replaces what the user had selected. Drawn with a flat raised
/// bevel of 3 pixels instead of a frame. A superscript digit typed or pasted
/// into it arrives as "^" and the digit. An edit beyond the length limit is
/// refused with a message, and the tooltip says where the formula goes wrong.
class TFormulaEdit : public QLineEdit {
public:
    explicit TFormulaEdit(QWidget* parent);
    /// Selection start and length (0-based, UTF-16), or the caret and 0;
    /// while unfocused, as the field last had them.
    void Selection(int& start, int& length) const;
    /// Puts the caret at position with nothing selected, also for the
    /// unfocused field.
    void PlaceCaret(int position);

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void TellRefused();
    void ShowFault();

    TFormulaLimit* m_limit;
    int m_savedStart = 0;
    int m_savedLength = 0;
};

}  // namespace orbitula
