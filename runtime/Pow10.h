// runtime/Pow10.h: the powers of ten that decimal scaling uses.
//
// Each is 10^k rounded to the nearest extended value (ties to even), generated
// from exact integers by tools/gen_pow10.py; repeated multiplication would not
// give these values above 10^27.
#pragma once

#include "runtime/Arith.h"

namespace orbitula {

extern const Ext kPow10Small[32];  // 10^k, k = 0 .. 31 (exact up to 10^27)
extern const Ext kPow10Mid[16];    // 10^(32 j), j = 0 .. 15
extern const Ext kPow10Large[10];  // 10^(512 j), j = 0 .. 9

}  // namespace orbitula
