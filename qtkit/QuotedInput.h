// qtkit/QuotedInput.h: a long input quoted short, so that a message naming it
// still fits on the screen: its start, "…", its end, and its length.
#pragma once

#include <QString>
#include <QStringView>

namespace orbitula {

/// Inputs up to this many characters are quoted whole.
inline constexpr qsizetype QuotedInputLimit = 60;

/// A count with its thousands set apart by a no-break space: "40 000".
QString GroupedCount(qsizetype count);

/// The input itself, or for a long one its start, "…" and its end; line
/// breaks and other control characters become blanks in the short form.
QString ShortInput(const QString& input);

/// "„abc“", or "„abc…xyz“ (40 000 Zeichen)" for a long input.
QString QuotedInput(const QString& input, QStringView open = u"\u201E", QStringView close = u"\u201C");

/// The message with the input it quotes (from its first ' „ or " to the last
/// matching one) quoted short, the length after the closing mark. A message
/// that is long without quoting anything is cut in the middle.
QString WithShortQuotes(const QString& message);

}  // namespace orbitula
