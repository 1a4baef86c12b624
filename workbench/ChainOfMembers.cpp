#include "workbench/ChainOfMembers.h"

#include <bit>
#include <cstdint>
#include <limits>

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
    // From the end back: the first member that the one before does not lead
    // to is where a watch would have started anew at the latest.
    std::size_t from = store.Size() - 1;
    while (from > 0 && Leads(parser, store.Points()[from - 1], store.Result(from))) --from;
    return TCycleChain{from, parser.C, DecimalSeparator()};
}

}  // namespace orbitula
