#include "workbench/ChainOfMembers.h"

#include <bit>
#include <cstdint>
#include <limits>
#include <vector>

#include "complex/Agreement.h"
#include "parser/CQParser.h"
#include "runtime/NumText.h"

namespace orbitula {

namespace {

bool SameBits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

// Whether a transfer from `member`, read back from its texts, gives `result`.
bool Leads(TCQParser& parser, const TPoint& member, const TComplex& result)
{
    constexpr Ext kMax = std::numeric_limits<double>::max();
    if (!(Abs(member.Re) <= kMax) || !(Abs(member.Im) <= kMax)) return false;
    parser.Z = {static_cast<double>(member.Re), static_cast<double>(member.Im)};
    TComplex r{};
    try {
        parser.Evaluate(r);
    } catch (...) {
        return false;
    }
    return SameBits(r.Re, result.Re) && SameBits(r.Im, result.Im);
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
                             SameBits(store.Result(m).Re, store.Result(m - p).Re) &&
                             SameBits(store.Result(m).Im, store.Result(m - p).Im);
        leads[m] = repeats ? leads[m - p] : Leads(parser, points[m - 1], store.Result(m));
        if (!leads[m]) from = m;
    }
    return TCycleChain{from, parser.C, DecimalSeparator()};
}

}  // namespace orbitula
