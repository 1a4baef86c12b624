/*
 * Turns single JSON values of a session into checked typed values. On any mismatch, the throwing
 * helpers raise TSessionError with a German message that names the value's path, built from the
 * caller's where. The helpers that return an optional leave the message to their caller. Texts are
 * measured in UTF-16 units, numbers and colours are taken from hexadecimal strings, and separator
 * runs must rise strictly.
 */
#include "session/SessionJson.h"

#include <cstdint>
#include <string_view>

#include "runtime/NumText.h"
#include "session/HexBits.h"
#include "session/Session.h"

namespace orbitula {

using nlohmann::json;

namespace {

// As long as the fields' own limit.
constexpr std::size_t kMaxFieldLength = 32767;

bool IsSeparatorChar(char16_t ch)
{
    // Control characters, DEL and lone surrogate halves are refused.
    if (ch < 0x20 || ch == 0x7F || (ch >= 0xD800 && ch <= 0xDFFF)) return false;
    if ((ch >= u'0' && ch <= u'9') || (ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z')) return false;
    // Example: ',' or ';' passes, while '+', a digit or a letter is refused.
    return std::u16string_view(u" +-*/^()|=").find(ch) == std::u16string_view::npos;
}

}  // namespace

void FailSession(const std::string& reason) { throw TSessionError(reason); }

void CheckSessionFormat(const json& root)
{
    // The format must be exactly the SessionFormat string, and a missing key counts as no session.
    if (!root.is_object() || !root.contains("format") || root.at("format") != SessionFormat) {
        FailSession("Die Datei ist keine Orbitula-Sitzung.");
    }
    const json& version = JsonMember(root, "version", "Sitzung");
    if (!version.is_number_integer() || version.get<std::int64_t>() < 1) {
        FailSession("Die Datei nennt keine g\u00FCltige Formatversion.");
    }
    // Example: version 2 is refused with a message naming format 2 and the readable limit 1.
    if (version.get<std::int64_t>() > SessionVersion) {
        FailSession("Die Datei stammt aus einer neueren Version von Orbitula (Format " +
                    std::to_string(version.get<std::int64_t>()) + ", gelesen wird bis " +
                    std::to_string(SessionVersion) + ").");
    }
}

const json& JsonMember(const json& object, const char* key, const std::string& where)
{
    if (!object.is_object()) FailSession("\u201E" + where + "\u201C ist kein Objekt.");
    const auto it = object.find(key);
    // The message joins where and key, for example "Sitzung.version".
    if (it == object.end()) FailSession("\u201E" + where + "." + key + "\u201C fehlt.");
    return *it;
}

std::u16string TextOf(const json& value, const std::string& where)
{
    if (!value.is_string()) FailSession("\u201E" + where + "\u201C ist kein Text.");
    std::u16string s = FromUtf8(value.get_ref<const std::string&>());
    // The limit counts UTF-16 units, so a character outside the Basic Multilingual Plane counts as
    // two.
    if (s.size() > kMaxFieldLength) FailSession("\u201E" + where + "\u201C ist l\u00E4nger als 32767 Zeichen.");
    return s;
}

bool BoolOf(const json& value, const std::string& where)
{
    if (!value.is_boolean()) FailSession("\u201E" + where + "\u201C ist weder true noch false.");
    return value.get<bool>();
}

TColor ColourOf(const json& value, const std::string& where)
{
    const std::string bad = "\u201E" + where + "\u201C ist keine Farbe (#rrggbb).";
    if (!value.is_string()) FailSession(bad);
    const std::string& s = value.get_ref<const std::string&>();
    // Exactly '#' and six further characters; example "#00ff80" hands "00ff80" to ParseHex.
    if (s.size() != 7 || s[0] != '#') FailSession(bad);
    const auto bits = ParseHex(std::string_view(s).substr(1));
    if (!bits) FailSession(bad);
    return static_cast<TColor>(*bits);
}

double DoubleOf(const json& value, const std::string& where)
{
    // A non-string is never parsed and fails the same way as bad hex text.
    const auto d = value.is_string() ? HexDouble(value.get_ref<const std::string&>()) : std::nullopt;
    if (!d) FailSession("\u201E" + where + "\u201C ist keine Zahl (16 Hexadezimalziffern eines endlichen Werts).");
    return *d;
}

std::optional<char16_t> SeparatorValue(const json& value)
{
    if (!value.is_string()) return std::nullopt;
    const std::u16string s = FromUtf8(value.get_ref<const std::string&>());
    // Exactly one UTF-16 unit is required, so a character that needs a surrogate pair is refused.
    if (s.size() != 1 || !IsSeparatorChar(s[0])) return std::nullopt;
    return s[0];
}

std::optional<TSequenceStore::TFirst> FirstOf(const json& value)
{
    if (!value.is_string()) return std::nullopt;
    const std::string& s = value.get_ref<const std::string&>();
    if (s == "initial") return TSequenceStore::TFirst::Initial;
    if (s == "start") return TSequenceStore::TFirst::Start;
    if (s == "start-without-modulus") return TSequenceStore::TFirst::StartWithoutModulus;
    if (s == "transfer") return TSequenceStore::TFirst::Transfer;
    return std::nullopt;
}

std::vector<TSeparatorRun> RunsOf(const json& value)
{
    // An empty array is accepted and yields no runs.
    const std::string bad =
        "\u201Elists.separators\u201C ist keine Liste von {\"from\", \"separator\"} in steigender Folge.";
    if (!value.is_array()) FailSession(bad);
    std::vector<TSeparatorRun> runs;
    for (const json& run : value) {
        // Each run needs exactly the two keys and no others.
        if (!run.is_object() || run.size() != 2 || !run.contains("from") || !run.contains("separator")) {
            FailSession(bad);
        }
        const json& from = run["from"];
        const auto separator = SeparatorValue(run["separator"]);
        if (!from.is_number_unsigned() || !separator) FailSession(bad);
        const auto at = from.get<std::uint64_t>();
        // From values must rise strictly; example 0 then 0, or 5 then 3, is refused.
        if (!runs.empty() && at <= runs.back().From) FailSession(bad);
        runs.push_back({static_cast<std::size_t>(at), *separator});
    }
    return runs;
}

}  // namespace orbitula
