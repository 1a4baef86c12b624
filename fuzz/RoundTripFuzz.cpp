// The fused round trip of the escape engine against what the workbench does:
// FormatReal, then ParseReal and the store into a double. The input is a run
// of doubles (8 bytes each, little-endian bit patterns) after one byte that
// picks the separator; every finite double, and its two neighbours, must give
// the same bits, or the same overflow, both ways.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "escape/TextRoundTrip.h"
#include "fuzz/FuzzInput.h"
#include "runtime/Arith.h"
#include "runtime/NumText.h"

using namespace orbitula;
using orbitula::fuzz::Fail;

namespace {

void Check(double x)
{
    if (!std::isfinite(x)) return;
    double composed = 0;
    bool composedOk = true;
    try {
        composed = Store(ParseReal(FormatReal(x)));
    } catch (const ArithmeticError&) {
        composedOk = false;
    } catch (...) {
        Fail("the written text did not read back", FormatReal(x));
    }
    double fused = 0;
    const bool fusedOk = RoundTripThroughText(x, fused);
    if (fusedOk != composedOk) Fail("fused and composed round trips disagree on overflow", FormatReal(x));
    std::uint64_t a, b;
    std::memcpy(&a, &fused, 8);
    std::memcpy(&b, &composed, 8);
    if (composedOk && a != b) Fail("fused and composed round trips give other bits", FormatReal(x));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    const char16_t wanted = static_cast<char16_t>(data[0] < 0x80 ? data[0] : 0x60 + data[0]);
    SetDecimalSeparator(fuzz::SeparatorFrom(wanted));
    for (std::size_t i = 1; i + 8 <= size; i += 8) {
        double x;
        std::memcpy(&x, data + i, 8);
        Check(x);
        Check(std::nextafter(x, INFINITY));
        Check(std::nextafter(x, -INFINITY));
    }
    return 0;
}
