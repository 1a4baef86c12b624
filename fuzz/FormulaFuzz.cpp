// Formulas: Compile never raises and leaves the variables alone; Evaluate
// raises only FormulaError or ArithmeticError, returns finite parts, and gives
// the same outcome when run again. No formula of up to 32767 code units may
// crash, exhaust the stack or take more than a second (-timeout=1).
//
// The parser builds its trees without recursion, from one normalised buffer
// and a precomputed operator index. For short texts the tree must be exactly
// the one of the plain recursive algorithm written out below, which trims,
// normalises and scans every piece anew.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>

#include "fuzz/FuzzInput.h"
#include "parser/CQParser.h"
#include "parser/Keywords.h"
#include "runtime/NumText.h"

using namespace orbitula;
using orbitula::fuzz::Fail;

namespace {

constexpr std::size_t kMaxUnits = 32767;      // what the formula field holds
constexpr std::size_t kCompareUpTo = 96;      // the plain algorithm is slow on long texts

std::string Hex(double d)
{
    char buf[40];
    std::snprintf(buf, sizeof buf, "%a", d);
    return buf;
}

// ---- the plain algorithm, recursive and rescanning ----

std::u16string Trimmed(std::u16string_view t)
{
    std::size_t b = 0, e = t.size();
    while (b < e && t[b] <= 32) ++b;
    while (e > b && t[e - 1] <= 32) --e;
    return std::u16string(t.substr(b, e - b));
}

bool Ends(char16_t c) { return c == u')' || (c >= u'0' && c <= u'9'); }
bool Starts(char16_t c) { return c == u'(' || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }

std::u16string ProductsWrittenOut(std::u16string t)
{
    for (std::size_t i = 1; i < t.size();) {
        if (Ends(t[i - 1]) && Starts(t[i])) {
            t.insert(i, 1, u'*');
            i = 1;  // the scan starts again
        } else {
            ++i;
        }
    }
    return t;
}

std::size_t LastOutside(char16_t op, std::u16string_view t)
{
    long depth = 0;
    for (std::size_t i = t.size(); i > 0; --i) {
        if (t[i - 1] == u'(') ++depth;
        else if (t[i - 1] == u')') --depth;
        if (depth == 0 && t[i - 1] == op) return i;
    }
    return 0;
}

std::string PlainTree(std::u16string_view raw)
{
    std::u16string t = Trimmed(raw);
    if (t.empty()) return "_";
    if (t[0] == u'-') t.insert(0, 1, u'0');
    t = ProductsWrittenOut(t);
    for (char16_t op : std::u16string_view(u"+-*/^")) {
        if (const std::size_t at = LastOutside(op, t)) {
            const std::u16string_view v = t;
            return "(" + PlainTree(v.substr(0, at - 1)) + ToUtf8(std::u16string(1, op)) + PlainTree(v.substr(at)) + ")";
        }
    }
    for (const TKeyword& row : KeywordTable) {
        if (t.size() >= row.Name.size() && std::u16string_view(t).substr(0, row.Name.size()) == row.Name) {
            return ToUtf8(row.Name) + "[" + PlainTree(std::u16string_view(t).substr(row.Name.size())) + "]";
        }
    }
    if (t[0] == u'(') return PlainTree(t.size() >= 2 ? std::u16string_view(t).substr(1, t.size() - 2) : u"");
    if (t == u"A" || t == u"a") return "a";
    if (t == u"C" || t == u"c") return "c";
    if (t == u"Z" || t == u"z") return "z";
    try {
        return Hex(Store(ParseReal(t)));
    } catch (...) {
        return "_";
    }
}

std::string OperatorName(TBinaryFunc f)
{
    if (f == &CAdd) return "+";
    if (f == &CSub) return "-";
    if (f == &CMul) return "*";
    if (f == &CDiv) return "/";
    if (f == &CPower) return "^";
    return "?";
}

std::string FunctionName(TUnaryFunc f)
{
    for (const TKeyword& row : KeywordTable) {
        if (row.Operation == f) return ToUtf8(row.Name);
    }
    return "?";
}

// Recursive, so only for the trees of short texts.
std::string BuiltTree(const TCQParser& p, const TCNode* n)
{
    if (!n) return "_";
    switch (n->Kind) {
    case nkBinary: return "(" + BuiltTree(p, n->Left.get()) + OperatorName(n->BinaryFunc) + BuiltTree(p, n->Right.get()) + ")";
    case nkUnary: return FunctionName(n->UnaryFunc) + "[" + BuiltTree(p, n->Left.get()) + "]";
    default:
        if (n->Value == &p.A) return "a";
        if (n->Value == &p.C) return "c";
        if (n->Value == &p.Z) return "z";
        if (n->Value && n->Value == n->OwnedValue.get() && n->Value->Im == 0) return Hex(n->Value->Re);
        return "?";
    }
}

// ---- evaluation ----

struct Outcome {
    enum Kind { Value, Formula, Arithmetic } kind = Value;
    TComplex value{};
    Fault fault{};

    bool operator==(const Outcome& o) const
    {
        if (kind != o.kind) return false;
        if (kind == Arithmetic) return fault == o.fault;
        return kind != Value || std::memcmp(&value, &o.value, sizeof value) == 0;
    }
};

Outcome EvaluateChecked(const TCQParser& parser, std::u16string_view text)
{
    Outcome out;
    try {
        parser.Evaluate(out.value);
    } catch (const FormulaError&) {
        out.kind = Outcome::Formula;
        return out;
    } catch (const ArithmeticError& e) {
        out.kind = Outcome::Arithmetic;
        out.fault = e.kind();
        return out;
    } catch (const std::exception& e) {
        Fail((std::string("Evaluate raised another error: ") + e.what()).c_str(), text);
    } catch (...) {
        Fail("Evaluate raised something that is no std::exception", text);
    }
    if (!std::isfinite(out.value.Re) || !std::isfinite(out.value.Im)) Fail("Evaluate returned an infinite or NaN part", text);
    return out;
}

struct Variables {
    TComplex Z, C;
};

// The start state, an everyday point, and values at the edges of the double range.
constexpr Variables kVariables[] = {
    {{0, 0}, {0.2, 0.8}},
    {{1, 2}, {-0.75, 0.1}},
    {{1e300, -0x1p-1074}, {-0.0, 1.7976931348623157e308}},
};

bool SameBits(const TComplex& a, const TComplex& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto [separator, text] = orbitula::fuzz::SplitInput(data, size, kMaxUnits);
    SetDecimalSeparator(separator);

    TCQParser parser;
    parser.Z = kVariables[0].Z;
    parser.C = kVariables[0].C;
    try {
        parser.Compile(text);
    } catch (...) {
        Fail("Compile raised", text);
    }
    if (!SameBits(parser.Z, kVariables[0].Z) || !SameBits(parser.C, kVariables[0].C) || !SameBits(parser.A, {}))
        Fail("Compile changed a variable", text);

    if (text.size() <= kCompareUpTo) {
        const std::string built = BuiltTree(parser, parser.Root.get());
        const std::string plain = PlainTree(text);
        if (built != plain) Fail(("tree " + built + " differs from the plain algorithm's " + plain).c_str(), text);
    }

    const Outcome first = EvaluateChecked(parser, text);
    if (!(EvaluateChecked(parser, text) == first)) Fail("a second Evaluate gave another outcome", text);
    for (const Variables& v : kVariables) {
        parser.Z = v.Z;
        parser.C = v.C;
        EvaluateChecked(parser, text);
    }
    return 0;
}
