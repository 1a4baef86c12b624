/*
 * Writes the cycle watch's chain to session JSON and reads it back, throwing TSessionError with a
 * German message when the input is malformed. The point c is stored as the 16 hex digits of each
 * double's bits, so it round-trips exactly. The separator is stored as text. On reading it
 * survives only if it equals the file's separator, and in that case the current decimal separator
 * replaces it.
 */
#include "session/CycleChainJson.h"

#include <string>

#include "runtime/NumText.h"
#include "session/HexBits.h"
#include "session/Session.h"

namespace orbitula {

namespace {

using nlohmann::json;

[[noreturn]] void Fail(const std::string& what)
{
    // The quoted section name starts every message.
    throw TSessionError("\u201Eworkbench.CycleWatch\u201C " + what);
}

double HexOf(const json& c, const char* part)
{
    const auto it = c.find(part);
    // A missing member, a non-string, a wrong length, a non-hex digit or a non-finite value all
    // give this same error.
    const auto value = it != c.end() && it->is_string() ? HexDouble(it->get_ref<const std::string&>()) : std::nullopt;
    if (!value) Fail(std::string("nennt kein c (c.") + part + ": 16 Hexadezimalziffern eines endlichen Werts).");
    return *value;
}

}  // namespace

nlohmann::ordered_json CycleChainJson(const std::optional<TCycleChain>& chain)
{
    if (!chain) return nullptr;
    nlohmann::ordered_json out = {{"searchFrom", chain->From},
                                  {"c", {{"re", DoubleHex(chain->C.Re)}, {"im", DoubleHex(chain->C.Im)}}}};
    // A zero separator is written as null.
    if (chain->Separator) out["separator"] = ToUtf8(std::u16string(1, chain->Separator));
    else out["separator"] = nullptr;
    return out;
}

std::optional<TCycleChain> CycleChainOf(const json& value, char16_t fileSeparator)
{
    if (value.is_null()) return std::nullopt;
    if (!value.is_object()) Fail("ist weder ein Objekt noch null.");
    TCycleChain chain;
    const auto from = value.find("searchFrom");
    // is_number_unsigned rejects negative and fractional numbers.
    if (from == value.end() || !from->is_number_unsigned()) Fail("nennt kein Glied (searchFrom).");
    chain.From = from->get<std::size_t>();
    const auto c = value.find("c");
    if (c == value.end() || !c->is_object()) Fail("nennt kein c.");
    chain.C = {HexOf(*c, "re"), HexOf(*c, "im")};
    const auto separator = value.find("separator");
    const bool same = separator != value.end() && separator->is_string() &&
                      FromUtf8(separator->get_ref<const std::string&>()) == std::u16string(1, fileSeparator);
    // A null, missing or different separator gives 0, so the chain starts anew.
    chain.Separator = same ? DecimalSeparator() : 0;
    return chain;
}

}  // namespace orbitula
