// escape/TextRoundTrip.h: a value written into a number field and read back.
#pragma once

namespace orbitula {

/// Store(ParseReal(FormatReal(x))) for a finite double, bit for bit, without
/// the texts: the 15 digits FormatReal keeps, scaled back as ParseReal scales
/// the text's digits. Returns false (out untouched) where the read-back value
/// lies beyond the double range, where the store would raise ArithmeticError.
/// Equal to the composition for every separator that FormatReal's texts do not
/// otherwise contain (not a digit, "E", "e", "+", "-", a blank or NUL; see
/// IsPlainSeparator); independent of the separator; safe on any thread.
bool RoundTripThroughText(double x, double& out) noexcept;

/// Both parts of a member at once, as RoundTripThroughText gives each, for
/// parts whose read-back stays in the double range (below 1e308).
void RoundTripBothThroughText(double re, double im, double& outRe, double& outIm) noexcept;

/// Whether texts written with this separator read back as the number written.
bool IsPlainSeparator(char16_t separator) noexcept;

}  // namespace orbitula
