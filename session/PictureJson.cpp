/*
 * Writes the picture window's settings and its two planes, z and c, to session JSON and reads them
 * back, throwing TSessionError that names the dotted path of the bad member. Each plane is stored
 * twice: as number texts written with the decimal separator, and under "exact" as hex of its
 * extended values. On reading, the texts are parsed after the file's separator is swapped with the
 * current one. An exact value then replaces the parsed one only while it still formats to that
 * text, so a hand edit wins. Members missing from the input keep TPictureState's defaults.
 */
#include "session/PictureJson.h"

#include <cmath>
#include <cstring>
#include <exception>

#include "runtime/NumText.h"
#include "session/HexBits.h"
#include "session/Session.h"

namespace orbitula {

namespace {

using nlohmann::json;
using TOrdered = nlohmann::ordered_json;

[[noreturn]] void Fail(const std::string& where, const std::string& what)
{
    throw TSessionError("\u201E" + where + "\u201C " + what);
}

TOrdered PlaneJson(const TPlaneState& plane)
{
    // An overview plane has no coordinates, so only the flag is written.
    if (plane.Overview) return {{"overview", true}};
    TOrdered exact = {{"center", {ExtHex(plane.Center.Re), ExtHex(plane.Center.Im)}}};
    // Pixel and columns are written only when both are positive, and the reader accepts both or
    // neither.
    if (plane.Pixel > 0 && plane.Columns > 0) {
        exact["pixel"] = ExtHex(plane.Pixel);
        exact["columns"] = plane.Columns;
    }
    return {{"overview", false},
            {"center", {ToUtf8(FormatReal(plane.Center.Re)), ToUtf8(FormatReal(plane.Center.Im))}},
            {"width", ToUtf8(FormatReal(plane.Width))},
            {"exact", exact}};
}

// A number text of the file, with the current separator.
std::u16string NumberText(const json& value, char16_t fileSeparator, const std::string& where)
{
    // Non-strings and texts over 64 bytes are rejected before decoding.
    if (!value.is_string() || value.get_ref<const std::string&>().size() > 64) Fail(where, "ist keine Zahl.");
    std::u16string text = FromUtf8(value.get_ref<const std::string&>());
    const char16_t current = DecimalSeparator();
    // The swap goes both ways. With file ',' and current '.', "1,5" becomes "1.5", and a '.' in
    // the text becomes ',' rather than turning into the separator.
    if (fileSeparator != current) {
        for (char16_t& ch : text) {
            if (ch == fileSeparator) ch = current;
            else if (ch == current) ch = fileSeparator;
        }
    }
    return text;
}

Ext NumberOf(const std::u16string& text, const std::string& where)
{
    try {
        return ParseReal(text);
    } catch (const std::exception&) {
        // Fail never returns, so no path leaves the function without a value.
        Fail(where, "ist keine Zahl.");
    }
}

Ext ExactOf(const json& value, const std::string& where)
{
    // A non-string, a wrong length, a bad digit, a non-finite value or a non-canonical value all
    // give this one error.
    const auto ext = value.is_string() ? HexExt(value.get_ref<const std::string&>()) : std::nullopt;
    if (!ext) Fail(where, "ist keine Zahl (20 Hexadezimalziffern eines endlichen Werts).");
    return *ext;
}

const json* Find(const json& object, const char* key)
{
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

bool BoolOf(const json& object, const char* key, bool fallback, const std::string& where)
{
    const json* value = Find(object, key);
    // Only an absent key gives the fallback; a present non-boolean is an error.
    if (!value) return fallback;
    if (!value->is_boolean()) Fail(where + "." + key, "ist weder true noch false.");
    return value->get<bool>();
}

int WholeOf(const json& value, int least, int most, const std::string& where)
{
    // The bounds are inclusive, so WholeOf(x, 1, 16384) accepts both 1 and 16384.
    if (!value.is_number_integer() || value.get<std::int64_t>() < least || value.get<std::int64_t>() > most) {
        Fail(where, "ist keine ganze Zahl von " + std::to_string(least) + " bis " + std::to_string(most) + ".");
    }
    return static_cast<int>(value.get<std::int64_t>());
}

TPlaneState PlaneOf(const json& value, char16_t fileSeparator, const std::string& where)
{
    if (!value.is_object()) Fail(where, "ist kein Objekt.");
    TPlaneState plane;
    // Without an explicit flag, a plane is the overview exactly when it has no "center".
    plane.Overview = BoolOf(value, "overview", Find(value, "center") == nullptr, where);
    if (plane.Overview) return plane;

    const json* center = Find(value, "center");
    const json* width = Find(value, "width");
    if (!center || !width) Fail(where, "braucht \u201Ecenter\u201C und \u201Ewidth\u201C.");
    if (!center->is_array() || center->size() != 2) Fail(where + ".center", "ist kein Paar von Zahlen.");
    const std::u16string reText = NumberText((*center)[0], fileSeparator, where + ".center");
    const std::u16string imText = NumberText((*center)[1], fileSeparator, where + ".center");
    // The normalized texts are kept so they can be compared with the exact values further down.
    const std::u16string widthText = NumberText(*width, fileSeparator, where + ".width");
    plane.Center = {NumberOf(reText, where + ".center"), NumberOf(imText, where + ".center")};
    plane.Width = NumberOf(widthText, where + ".width");
    // The negated test rejects zero, negatives and any value that does not compare greater than 0.
    if (!(plane.Width > 0)) Fail(where + ".width", "ist nicht gr\u00F6\u00DFer als 0.");

    // The exact values count while the texts still show them; a text changed
    // by hand wins.
    const json* exact = Find(value, "exact");
    if (!exact) return plane;
    if (!exact->is_object()) Fail(where + ".exact", "ist kein Objekt.");
    const json* exactCenter = Find(*exact, "center");
    if (!exactCenter || !exactCenter->is_array() || exactCenter->size() != 2) {
        Fail(where + ".exact.center", "ist kein Paar von Zahlen.");
    }
    const TPoint c{ExactOf((*exactCenter)[0], where + ".exact.center"),
                   ExactOf((*exactCenter)[1], where + ".exact.center")};
    // Both coordinates must format back to their texts. If either was edited, both keep the values
    // parsed from the texts.
    if (FormatReal(c.Re) == reText && FormatReal(c.Im) == imText) plane.Center = c;
    const json* pixel = Find(*exact, "pixel");
    const json* columns = Find(*exact, "columns");
    if (!pixel && !columns) return plane;
    // Only one of the pair present is an error.
    if (!pixel || !columns) Fail(where + ".exact", "braucht \u201Epixel\u201C und \u201Ecolumns\u201C zusammen.");
    const Ext size = ExactOf(*pixel, where + ".exact.pixel");
    const int count = WholeOf(*columns, 1, 16384, where + ".exact.columns");
    if (!(size > 0)) Fail(where + ".exact.pixel", "ist nicht gr\u00F6\u00DFer als 0.");
    // When the product formats to the width text, Width is set to pixel times columns, so the
    // three stay exactly consistent. Otherwise the parsed width stands and Pixel stays unset.
    if (FormatReal(size * count) == widthText) {
        plane.Pixel = size;
        plane.Columns = count;
        plane.Width = size * count;
    }
    return plane;
}

}  // namespace

nlohmann::ordered_json PictureJson(const TPictureState& state)
{
    // The members are written in this fixed order, which ordered_json preserves.
    return {{"open", state.Open},
            {"nmax", state.Nmax},
            {"blackWhite", state.BlackWhite},
            {"palette", state.Palette},
            {"legend", state.Legend},
            {"periods", state.Periods},
            {"smooth", state.Smooth},
            {"sequence", state.Sequence},
            {"size", {state.WindowWidth, state.WindowHeight}},
            {"z", PlaneJson(state.Z)},
            {"c", PlaneJson(state.C)}};
}

TPictureState PictureStateOf(const nlohmann::json& value, char16_t fileSeparator)
{
    if (!value.is_object()) Fail("pictures", "ist kein Objekt.");
    TPictureState state;
    state.Open = BoolOf(value, "open", state.Open, "pictures");
    if (const json* nmax = Find(value, "nmax")) state.Nmax = WholeOf(*nmax, 1, PictureMaxNmax, "pictures.nmax");
    state.BlackWhite = BoolOf(value, "blackWhite", state.BlackWhite, "pictures");
    if (const json* palette = Find(value, "palette")) {
        bool known = false;
        if (palette->is_string()) {
            // Only a string equal to an entry of PictureSessionPalettes is accepted, and it is
            // stored as read.
            for (const char* name : PictureSessionPalettes) known = known || palette->get_ref<const std::string&>() == name;
        }
        if (!known) Fail("pictures.palette", "nennt keine bekannte Palette (classic, safe, grey).");
        state.Palette = palette->get<std::string>();
    }
    state.Legend = BoolOf(value, "legend", state.Legend, "pictures");
    state.Periods = BoolOf(value, "periods", state.Periods, "pictures");
    state.Smooth = BoolOf(value, "smooth", state.Smooth, "pictures");
    state.Sequence = BoolOf(value, "sequence", state.Sequence, "pictures");
    if (const json* size = Find(value, "size")) {
        if (!size->is_array() || size->size() != 2) Fail("pictures.size", "ist kein Paar von Breite und H\u00F6he.");
        // Each side is an integer from 0 to 100000.
        state.WindowWidth = WholeOf((*size)[0], 0, 100000, "pictures.size");
        state.WindowHeight = WholeOf((*size)[1], 0, 100000, "pictures.size");
    }
    // The planes are read with paths such as "pictures.z", so errors name the nested member.
    if (const json* z = Find(value, "z")) state.Z = PlaneOf(*z, fileSeparator, "pictures.z");
    if (const json* c = Find(value, "c")) state.C = PlaneOf(*c, fileSeparator, "pictures.c");
    return state;
}

}  // namespace orbitula
