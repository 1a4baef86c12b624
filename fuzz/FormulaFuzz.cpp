// Formulas: Compile never raises and leaves the variables alone; Evaluate
// raises only FormulaError or ArithmeticError, returns finite parts, and gives
// the same outcome when run again, and when an observer traces it (which hears
// of the failing operation exactly when one raises). No formula of up to 32767 code units may
// crash, exhaust the stack or take more than a second (-timeout=1).
//
// The parser builds its trees without recursion, from one normalised buffer
// and a precomputed operator index. For short texts the tree must be exactly
// the one of the plain recursive algorithm that the parser tests use too.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>

#include "fuzz/FuzzInput.h"
#include "parser/CQParser.h"
#include "parser/EvalObserver.h"
#include "parser/Keywords.h"
#include "runtime/NumText.h"
#include "tests/TreeText.h"

using namespace orbitula;
using orbitula::fuzz::Fail;

namespace {

constexpr std::size_t kMaxUnits = 32767;      // what the formula field holds
constexpr std::size_t kCompareUpTo = 96;      // the plain algorithm is slow on long texts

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

// Hears the evaluation and keeps only what the check needs.
class FailureObserver : public TEvalObserver {
public:
    void Leaf(const TCNode&) override {}
    void Applied(const TCNode&, const TComplex&, const TComplex*, const TComplex&, std::vector<TGuardAnswer>&) override
    {
    }
    void Failed(const TCNode&, const TComplex&, const TComplex*, Fault kind, std::vector<TGuardAnswer>&) override
    {
        ++failures;
        fault = kind;
    }
    int failures = 0;
    Fault fault{};
};

Outcome EvaluateChecked(const TCQParser& parser, std::u16string_view text, TEvalObserver* observer = nullptr)
{
    Outcome out;
    try {
        parser.Evaluate(out.value, observer);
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
        const std::string built = orbitula::test::TreeText(parser);
        const std::string plain = orbitula::test::ReferenceTree(text);
        if (built != plain) Fail(("tree " + built + " differs from the plain algorithm's " + plain).c_str(), text);
    }

    const Outcome first = EvaluateChecked(parser, text);
    if (!(EvaluateChecked(parser, text) == first)) Fail("a second Evaluate gave another outcome", text);
    FailureObserver observer;
    if (!(EvaluateChecked(parser, text, &observer) == first)) Fail("a traced Evaluate gave another outcome", text);
    const bool raised = first.kind == Outcome::Arithmetic;
    if (observer.failures != (raised ? 1 : 0) || (raised && observer.fault != first.fault))
        Fail("the observer missed the failing operation", text);
    for (const Variables& v : kVariables) {
        parser.Z = v.Z;
        parser.C = v.C;
        EvaluateChecked(parser, text);
    }
    return 0;
}
