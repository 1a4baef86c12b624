// session/CycleChainJson.h: where the cycle watch's search started, as the
// session's "workbench.CycleWatch", for the session reader and writer only.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>

#include "workbench/CycleWatch.h"

namespace orbitula {

/// {"searchFrom", "c": {"re", "im"} in hexadecimal, "separator"}, or null for none.
nlohmann::ordered_json CycleChainJson(const std::optional<TCycleChain>& chain);

/// The same read back; a value of the wrong kind throws TSessionError naming
/// it. A chain whose last transfer read with the file's separator goes on with
/// the current one, as the fields' texts do; any other starts anew at the next
/// transfer. Whether `searchFrom` is a member is the caller's to check.
std::optional<TCycleChain> CycleChainOf(const nlohmann::json& value, char16_t fileSeparator);

}  // namespace orbitula
