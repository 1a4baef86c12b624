// runtime/ExtHexText.h: an extended value in hexadecimal, as the C library's
// "%La" writes it for the x87 format (first digit: the integer bit and three
// fraction bits), from the value's fields alone.
#pragma once

#include <string>

#include "runtime/Arith.h"

namespace orbitula {

std::string ExtHexText(Ext value);

}  // namespace orbitula
