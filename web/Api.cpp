// web/Api.cpp: what the page asks of the core, as C functions of the
// WebAssembly module: the workbenches it holds by handle, the separator and
// a pixel's texts (the pictures: PictureApi.cpp). Texts go in and out as
// UTF-8; a returned text stays valid until the next call into the module.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "cli/Json.h"
#include "cli/Script.h"
#include "escape/PixelGrid.h"
#include "runtime/NumText.h"
#include "session/PictureJson.h"
#include "session/Session.h"
#include "web/Handles.h"
#include "web/ModuleText.h"
#include "workbench/SequenceTable.h"
#include "workbench/Workbench.h"

using namespace orbitula;
using namespace orbitula::web;

namespace {

THandles<TWorkbench>& Workbenches()
{
    static THandles<TWorkbench> workbenches;
    return workbenches;
}

std::string Unknown(int handle)
{
    return "Die Arbeitsfläche Nr. " + std::to_string(handle) + " gibt es nicht: sie wurde freigegeben oder nie angelegt.";
}

std::u16string Text(const char* utf8) { return FromUtf8(utf8 ? utf8 : ""); }

std::string JsonNumber(double v) { return std::isfinite(v) ? nlohmann::json(v).dump() : "null"; }

}  // namespace

extern "C" {

/// The decimal separator of every number text from now on ('.' or ',').
EMSCRIPTEN_KEEPALIVE void orb_set_separator(int separator)
{
    SetDecimalSeparator(static_cast<char16_t>(separator));
}

/// A new workbench, started as orbitula-cli's script starts its own; its
/// handle (>= 1) is what every call on it takes; 0 when none could be made.
EMSCRIPTEN_KEEPALIVE int orb_workbench_new()
{
    try {
        auto wb = std::make_unique<TWorkbench>(400);
        wb->Start();
        return Workbenches().Add(std::move(wb));
    } catch (const std::exception&) {
        return 0;
    }
}

/// Frees a workbench; "" or the reason (a handle unknown or freed before).
EMSCRIPTEN_KEEPALIVE const char* orb_workbench_free(int workbench)
{
    return Result(Workbenches().Close(workbench) ? "" : Unknown(workbench));
}

/// Runs script lines (the commands of "orbitula-cli script" without files) on
/// a workbench; returns what they printed, one JSON line each, and
/// {"bad": ...} for a line the script language does not know.
EMSCRIPTEN_KEEPALIVE const char* orb_run(int workbench, const char* lines)
{
    TWorkbench* found = Workbenches().Find(workbench);
    if (!found) return Result(ErrorJson(Unknown(workbench)) + "\n");
    TWorkbench& wb = *found;
    std::istringstream in(lines ? lines : "");
    std::ostringstream out, err;
    wb.OnNotice = [&out](const std::u16string& text) { out << "{\"notice\":" << cli::JsonString(text) << "}\n"; };
    const int status = cli::RunScript(in, out, err, wb, {}, false);
    wb.OnNotice = nullptr;
    std::string text = out.str();
    if (status != 0) text += "{\"bad\":" + cli::JsonString(err.str()) + "}\n";
    return Result(std::move(text));
}

/// What "show" prints, with each list's entries from index from1 (from2) on
/// only, when `generation` is still the lists' (else all of them), and
/// "ListsFrom": [from1, from2], "ListsGeneration": the lists' generation, so
/// the page asks only for what it does not have yet.
EMSCRIPTEN_KEEPALIVE const char* orb_view(int workbench, int from1, int from2, const char* generation)
{
    const TWorkbench* found = Workbenches().Find(workbench);
    if (!found) return Result(ErrorJson(Unknown(workbench)));
    const TWorkbench& wb = *found;
    // Emptied or replaced (a session opened), the lists count a new generation.
    const std::string current = std::to_string(wb.View().Lists.Generation());
    std::size_t a = 0, b = 0;
    if (generation && current == generation) {
        a = std::min(static_cast<std::size_t>(std::max(from1, 0)), wb.View().ListBox1().size());
        b = std::min(static_cast<std::size_t>(std::max(from2, 0)), wb.View().ListBox2().size());
    }
    std::string line = cli::ShowLine(wb, a, b);
    line.pop_back();  // the closing brace
    line += ",\"ListsFrom\":[" + std::to_string(a) + "," + std::to_string(b) + "],\"ListsGeneration\":" +
            cli::JsonString(current) + "}";
    return Result(std::move(line));
}

/// The lists' members from index `first` on as JSON [[re, im], ...] in
/// doubles, for drawing the orbit; with the orbit's start texts:
/// {"start":[re, im],"size":N,"members":[...]}.
EMSCRIPTEN_KEEPALIVE const char* orb_members(int workbench, int first)
{
    const TWorkbench* found = Workbenches().Find(workbench);
    if (!found) return Result(ErrorJson(Unknown(workbench)));
    const TWorkbench& wb = *found;
    const TPoints& points = wb.Orbit();
    std::string s = "{\"start\":[" + cli::JsonString(wb.OrbitStart().Re) + "," + cli::JsonString(wb.OrbitStart().Im) +
                    "],\"size\":" + std::to_string(points.size()) + ",\"members\":[";
    for (std::size_t i = static_cast<std::size_t>(std::max(first, 0)); i < points.size(); ++i) {
        const TPoint p = points[i];
        if (s.back() != '[') s += ',';
        s += "[" + JsonNumber(static_cast<double>(p.Re)) + "," + JsonNumber(static_cast<double>(p.Im)) + "]";
    }
    return Result(s + "]}");
}

/// The two lists as one table (n, Re(z), Im(z), |z|), as the desktop copies
/// and saves it: format "tsv", "csv" or "html"; "" for another name or an
/// unknown workbench.
EMSCRIPTEN_KEEPALIVE const char* orb_sequence_table(int workbench, const char* format)
{
    const TWorkbench* found = Workbenches().Find(workbench);
    if (!found) return Result("");
    const TWorkbench& wb = *found;
    const auto rows = SequenceRows(wb.View().ListBox1(), wb.View().ListBox2());
    const std::string name = format ? format : "";
    if (name == "tsv") return Result(SequenceTsv(rows));
    if (name == "csv") return Result(SequenceCsv(rows, DecimalSeparator()));
    if (name == "html") return Result(SequenceHtml(rows, DecimalSeparator()));
    return Result("");
}

/// The session as a .orbitula file's text, with the pictures part when
/// `pictures` is that part's JSON object (as the file has it); "" on failure
/// and for an unknown workbench.
EMSCRIPTEN_KEEPALIVE const char* orb_session_save(int workbench, const char* pictures)
{
    const TWorkbench* found = Workbenches().Find(workbench);
    if (!found) return Result("");
    try {
        std::ostringstream out;
        if (pictures && *pictures) {
            const TPictureState state = PictureStateOf(nlohmann::json::parse(pictures), DecimalSeparator());
            WriteSession(out, *found, &state);
        } else {
            WriteSession(out, *found);
        }
        return Result(out.str());
    } catch (const std::exception&) {
        return Result("");
    }
}

/// Opens a session from a file's text. Returns {"pictures": {...} or null}
/// when it was taken over, else {"error": German reason}, and then the
/// workbench is left exactly as it was.
EMSCRIPTEN_KEEPALIVE const char* orb_session_open(int workbench, const char* text)
{
    TWorkbench* found = Workbenches().Find(workbench);
    if (!found) return Result(ErrorJson(Unknown(workbench)));
    try {
        TSession session = ReadSession(text ? text : "");
        const std::string pictures = session.Pictures ? PictureJson(*session.Pictures).dump() : "null";
        found->Restore(std::move(session.State));
        return Result("{\"pictures\":" + pictures + "}");
    } catch (const std::exception& e) {
        return Result(ErrorJson(e.what()));
    }
}

/// The texts a click on pixel (column, row) of a picture writes into the
/// number fields: {"re": ..., "im": ...}, or {"error"} for a view the grid
/// cannot be made of.
EMSCRIPTEN_KEEPALIVE const char* orb_pixel_texts(const char* centerRe, const char* centerIm, const char* width,
                                                 int columns, int rows, int column, int row)
{
    try {
        const TPixelGrid grid =
            MakePixelGrid(ParseReal(Text(centerRe)), ParseReal(Text(centerIm)), ParseReal(Text(width)), columns, rows);
        column = std::clamp(column, 0, columns - 1);
        row = std::clamp(row, 0, rows - 1);
        return Result("{\"re\":" + cli::JsonString(grid.Columns[column]) + ",\"im\":" +
                      cli::JsonString(grid.Rows[row]) + "}");
    } catch (const std::exception& e) {
        return Result(ErrorJson(e.what()));
    }
}

}  // extern "C"
