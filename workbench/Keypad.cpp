#include "workbench/Keypad.h"

#include <algorithm>
#include <string>

#include "workbench/Workbench.h"

namespace orbitula {

const TKeypadKey* FindKeypadKey(std::string_view name)
{
    const auto it = std::find_if(KeypadKeys.begin(), KeypadKeys.end(),
                                 [name](const TKeypadKey& key) { return name == key.Name; });
    return it == KeypadKeys.end() ? nullptr : &*it;
}

std::size_t InsertToken(TWorkbench& workbench, const TKeypadKey& key, std::size_t selStart, std::size_t selLength)
{
    std::u16string text = workbench.View().Edit7;
    const std::size_t start = std::min(selStart, text.size());
    const std::size_t length = std::min(selLength, text.size() - start);
    text.replace(start, length, key.Inserts);
    workbench.WriteField(TField::Edit7, std::move(text));
    return start + key.Inserts.size();
}

}  // namespace orbitula
