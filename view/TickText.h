// view/TickText.h: the number beside an axis tick, in the current decimal separator.
#pragma once

#include <cstdint>
#include <string>

namespace orbitula {

/// multiple x mantissa x 10^exponent, written exactly ("-1,5", "0,002", "2E300").
std::u16string TickNumber(std::int64_t multiple, int mantissa, int exponent);

}  // namespace orbitula
