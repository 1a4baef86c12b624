// Number texts: ParseReal raises nothing but ConversionError; every accepted
// value, and its double where storing does not overflow, formats without
// failing into a text that reads back; and reading a formatted text back and
// formatting it again gives the same text where no digits are lost on the way
// (values in the normal range of their format).
#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>
#include <string>

#include "fuzz/FuzzInput.h"
#include "runtime/Arith.h"
#include "runtime/NumText.h"

using namespace orbitula;
using orbitula::fuzz::Fail;

namespace {

bool InNormalRange(Ext v) { return v == 0 || std::fabs(v) >= std::numeric_limits<Ext>::min(); }

/// FormatReal of v, which must not fail and must read back.
std::u16string FormatChecked(Ext v, const char* what)
{
    std::u16string text;
    try {
        text = FormatReal(v);
    } catch (...) {
        Fail(what);
    }
    if (text.empty() || text.size() > 24) Fail("FormatReal wrote no number-sized text", text);
    return text;
}

void CheckRoundTrip(Ext v, const char* what)
{
    const std::u16string first = FormatChecked(v, what);
    Ext back = 0;
    try {
        back = ParseReal(first);
    } catch (const ConversionError&) {
        Fail("a text written by FormatReal does not read back", first);
    }
    // Below the normal range the value keeps fewer than 15 digits by design.
    if (!InNormalRange(v) || !InNormalRange(back)) return;
    const std::u16string second = FormatChecked(back, "FormatReal failed on a value read back");
    if (second != first) {
        Fail(("round trip changed the text to \"" + ToUtf8(second) + "\"").c_str(), first);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto [separator, text] = orbitula::fuzz::SplitInput(data, size, std::u16string::npos);
    SetDecimalSeparator(separator);

    Ext value = 0;
    try {
        value = ParseReal(text);
    } catch (const ConversionError& e) {
        const std::u16string_view quoted = std::u16string_view(text).substr(0, text.find(u'\0'));
        if (e.what() != "'" + ToUtf8(quoted) + "' ist kein gültiger Gleitkommawert") {
            Fail("the ConversionError does not quote the text", text);
        }
        return 0;
    } catch (const std::exception& e) {
        Fail((std::string("ParseReal raised another error: ") + e.what()).c_str(), text);
    } catch (...) {
        Fail("ParseReal raised something that is no std::exception", text);
    }
    if (!std::isfinite(value)) Fail("ParseReal delivered an infinity or NaN", text);

    CheckRoundTrip(value, "FormatReal failed on a parsed value");

    double stored = 0;
    try {
        stored = Store(value);
    } catch (const ArithmeticError& e) {
        if (e.kind() != Fault::Overflow || std::fabs(value) <= std::numeric_limits<double>::max()) {
            Fail("storing as a double raised something other than an overflow", text);
        }
        return 0;
    }
    CheckRoundTrip(stored, "FormatReal failed on the stored double");
    return 0;
}
