// web/ViewApi.cpp: the pictures' rules the page asks of the module rather
// than keeping copies of them: the overview of a panel, what a click types,
// and the Folge view's axis.
#include <emscripten/emscripten.h>

#include <array>
#include <cmath>
#include <exception>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "cli/Json.h"
#include "runtime/NumText.h"
#include "view/OverviewFrame.h"
#include "view/PlaneClick.h"
#include "view/PlaneView.h"
#include "view/SequenceScale.h"
#include "web/ModuleText.h"

using namespace orbitula;
using namespace orbitula::web;

namespace {

std::u16string Text(const char* utf8) { return FromUtf8(utf8 ? utf8 : ""); }

std::string Number(double v) { return nlohmann::json(v).dump(); }

// The c-plane's overview for a formula and start. The last is kept: a panel
// being resized asks for it at every size, and a coarse look takes a while.
TOverviewRect CachedCPlaneOverview(const std::u16string& formula, const std::u16string& startRe,
                                   const std::u16string& startIm)
{
    static std::optional<std::array<std::u16string, 3>> key;
    static TOverviewRect rect;
    std::array<std::u16string, 3> wanted{formula, startRe, startIm};
    if (wanted != key) {
        rect = CPlaneOverview(formula, startRe, startIm);
        key = std::move(wanted);
    }
    return rect;
}

// The script's name of a field; the fields count from Edit1.
std::string FieldName(TField field) { return "Edit" + std::to_string(static_cast<int>(field) + 1); }

}  // namespace

extern "C" {

/// The overview of plane "c" (for this formula and start) or "z" fitted into
/// a panel of columns x rows, as the texts of a view:
/// {"centerRe": ..., "centerIm": ..., "width": ...}.
EMSCRIPTEN_KEEPALIVE const char* orb_view_overview(const char* plane, const char* formula, const char* startRe,
                                                   const char* startIm, int columns, int rows)
{
    try {
        const bool c = plane && std::string(plane) == "c";
        const TOverviewRect r = c ? CachedCPlaneOverview(Text(formula), Text(startRe), Text(startIm)) : OverviewZ;
        const TPlaneView view = TPlaneView::Overview(r.Left, r.Right, r.Bottom, r.Top, columns, rows);
        return Result("{\"centerRe\":" + cli::JsonString(FormatReal(view.Centre().Re)) + ",\"centerIm\":" +
                      cli::JsonString(FormatReal(view.Centre().Im)) + ",\"width\":" +
                      cli::JsonString(FormatReal(view.Pixel() * view.Columns())) + "}");
    } catch (const std::exception& e) {
        return Result(ErrorJson(e.what()));
    }
}

/// The script lines (edit FIELD TEXT) a click on the pixel (re, im) of plane
/// "c" or "z" types, with the z fields' texts and the orbit's start as they
/// are now.
EMSCRIPTEN_KEEPALIVE const char* orb_view_click(const char* plane, const char* zRe, const char* zIm,
                                                const char* startRe, const char* startIm, const char* re,
                                                const char* im)
{
    const bool c = plane && std::string(plane) == "c";
    const TFieldEdits edits = c ? CPlaneClick(Text(zRe), Text(zIm), {Text(startRe), Text(startIm)}, Text(re), Text(im))
                                : ZPlaneClick(Text(re), Text(im));
    std::string lines;
    for (const auto& [field, text] : edits) {
        if (!lines.empty()) lines += '\n';
        lines += "edit " + FieldName(field) + " " + ToUtf8(text);
    }
    return Result(std::move(lines));
}

/// The Folge view's axes for `count` moduli (those beyond the double range
/// not finite: they count for nothing and stay as they are): each finite
/// modulus's height (0 at the bottom, 1 at the top) written over it, and
/// {"log": bool, "two": height of |z| = 2, "ticks": [[height, label], ...],
/// "members": [n, ...]} with about one value tick per `valueSpacing` of
/// `valueLength` pixels and one member tick per `memberSpacing` of `memberLength`.
EMSCRIPTEN_KEEPALIVE const char* orb_view_axis(double* moduli, int count, double valueLength, double valueSpacing,
                                               double memberLength, double memberSpacing)
{
    TSeriesRange range;
    for (int n = 0; n < count; ++n) {
        if (std::isfinite(moduli[n])) range.Add(TPoint{moduli[n], 0}, moduli[n]);
    }
    const TValueAxis axis = TValueAxis::For(range, false);
    for (int n = 0; n < count; ++n) {
        if (std::isfinite(moduli[n])) moduli[n] = axis.Fraction(moduli[n]);
    }
    std::string s = "{\"log\":" + std::string(axis.Logarithmic() ? "true" : "false") +
                    ",\"two\":" + Number(axis.Fraction(2)) + ",\"ticks\":[";
    for (const TTick& tick : axis.Ticks(valueLength, valueSpacing)) {
        if (s.back() != '[') s += ',';
        s += "[" + Number(axis.Fraction(tick.Value)) + "," + cli::JsonString(tick.Label) + "]";
    }
    s += "],\"members\":[";
    const auto members = static_cast<std::size_t>(count > 0 ? count : 0);
    for (const std::size_t n : MemberTicks(members, memberLength, memberSpacing)) {
        if (s.back() != '[') s += ',';
        s += std::to_string(n);
    }
    return Result(s + "]}");
}

}  // extern "C"
