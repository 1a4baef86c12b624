/*
 * Finds a function keyword at the start of a text, trims blanks and control codes from both ends,
 * and writes out implied products.
 */
#include "parser/Keywords.h"

namespace orbitula {

const TKeyword* MatchKeyword(std::u16string_view text) noexcept
{
    // The first match wins, so row order decides: "sinh(z)" stops at "sinh" before "sin" is tried.
    for (const TKeyword& row : KeywordTable) {
        if (text.starts_with(row.Name)) return &row;
    }
    return nullptr;
}

std::u16string_view TrimText(std::u16string_view text) noexcept
{
    std::size_t b = 0;
    std::size_t e = text.size();
    while (b < e && IsTrimmedCode(text[b])) ++b;
    while (e > b && IsTrimmedCode(text[e - 1])) --e;
    return text.substr(b, e - b);
}

std::u16string InsertProducts(std::u16string_view text)
{
    std::u16string out;
    out.reserve(text.size() + text.size() / 2);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i > 0 && EndsProduct(text[i - 1]) && StartsProduct(text[i])) out += u'*';
        out += text[i];
    }
    return out;
}

}  // namespace orbitula
