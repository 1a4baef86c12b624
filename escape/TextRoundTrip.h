// escape/TextRoundTrip.h: a value written into a number field and read back.
#pragma once

namespace orbitula {

/// Store(ParseReal(FormatReal(x))) for a finite double, bit for bit, without
/// the texts: the 15 digits FormatReal keeps, scaled back as ParseReal scales
/// the text's digits. Returns false (out untouched) where the read-back value
/// lies beyond the double range, where the store would raise ArithmeticError.
/// Independent of the decimal separator; safe on any thread.
bool RoundTripThroughText(double x, double& out) noexcept;

}  // namespace orbitula
