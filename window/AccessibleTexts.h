// window/AccessibleTexts.h: the German names and descriptions that a
// screen reader speaks for the window's controls.
#pragma once

class QLabel;
class QPushButton;
class QString;
class QWidget;

namespace orbitula {

struct TKeypadKey;

void Describe(QWidget* widget, const QString& name, const QString& description);
/// spoken: how the caption is said (UTF-8); null for the caption itself.
void DescribeKey(QPushButton* button, const TKeypadKey& key, const char* spoken);

/// The banner's verdict as its description, announced to a screen reader
/// when it changes; call after each change of the banner's text.
void DescribeVerdict(QLabel* banner);

}  // namespace orbitula
