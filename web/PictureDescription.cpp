// web/PictureDescription.cpp
#include "web/PictureDescription.h"

#include <climits>
#include <functional>
#include <stdexcept>
#include <vector>

#include <nlohmann/json.hpp>

#include "escape/PixelGrid.h"
#include "runtime/NumText.h"

namespace orbitula::web {

namespace {

using nlohmann::json;

// The JSON kind a key's value must have; DescriptionKeysJson writes these as "string", "integer"
// and "boolean".
enum class TKind { Text, Integer, Flag };

/// What is read before the grid can be made of it.
struct TReading {
    TPictureDescription Out;
    std::u16string CenterRe, CenterIm, Width;
    int Columns = 0, Rows = 0;
    // A and B wait until "plane" is known, and centre and width stay texts until the grid is made
    // from them.
    std::u16string A, B;
};

struct TKey {
    const char* Name;
    TKind Kind;
    // A missing optional key is skipped, so its Take never runs and Out keeps its default.
    bool Optional = false;
    std::vector<std::string> Choices;  // empty: any text
    // Runs only after OfKind has accepted the value, so its get<> conversions match the kind.
    std::function<void(const json&, TReading&)> Take;
};

std::u16string Text(const json& v) { return FromUtf8(v.get<std::string>()); }

// The one table: the reader checks against it and the page's type is
// compared with it, so the two cannot drift apart unnoticed.
const std::vector<TKey>& Keys()
{
    // Built once, on first use; the palette choices come from AllPalettes, so a palette listed
    // there is accepted and reported without a change to this table.
    static const std::vector<TKey> keys = [] {
        std::vector<std::string> palettes;
        for (TPalette p : AllPalettes) palettes.emplace_back(PaletteName(p));
        return std::vector<TKey>{
            {"formula", TKind::Text, false, {}, [](const json& v, TReading& r) { r.Out.Request.Formula = Text(v); }},
            {"plane", TKind::Text, false, {"c", "z"},
             [](const json& v, TReading& r) { r.Out.Request.Plane = v == "z" ? TPlane::Z : TPlane::C; }},
            {"a", TKind::Text, false, {}, [](const json& v, TReading& r) { r.A = Text(v); }},
            {"b", TKind::Text, false, {}, [](const json& v, TReading& r) { r.B = Text(v); }},
            {"centerRe", TKind::Text, false, {}, [](const json& v, TReading& r) { r.CenterRe = Text(v); }},
            {"centerIm", TKind::Text, false, {}, [](const json& v, TReading& r) { r.CenterIm = Text(v); }},
            {"width", TKind::Text, false, {}, [](const json& v, TReading& r) { r.Width = Text(v); }},
            {"columns", TKind::Integer, false, {}, [](const json& v, TReading& r) { r.Columns = v.get<int>(); }},
            {"rows", TKind::Integer, false, {}, [](const json& v, TReading& r) { r.Rows = v.get<int>(); }},
            {"nmax", TKind::Integer, false, {}, [](const json& v, TReading& r) { r.Out.Request.Nmax = v.get<int>(); }},
            {"palette", TKind::Text, false, std::move(palettes),
             [](const json& v, TReading& r) {
                 // OfKind has already matched the name against the names made from AllPalettes.
                 r.Out.Colours.Palette = PaletteNamed(v.get<std::string>()).value_or(TPalette::Classic);
             }},
            {"smooth", TKind::Flag, false, {}, [](const json& v, TReading& r) { r.Out.Colours.Smooth = v.get<bool>(); }},
            {"periods", TKind::Flag, true, {},
             [](const json& v, TReading& r) { r.Out.Request.Periods = r.Out.Colours.Periods = v.get<bool>(); }},
        };
    }();
    return keys;
}

std::string Quoted(std::string_view name) { return "\u201E" + std::string(name) + "\u201C"; }

// Each refusal is an invalid_argument with the description's prefix, which orb_picture_open
// returns as its error.
[[noreturn]] void Refuse(const std::string& reason) { throw std::invalid_argument("Bildbeschreibung: " + reason); }

bool OfKind(const json& v, const TKey& key)
{
    switch (key.Kind) {
    case TKind::Text:
        if (!v.is_string()) return false;
        for (const std::string& choice : key.Choices)
            if (v == choice) return true;
        // With choices the text must equal one of them; without choices any string passes.
        return key.Choices.empty();
    case TKind::Integer:
        // The range check keeps the later get<int>() from narrowing a wider JSON integer.
        return v.is_number_integer() && v >= INT_MIN && v <= INT_MAX;
    case TKind::Flag:
        return v.is_boolean();
    }
    return false;
}

std::string KindText(const TKey& key)
{
    // A key with choices is described by its list, e.g. einer von „c“, „z“ for plane.
    if (!key.Choices.empty()) {
        std::string list;
        for (const std::string& choice : key.Choices) list += (list.empty() ? "" : ", ") + Quoted(choice);
        return "einer von " + list;
    }
    switch (key.Kind) {
    case TKind::Text: return "ein Text";
    case TKind::Integer: return "eine ganze Zahl";
    case TKind::Flag: return "true oder false";
    }
    return "";
}

}  // namespace

TPictureDescription ReadPictureDescription(std::string_view text)
{
    // Parsing without exceptions yields a discarded value for malformed text, which is not an
    // object and so is refused here.
    const json value = json::parse(text, nullptr, false);
    if (!value.is_object()) Refuse("kein JSON-Objekt.");
    // Unknown keys are refused before any value is read, so a misspelt key is named rather than
    // reported as missing.
    for (const auto& item : value.items()) {
        bool known = false;
        for (const TKey& key : Keys()) known = known || item.key() == key.Name;
        if (!known) Refuse(Quoted(item.key()) + " ist kein Teil einer Bildbeschreibung.");
    }
    TReading reading;
    // Keys are checked in table order, so the first missing or ill-kinded key in that order is the
    // one reported.
    for (const TKey& key : Keys()) {
        const auto it = value.find(key.Name);
        if (it == value.end()) {
            if (key.Optional) continue;
            Refuse(Quoted(key.Name) + " fehlt.");
        }
        if (!OfKind(*it, key)) Refuse(Quoted(key.Name) + " muss " + KindText(key) + " sein.");
        key.Take(*it, reading);
    }
    // In the c plane A and B are the start, in the z plane the parameter c.
    TPictureRequest& request = reading.Out.Request;
    (request.Plane == TPlane::C ? request.StartRe : request.CRe) = reading.A;
    (request.Plane == TPlane::C ? request.StartIm : request.CIm) = reading.B;
    request.Grid = MakePixelGrid(ParseReal(reading.CenterRe), ParseReal(reading.CenterIm), ParseReal(reading.Width),
                                 reading.Columns, reading.Rows);
    return std::move(reading.Out);
}

std::string DescriptionKeysJson()
{
    json out = json::object();
    for (const TKey& key : Keys()) {
        if (!key.Choices.empty()) {
            out[key.Name] = key.Choices;
            continue;
        }
        // Optional keys get a trailing "?": periods appears as "boolean?", columns as "integer".
        const char* kind = key.Kind == TKind::Text ? "string" : key.Kind == TKind::Integer ? "integer" : "boolean";
        out[key.Name] = std::string(kind) + (key.Optional ? "?" : "");
    }
    return out.dump();
}

}  // namespace orbitula::web
