// The fused round trip of the escape engine against what the workbench does:
// FormatReal, then ParseReal and the store into a double. The input is a run
// of doubles (8 bytes each, little-endian bit patterns) after one byte that
// picks the separator; every finite double, and its two neighbours, must give
// the same bits, or the same overflow, both ways; a pair of them through the
// two-part round trip too. The same doubles, four at a time, check the
// extended sums and products done in doubles against the extended type.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "escape/ExtendedInDoubles.h"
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

void CheckPair(double re, double im)
{
    if (!(std::fabs(re) < 1e308) || !(std::fabs(im) < 1e308)) return;
    double both[2], one[2];
    RoundTripBothThroughText(re, im, both[0], both[1]);
    RoundTripThroughText(re, one[0]);
    RoundTripThroughText(im, one[1]);
    if (std::memcmp(both, one, sizeof both) != 0) {
        Fail("the two-part round trip differs from two single ones", FormatReal(re) + u" " + FormatReal(im));
    }
}

double StoredOrInfinity(Ext x)
{
    try {
        return Store(x);
    } catch (const ArithmeticError&) {
        return INFINITY;
    }
}

void ExpectBits(double a, double b, const char* what)
{
    if (std::memcmp(&a, &b, 8) != 0) Fail(what, FormatReal(a) + u" / " + FormatReal(b));
}

template <bool kWithFma>
void CheckInDoubles(double a, double b, double c, double d)
{
    double r;
    if (in_doubles::StoredSum(a, b, r)) ExpectBits(r, StoredOrInfinity(static_cast<Ext>(a) + b), "a sum in doubles");
    if (in_doubles::StoredProduct<kWithFma>(a, b, r)) {
        ExpectBits(r, StoredOrInfinity(static_cast<Ext>(a) * b), "a product in doubles");
    }
    if (in_doubles::StoredDifferenceOfProducts<kWithFma>(a, b, c, d, r)) {
        ExpectBits(r, StoredOrInfinity(static_cast<Ext>(a) * b - static_cast<Ext>(c) * d),
                   "a difference of products in doubles");
    }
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
    for (std::size_t i = 1; i + 32 <= size; i += 32) {
        double v[4];
        std::memcpy(v, data + i, sizeof v);
        if (!std::isfinite(v[0]) || !std::isfinite(v[1]) || !std::isfinite(v[2]) || !std::isfinite(v[3])) continue;
        CheckPair(v[0], v[1]);
        CheckInDoubles<true>(v[0], v[1], v[2], v[3]);
        CheckInDoubles<false>(v[0], v[1], v[2], v[3]);
    }
    return 0;
}
