#include "workbench/Keypad.h"

#include <algorithm>
#include <string>

#include "workbench/Workbench.h"

namespace orbitula {

const std::array<TKeypadKey, 26> KeypadKeys = {{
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
    {"BKomma", u",", u","},
    {"Bsinh", u"sinh", u"sinh("},
    {"Bcosh", u"cosh", u"cosh("},
    {"Btanh", u"tanh", u"tanh("},
    {"Bcotanh", u"cotanh", u"cotanh("},
    {"Bsqrt", u"sqrt", u"sqrt("},
    {"Bsqr", u"sqr", u"sqr("},
    {"Bexp", u"exp", u"exp("},
    {"Bln", u"ln", u"ln("},
}};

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
