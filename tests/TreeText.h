// tests/TreeText.h: a compiled tree written out as text, for the parser tests.
//
// Binary nodes as "(L op R)", unary nodes as "name[arg]", variables as a, c, z,
// numbers in their shortest decimal form, and an empty slot as "_". Comparing
// these texts shows the shape of a tree at a glance.
#pragma once

#include <charconv>
#include <string>

#include "complex/QMath.h"
#include "parser/CQParser.h"
#include "parser/Keywords.h"
#include "tests/Support.h"

namespace orbitula::test {

inline std::string NumberText(double d)
{
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, d);
    return std::string(buf, r.ptr);
}

inline std::string OperatorText(TBinaryFunc f)
{
    if (f == &CAdd) return "+";
    if (f == &CSub) return "-";
    if (f == &CMul) return "*";
    if (f == &CDiv) return "/";
    if (f == &CPower) return "^";
    return "?";
}

inline std::string FunctionText(TUnaryFunc f)
{
    for (const TKeyword& row : KeywordTable) {
        if (row.Operation == f) return U8(row.Name);
    }
    return "?";
}

/// Recursive on purpose: only for the small trees the tests write out.
inline std::string NodeText(const TCQParser& parser, const TCNode* n)
{
    if (!n) return "_";
    switch (n->Kind) {
    case nkBinary:
        return "(" + NodeText(parser, n->Left.get()) + OperatorText(n->BinaryFunc) + NodeText(parser, n->Right.get()) + ")";
    case nkUnary:
        return FunctionText(n->UnaryFunc) + "[" + NodeText(parser, n->Left.get()) + "]";
    default:
        if (n->Value == &parser.A) return "a";
        if (n->Value == &parser.C) return "c";
        if (n->Value == &parser.Z) return "z";
        if (n->Value && n->Value == n->OwnedValue.get() && n->Value->Im == 0) return NumberText(n->Value->Re);
        return "?";
    }
}

inline std::string TreeText(const TCQParser& parser) { return NodeText(parser, parser.Root.get()); }

inline std::u16string RescanningInsertProducts(std::u16string text)
{
    for (std::size_t i = 1; i < text.size(); ++i) {
        if (EndsProduct(text[i - 1]) && StartsProduct(text[i])) {
            text = text.substr(0, i) + u"*" + std::u16string(TailFrom(text, i + 1));
            i = 0;
        }
    }
    return text;
}

/// The tree of the text by a literal transcription of the parsing steps:
/// recursive, normalising and rescanning every piece anew. Slow, so for short texts.
inline std::string ReferenceTree(std::u16string_view raw)
{
    std::size_t b = 0, e = raw.size();
    while (b < e && raw[b] <= 32) ++b;
    while (e > b && raw[e - 1] <= 32) --e;
    std::u16string text(raw.substr(b, e - b));
    if (text.empty()) return "_";
    if (text[0] == u'-') text = u"0" + text;
    text = RescanningInsertProducts(text);
    for (char16_t op : std::u16string_view(u"+-*/^")) {
        if (FindTopLevel(op, text) > 0) {
            return "(" + ReferenceTree(LeftPart(text, op)) + U8(std::u16string(1, op)) +
                   ReferenceTree(RightPart(text, op)) + ")";
        }
    }
    for (const TKeyword& row : KeywordTable) {
        const std::size_t n = row.Name.size();
        if (std::u16string_view(text).substr(0, n) == row.Name) {
            return U8(row.Name) + "[" + ReferenceTree(TailFrom(text, n + 1)) + "]";
        }
    }
    if (text[0] == u'(') return ReferenceTree(text.size() >= 2 ? text.substr(1, text.size() - 2) : u"");
    if (text == u"A" || text == u"a") return "a";
    if (text == u"C" || text == u"c") return "c";
    if (text == u"Z" || text == u"z") return "z";
    try {
        return NumberText(Store(ParseReal(text)));
    } catch (...) {
        return "_";
    }
}

}  // namespace orbitula::test
