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
        if (n->Value == n->OwnedValue.get() && n->Value->Im == 0) return NumberText(n->Value->Re);
        return "?";
    }
}

inline std::string TreeText(const TCQParser& parser) { return NodeText(parser, parser.Root.get()); }

}  // namespace orbitula::test
