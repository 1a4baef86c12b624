// pictures/NumberLabels.h: the short number texts of the pictures, in the
// current decimal separator: axis ticks, the modulus beside an arrow, and a
// point as the status line shows it.
#pragma once

#include <cstdint>
#include <string>

#include <QString>

#include "runtime/Arith.h"

namespace orbitula {

/// multiple x mantissa x 10^exponent, written exactly ("-1,5", "0,002", "2E300").
QString TickText(std::int64_t multiple, int mantissa, int exponent);

/// Two significant digits, with an exponent from 1000 on: "4,4E22", "677", "2,3".
QString ShortNumber(Ext value);

/// "c = -0,75 + i* 0,1" or "z = 1 + i* (-0,5)", in the form of the sequence entries.
QString PointText(const QString& name, const std::u16string& re, const std::u16string& im);

}  // namespace orbitula
