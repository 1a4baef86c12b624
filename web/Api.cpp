// web/Api.cpp: what the page asks of the core, as C functions of the
// WebAssembly module. Texts go in and out as UTF-8; a returned text stays
// valid until the next call into the same module.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <memory>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "cli/Json.h"
#include "cli/Script.h"
#include "escape/EscapeTime.h"
#include "escape/Palettes.h"
#include "escape/PixelGrid.h"
#include "runtime/NumText.h"
#include "session/PictureJson.h"
#include "session/Session.h"
#include "workbench/SequenceTable.h"
#include "workbench/Workbench.h"

using namespace orbitula;

namespace {

std::string g_result;

const char* Result(std::string text)
{
    g_result = std::move(text);
    return g_result.c_str();
}

// The page's one workbench, started as orbitula-cli's script starts its own.
TWorkbench& Bench()
{
    static TWorkbench* wb = [] {
        auto* started = new TWorkbench(400);
        started->Start();
        return started;
    }();
    return *wb;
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

/// Runs script lines (the commands of "orbitula-cli script" without files) on
/// the page's workbench; returns what they printed, one JSON line each, and
/// {"bad": ...} for a line the script language does not know.
EMSCRIPTEN_KEEPALIVE const char* orb_run(const char* lines)
{
    TWorkbench& wb = Bench();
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
EMSCRIPTEN_KEEPALIVE const char* orb_view(int from1, int from2, const char* generation)
{
    const TWorkbench& wb = Bench();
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
EMSCRIPTEN_KEEPALIVE const char* orb_members(int first)
{
    const TWorkbench& wb = Bench();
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
/// and saves it: format "tsv", "csv" or "html"; "" for another name.
EMSCRIPTEN_KEEPALIVE const char* orb_sequence_table(const char* format)
{
    const TWorkbench& wb = Bench();
    const auto rows = SequenceRows(wb.View().ListBox1(), wb.View().ListBox2());
    const std::string name = format ? format : "";
    if (name == "tsv") return Result(SequenceTsv(rows));
    if (name == "csv") return Result(SequenceCsv(rows, DecimalSeparator()));
    if (name == "html") return Result(SequenceHtml(rows, DecimalSeparator()));
    return Result("");
}

/// The session as a .orbitula file's text, with the pictures part when
/// `pictures` is that part's JSON object (as the file has it); "" on failure.
EMSCRIPTEN_KEEPALIVE const char* orb_session_save(const char* pictures)
{
    try {
        std::ostringstream out;
        if (pictures && *pictures) {
            const TPictureState state = PictureStateOf(nlohmann::json::parse(pictures), DecimalSeparator());
            WriteSession(out, Bench(), &state);
        } else {
            WriteSession(out, Bench());
        }
        return Result(out.str());
    } catch (const std::exception&) {
        return Result("");
    }
}

/// Opens a session from a file's text. Returns {"pictures": {...} or null}
/// when it was taken over, else {"error": German reason}, and then the
/// workbench is left exactly as it was.
EMSCRIPTEN_KEEPALIVE const char* orb_session_open(const char* text)
{
    try {
        TSession session = ReadSession(text ? text : "");
        const std::string pictures = session.Pictures ? PictureJson(*session.Pictures).dump() : "null";
        Bench().Restore(std::move(session.State));
        return Result("{\"pictures\":" + pictures + "}");
    } catch (const std::exception& e) {
        return Result("{\"error\":" + cli::JsonString(std::string(e.what())) + "}");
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
        return Result("{\"error\":" + cli::JsonString(std::string(e.what())) + "}");
    }
}

/// Rows rowBegin .. rowEnd-1 of a picture as RGBA into rgba (4 bytes a pixel,
/// row after row), exactly as the picture window colours them. plane: 'c' or
/// 'z'; a, b: the start texts (plane c) or the c texts (plane z); palette:
/// classic, safe, grey or bw. Returns "" or the reason it could not start.
EMSCRIPTEN_KEEPALIVE const char* orb_render_rows(const char* formula, int plane, const char* a, const char* b,
                                                 const char* centerRe, const char* centerIm, const char* width,
                                                 int columns, int rows, int nmax, const char* palette, int smooth,
                                                 int rowBegin, int rowEnd, std::uint8_t* rgba)
{
    try {
        TPictureRequest request;
        request.Formula = Text(formula);
        request.Plane = plane == 'z' ? TPlane::Z : TPlane::C;
        (request.Plane == TPlane::C ? request.StartRe : request.CRe) = Text(a);
        (request.Plane == TPlane::C ? request.StartIm : request.CIm) = Text(b);
        request.Grid =
            MakePixelGrid(ParseReal(Text(centerRe)), ParseReal(Text(centerIm)), ParseReal(Text(width)), columns, rows);
        request.Nmax = nmax;
        TColourScheme scheme;
        scheme.Palette = PaletteNamed(palette ? palette : "").value_or(TPalette::Classic);
        scheme.Smooth = smooth != 0;
        const TEscapeIteration iteration(request);
        rowBegin = std::clamp(rowBegin, 0, rows);
        rowEnd = std::clamp(rowEnd, rowBegin, rows);
        std::vector<TOutcome> outcomes(static_cast<std::size_t>(columns));
        std::vector<double> moduli(static_cast<std::size_t>(columns), 0.0);
        for (int row = rowBegin; row < rowEnd; ++row) {
            iteration.RowOutcomes(row, 0, columns, outcomes.data(), nullptr, moduli.data());
            for (int col = 0; col < columns; ++col) {
                const std::uint32_t rgb = OutcomeRgb(scheme, outcomes[col], moduli[col], nmax);
                rgba[0] = static_cast<std::uint8_t>(rgb >> 16);
                rgba[1] = static_cast<std::uint8_t>(rgb >> 8);
                rgba[2] = static_cast<std::uint8_t>(rgb);
                rgba[3] = 255;
                rgba += 4;
            }
        }
        return Result("");
    } catch (const std::exception& e) {
        return Result(e.what());
    }
}

}  // extern "C"
