// workbench/Keypad.h: the formula keypad without a window.
//
// Each key puts its text into the formula field in place of the selection; the
// window draws the keys and calls InsertToken from its click handler.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace orbitula {

class TWorkbench;

struct TKeypadKey {
    const char* Name;               // the control's name, e.g. "Bsin"
    std::u16string_view Caption;    // what the key shows; empty: the decimal separator
    std::u16string_view Inserts;    // what it puts into the formula; empty: the decimal separator
};

/// The 26 keys, row by row as they stand on the keypad.
inline constexpr std::array<TKeypadKey, 26> KeypadKeys = {{
    {"Butz", u"z", u"z"},
    {"Butc", u"c", u"c"},
    {"Babs", u"abs", u"abs("},
    {"Bconj", u"conj", u"conj("},
    {"Bre", u"re", u"re("},
    {"Bim", u"im", u"im("},
    {"Bplus", u"+", u"+"},
    {"Bminus", u"-", u"-"},
    {"Bmal", u"*", u"*"},
    {"Bdurch", u"/", u"/"},
    {"Bsin", u"sin", u"sin("},
    {"Bcos", u"cos", u"cos("},
    {"Btan", u"tan", u"tan("},
    {"Bcotan", u"cotan", u"cotan("},
    {"Bhoch", u"^", u"^"},
    {"Bklauf", u"(", u"("},
    {"Bklzu", u")", u")"},
    {"BKomma", u"", u""},  // the separator in force, so that what it types reads as a number
    {"Bsinh", u"sinh", u"sinh("},
    {"Bcosh", u"cosh", u"cosh("},
    {"Btanh", u"tanh", u"tanh("},
    {"Bcotanh", u"cotanh", u"cotanh("},
    {"Bsqrt", u"sqrt", u"sqrt("},
    {"Bsqr", u"sqr", u"sqr("},
    {"Bexp", u"exp", u"exp("},
    {"Bln", u"ln", u"ln("},
}};

/// The index of the key with that name; in a constant expression, a name that
/// is no key stops the build.
consteval std::size_t KeyIndex(std::string_view name)
{
    for (std::size_t i = 0; i < KeypadKeys.size(); ++i) {
        if (name == KeypadKeys[i].Name) return i;
    }
    throw "no keypad key of that name";
}

/// What the key shows and what it inserts, the separator key's read when asked.
std::u16string KeyCaption(const TKeypadKey& key);
std::u16string KeyInserts(const TKeypadKey& key);

/// The key with that name (exact, case-sensitive), or null.
const TKeypadKey* FindKeypadKey(std::string_view name);

/// Replaces selLength code units of Edit7 from selStart (0-based, UTF-16) by
/// the key's text through WriteField, so an unchanged formula runs no
/// reaction. A selection beyond the text is clamped to it. Returns the caret
/// position after the inserted text.
std::size_t InsertToken(TWorkbench& workbench, const TKeypadKey& key, std::size_t selStart, std::size_t selLength);

}  // namespace orbitula
