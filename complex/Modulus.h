// complex/Modulus.h: a point of a plane in extended precision, and its modulus.
#pragma once

#include "runtime/Arith.h"

namespace orbitula {

/// A point of the z- or c-plane. The workbench keeps sequence members as the
/// values of their texts, which may lie beyond the double range.
struct TPoint {
    Ext Re = 0;
    Ext Im = 0;
    bool operator==(const TPoint&) const = default;
};

/// The modulus sqrt(re^2 + im^2), every step in extended precision and checked.
Ext Modulus(Ext re, Ext im);

}  // namespace orbitula
