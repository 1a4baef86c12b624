/*
 * Builds and dresses the form's controls. Each Make function creates a widget under its parent,
 * gives it its object name and geometry through Place, and sets a design font. Colours go through
 * SetTextColour or SetBackground, which copy the widget's palette, change one role and set the
 * palette back. MakeButton calls FitCaption last, so the caption is measured with the button's
 * final font and size.
 */
#include "window/Controls.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

#include "qtkit/Fonts.h"
#include "window/GroupBox.h"

namespace orbitula {

// Only the red, green and blue bytes are used; any alpha byte in the value is dropped.
QColor Rgb(QRgb rgb) { return QColor::fromRgb(qRed(rgb), qGreen(rgb), qBlue(rgb)); }

void SetTextColour(QWidget* widget, QPalette::ColorRole role, QRgb rgb)
{
    // kWindowText leaves the palette as it is, so the control keeps the system's text colour;
    // passed to Rgb it would turn black, because its colour bytes are all zero.
    if (rgb == kWindowText) return;
    QPalette palette = widget->palette();
    palette.setColor(role, Rgb(rgb));
    widget->setPalette(palette);
}

void SetBackground(QWidget* widget, QPalette::ColorRole role, QRgb rgb)
{
    QPalette palette = widget->palette();
    palette.setColor(role, Rgb(rgb));
    widget->setPalette(palette);
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, int left, int top, int pixels, bool bold,
                  QRgb colour)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setFont(DesignFont(pixels, bold));
    // Otherwise the text takes ButtonText from the group box's background role.
    label->setForegroundRole(QPalette::WindowText);
    SetTextColour(label, QPalette::WindowText, colour);
    label->adjustSize();
    label->move(left, top);
    return label;
}

QLineEdit* MakeEdit(QWidget* parent, const char* name, int left, int top, int width, QRgb background, QRgb text)
{
    auto* edit = Place(new QLineEdit(parent), name, left, top, width, 21);
    edit->setFont(DesignFont(11, false));
    SetBackground(edit, QPalette::Base, background);
    SetTextColour(edit, QPalette::Text, text);
    return edit;
}

// The captions are sized for Tahoma; with a wider substitute font a caption
// shrinks until it fits instead of being clipped.
void FitCaption(QPushButton* button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.rect = button->rect();
    // The room is the content width the style leaves inside the button. An icon and a 4-pixel gap
    // are taken off it.
    int room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button).width();
    if (!button->icon().isNull()) room -= button->iconSize().width() + 4;
    QFont font = button->font();
    // The font shrinks one pixel at a time and stops at 7 pixels; at that size the caption is kept
    // even if it still does not fit.
    while (font.pixelSize() > 7 && QFontMetrics(font).horizontalAdvance(button->text()) > room) {
        font.setPixelSize(font.pixelSize() - 1);
    }
    button->setFont(font);
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, int left, int top, int width,
                        int height, int pixels, bool bold, QRgb colour)
{
    auto* button = Place(new QPushButton(caption, parent), name, left, top, width, height);
    button->setFont(DesignFont(pixels, bold));
    SetTextColour(button, QPalette::ButtonText, colour);
    // Opaque, so that a connector bar running underneath stays covered.
    button->setAutoFillBackground(true);
    // The button is kept from becoming an auto-default button when it gets the focus.
    button->setAutoDefault(false);
    FitCaption(button);
    return button;
}

QGroupBox* MakeGroupBox(QWidget* parent, const char* name, const QString& caption, int left, int top, int width,
                        int height)
{
    auto* box = Place(new TGroupBox(caption, parent), name, left, top, width, height);
    box->setFont(DesignFont(11, true));
    box->setAutoFillBackground(true);
    // Group boxes and panels fill with the Button role, the same role the client area paints its
    // background with.
    box->setBackgroundRole(QPalette::Button);
    return box;
}

QLabel* MakePanel(QWidget* parent, const char* name, const QString& caption, int left, int top, int width, int height)
{
    auto* panel = Place(new QLabel(caption, parent), name, left, top, width, height);
    // Panels are labels that centre their caption. They paint it in the WindowText role while
    // filling with the Button role.
    panel->setAlignment(Qt::AlignCenter);
    panel->setAutoFillBackground(true);
    panel->setBackgroundRole(QPalette::Button);
    panel->setForegroundRole(QPalette::WindowText);
    return panel;
}

}  // namespace orbitula
