// parser/Keywords.h: the function keywords and the normalisation of formula text.
//
// Both run at every level of BuildTree: on the whole formula and again on each
// operand, argument and group. Nothing here raises; a text they cannot make
// readable simply ends as an empty slot.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "complex/QMath.h"
#include "complex/QMath2.h"

namespace orbitula {

struct TKeyword {
    std::u16string_view Name;
    TUnaryFunc Operation;
};

/// Tested in this order; a keyword that begins with another one comes first
/// ("sqrt" before "sqr", "sinh" before "sin", "cotanh" before "cotan").
inline constexpr TKeyword KeywordTable[] = {
    {u"ln", &CLn},       {u"re", &CRe},     {u"im", &CIm},       {u"sqrt", &CSqrt},
    {u"conj", &CConj},   {u"sqr", &CSqr},   {u"sinh", &CSinh},   {u"sin", &CSin},
    {u"cosh", &CCosh},   {u"cos", &CCos},   {u"tanh", &CTanh},   {u"tan", &CTan},
    {u"cotanh", &CCotanh}, {u"cotan", &CCotan}, {u"abs", &CAbs}, {u"exp", &CExp},
};

/// The first row whose keyword the text begins with (exact, case-sensitive),
/// or nullptr. The argument is everything behind the keyword.
const TKeyword* MatchKeyword(std::u16string_view text) noexcept;

/// Codes up to 32 (the blank and every control character) are cut at both ends.
constexpr bool IsTrimmedCode(char16_t c) noexcept { return c <= 32; }
std::u16string_view TrimText(std::u16string_view text) noexcept;

/// The two sides of an implied product. Only these ASCII characters count.
constexpr bool EndsProduct(char16_t c) noexcept { return c == u')' || (c >= u'0' && c <= u'9'); }
constexpr bool StartsProduct(char16_t c) noexcept
{
    return c == u'(' || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

/// The text with "*" between every adjacent pair that EndsProduct/StartsProduct.
/// One pass gives the same text as rescanning after each insertion: "*" neither
/// ends nor starts a product, so an insertion never makes or breaks another pair.
std::u16string InsertProducts(std::u16string_view text);

}  // namespace orbitula
