// runtime/RealFunctions.h: the real functions on extended values, computed
// with integer arithmetic only, so that every CPU gives the same bits.
//
// Each result is rounded once, to nearest, from an intermediate about 120 bits
// exact: the correctly rounded value but in the rarest cases. These functions
// raise nothing; the checks in Arith.h guard their domains, and a value beyond
// the extended range comes back as an infinity for Checked to report.
#pragma once

#include "runtime/Arith.h"

namespace orbitula::real {

Ext Exp(Ext t);                          // e^t; tiny values underflow to subnormals and 0
Ext Exp2(Ext t);                         // 2^t; exact for whole t
Ext Ln(Ext t);                           // t > 0; ln 1 = +0
Ext Log2(Ext t);                         // t > 0; exact for powers of two
Ext Atan(Ext t);                         // in [-pi/2, pi/2], keeps the sign of zero
void SinCos(Ext theta, Ext& s, Ext& c);  // |theta| < 2^63 (else both NaN); sin keeps the sign of zero

}  // namespace orbitula::real
