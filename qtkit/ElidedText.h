// qtkit/ElidedText.h: a one-line text that is too long for its label ends at
// a word, with "…", never in the middle of one; the label's tooltip holds it whole.
#pragma once

#include <QFontMetrics>
#include <QString>

class QLabel;

namespace orbitula {

/// The text, or its longest start that ends at a word and, with " …", fits
/// in width; where not even the first word fits, the text cut with "…".
QString ElideAtWords(const QString& text, const QFontMetrics& metrics, int width);

/// Shows text in label, shortened by ElideAtWords to the label's width now
/// and after every resize.
void SetElidedText(QLabel* label, const QString& text);

}  // namespace orbitula
