// window/Controls.h: the factories that place and dress the window's
// controls: name, position, size, font and colours as the design gives them.
#pragma once

#include <QColor>
#include <QPalette>
#include <QString>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace orbitula {

constexpr QRgb kGreen = 0x008000;
constexpr QRgb kBlue = 0x0000FF;
constexpr QRgb kMaroon = 0x800000;
constexpr QRgb kRed = 0xFF0000;
constexpr QRgb kBlack = 0x000000;
constexpr QRgb kWhite = 0xFFFFFF;
// Marks a control that keeps the system's window-text colour.
constexpr QRgb kWindowText = 0xFF000000;

QColor Rgb(QRgb rgb);
void SetTextColour(QWidget* widget, QPalette::ColorRole role, QRgb rgb);
void SetBackground(QWidget* widget, QPalette::ColorRole role, QRgb rgb);

template <typename T>
T* Place(T* widget, const char* name, int left, int top, int width, int height)
{
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(left, top, width, height);
    return widget;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, int left, int top, int pixels, bool bold,
                  QRgb colour);
QLineEdit* MakeEdit(QWidget* parent, const char* name, int left, int top, int width, QRgb background, QRgb text);
/// Shrinks the caption's font until the caption fits the button.
void FitCaption(QPushButton* button);
QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, int left, int top, int width,
                        int height, int pixels, bool bold, QRgb colour);
QGroupBox* MakeGroupBox(QWidget* parent, const char* name, const QString& caption, int left, int top, int width,
                        int height);
QLabel* MakePanel(QWidget* parent, const char* name, const QString& caption, int left, int top, int width, int height);

}  // namespace orbitula
