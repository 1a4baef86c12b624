// session/SessionJson.h: the checks of a session's JSON values, for the
// session reader only. Each throws TSessionError naming the value by its
// place in the file ("view.Edit7Color") and saying what is wrong with it.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "workbench/SequenceStore.h"
#include "workbench/Workbench.h"

namespace orbitula {

/// Throws TSessionError(reason).
[[noreturn]] void FailSession(const std::string& reason);

/// The format and a version this program reads.
void CheckSessionFormat(const nlohmann::json& root);

/// object[key]; `where` names the object.
const nlohmann::json& JsonMember(const nlohmann::json& object, const char* key, const std::string& where);
/// A text of at most a field's length.
std::u16string TextOf(const nlohmann::json& value, const std::string& where);
bool BoolOf(const nlohmann::json& value, const std::string& where);
/// "#rrggbb".
TColor ColourOf(const nlohmann::json& value, const std::string& where);
/// A finite double as its 16 hexadecimal digits.
double DoubleOf(const nlohmann::json& value, const std::string& where);

/// One character that could separate a number's digits (no digit, letter,
/// operator or blank); none otherwise.
std::optional<char16_t> SeparatorValue(const nlohmann::json& value);
/// "lists.first" by its name; none for an unknown one.
std::optional<TSequenceStore::TFirst> FirstOf(const nlohmann::json& value);

/// From member `From` on, the members were listed with `Separator`.
struct TSeparatorRun {
    std::size_t From;
    char16_t Separator;
};

/// "lists.separators": runs in rising order of their first member.
std::vector<TSeparatorRun> RunsOf(const nlohmann::json& value);

}  // namespace orbitula
