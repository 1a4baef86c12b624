/*
 * Computes the modulus with Arith's checked extended-precision steps.
 */
#include "complex/Modulus.h"

namespace orbitula {

Ext Modulus(Ext re, Ext im) { return Sqrt(Add(Mul(re, re), Mul(im, im))); }

}  // namespace orbitula
