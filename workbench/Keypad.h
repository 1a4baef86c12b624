// workbench/Keypad.h: the formula keypad without a window.
//
// Each key puts its text into the formula field in place of the selection; the
// window draws the keys and calls InsertToken from its click handler.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace orbitula {

class TWorkbench;

struct TKeypadKey {
    const char* Name;               // the control's name, e.g. "Bsin"
    std::u16string_view Caption;    // what the key shows
    std::u16string_view Inserts;    // what it puts into the formula
};

/// The 26 keys, row by row as they stand on the keypad.
extern const std::array<TKeypadKey, 26> KeypadKeys;

/// The key with that name (exact, case-sensitive), or null.
const TKeypadKey* FindKeypadKey(std::string_view name);

/// Replaces selLength code units of Edit7 from selStart (0-based, UTF-16) by
/// the key's text through WriteField, so an unchanged formula runs no
/// reaction. A selection beyond the text is clamped to it. Returns the caret
/// position after the inserted text.
std::size_t InsertToken(TWorkbench& workbench, const TKeypadKey& key, std::size_t selStart, std::size_t selLength);

}  // namespace orbitula
