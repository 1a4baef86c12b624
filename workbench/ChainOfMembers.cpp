#include "workbench/ChainOfMembers.h"

#include <vector>

#include "complex/Agreement.h"
#include "parser/CQParser.h"
#include "runtime/NumText.h"

namespace orbitula {

namespace {

// Whether a transfer from `member`, read back from its texts, gives `result`.
bool Leads(TCQParser& parser, const TPoint& member, const TComplex& result)
{
    const std::optional<TComplex> z = MemberReadBack(member);
    if (!z) return false;
    parser.Z = *z;
    TComplex r{};
    try {
        parser.Evaluate(r);
    } catch (...) {
        return false;
    }
    return SameDoubles(r, result);
}

}  // namespace

std::optional<TCycleChain> ChainOfMembers(const TSequenceStore& store, std::u16string_view formula,
                                          std::u16string_view cRe, std::u16string_view cIm)
{
    if (!store.HasTransfer()) return std::nullopt;
    TCQParser parser;
    try {
        parser.C.Re = Store(ParseReal(cRe));
        parser.C.Im = Store(ParseReal(cIm));
    } catch (...) {
        return std::nullopt;
    }
    parser.Compile(formula);
    const TCycleChain whole{0, parser.C, DecimalSeparator()};
    // Past the first repeat of all the members, a transfer whose member and
    // result are those of one a period earlier leads as that one did: a list
    // that ends in a cycle costs the evaluations up to the repeat only.
    TCycleWatch watch;
    watch.Resume(store, whole, formula);
    const TCycle* cycle = watch.Cycle(store);
    const TPoints& points = store.Points();
    std::vector<bool> leads(store.Size());
    // The last member that the one before does not lead to is where a watch
    // would have started anew at the latest.
    std::size_t from = 0;
    for (std::size_t m = 1; m < store.Size(); ++m) {
        const std::size_t p = cycle ? cycle->Period : 0;
        const bool repeats = cycle && m > cycle->From + p && SameBits(points[m - 1], points[m - 1 - p]) &&
                             SameDoubles(store.Result(m), store.Result(m - p));
        leads[m] = repeats ? leads[m - p] : Leads(parser, points[m - 1], store.Result(m));
        if (!leads[m]) from = m;
    }
    return TCycleChain{from, parser.C, DecimalSeparator()};
}

}  // namespace orbitula
