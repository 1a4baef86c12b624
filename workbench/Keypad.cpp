/*
 * Looks up keypad keys by name, resolves the separator key's text at call time and splices a key's
 * text into the formula field.
 */
#include "workbench/Keypad.h"

#include <algorithm>
#include <string>

#include "runtime/NumText.h"
#include "workbench/Workbench.h"

namespace orbitula {

const TKeypadKey* FindKeypadKey(std::string_view name)
{
    const auto it = std::find_if(KeypadKeys.begin(), KeypadKeys.end(),
                                 [name](const TKeypadKey& key) { return name == key.Name; });
    return it == KeypadKeys.end() ? nullptr : &*it;
}

namespace {

std::u16string TextOrSeparator(std::u16string_view text)
{
    // The separator is read at each call, so BKomma follows any change of DecimalSeparator.
    return text.empty() ? std::u16string(1, DecimalSeparator()) : std::u16string(text);
}

}  // namespace

std::u16string KeyCaption(const TKeypadKey& key) { return TextOrSeparator(key.Caption); }

std::u16string KeyInserts(const TKeypadKey& key) { return TextOrSeparator(key.Inserts); }

std::size_t InsertToken(TWorkbench& workbench, const TKeypadKey& key, std::size_t selStart, std::size_t selLength)
{
    std::u16string text = workbench.View().Edit7;
    // Both clamps keep replace in range. For the text "z+c", selStart 5 and selLength 2 give start
    // 3 and length 0, so the key's text is appended and 3 plus its length is returned.
    const std::size_t start = std::min(selStart, text.size());
    const std::size_t length = std::min(selLength, text.size() - start);
    const std::u16string inserts = KeyInserts(key);
    text.replace(start, length, inserts);
    workbench.WriteField(TField::Edit7, std::move(text));
    return start + inserts.size();
}

}  // namespace orbitula
