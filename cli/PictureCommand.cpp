#include "cli/PictureCommand.h"

#include <cmath>
#include <optional>
#include <string>

#include "cli/Json.h"
#include "session/Session.h"
#include "escape/EscapeRenderer.h"
#include "runtime/NumText.h"

namespace orbitula::cli {

const char* const PictureHelp =
    "  orbitula-cli [--separator X] picture [--plane c|z] [--formula F] [--z RE IM] [--c RE IM]\n"
    "               [--center RE IM] [--width W] [--size COLSxROWS] [--nmax N] [--threads K]\n"
    "               [--format json|pgm] [--session FILE]\n"
    "      The escape step of every pixel, computed exactly as repeated transfers compute it.\n"
    "      Plane c (default): the pixel is c, the sequence starts from --z (default 0 0).\n"
    "      Plane z: the pixel is z0, c is --c (default 0 0). The view is --width wide on the\n"
    "      real axis around --center, square pixels (defaults -0,7 0, 2,6, 400x400: the\n"
    "      classic overview), nmax 100. json: {\"columns\",\"rows\" (the pixels' number texts,\n"
    "      left to right, top to bottom),\"nmax\",\"steps\"} with the escape step per pixel,\n"
    "      null inside, -1 where a step fails; pgm: a greyscale picture (inside black,\n"
    "      quick escapes white, failing steps dark grey). --session FILE: the formula, the\n"
    "      lists' start (plane c) or c (plane z) of a saved session, unless given.\n";

namespace {

constexpr long kMaxPixels = 25'000'000;  // 100 MB of outcomes
constexpr long kMaxNmax = 1'000'000'000;
constexpr long kMaxThreads = 256;

[[noreturn]] void Bad(const std::string& message) { throw UsageError{message}; }

struct Size {
    int columns;
    int rows;
};

Size ParseSize(std::string_view text)
{
    const std::size_t x = text.find('x');
    if (x == std::string_view::npos) Bad("--size needs COLSxROWS, for example 800x600");
    const long columns = WholeNumber(text.substr(0, x), 1, MaxGridSide, "--size COLS");
    const long rows = WholeNumber(text.substr(x + 1), 1, MaxGridSide, "--size ROWS");
    if (columns * rows > kMaxPixels) Bad("--size allows at most 25000000 pixels");
    return {static_cast<int>(columns), static_cast<int>(rows)};
}

Ext Number(std::string_view utf8) { return ParseReal(FromUtf8(utf8)); }

void WriteJson(const TPictureRequest& request, const TPicture& picture, std::ostream& out)
{
    auto texts = [&out](const std::vector<std::u16string>& list) {
        out << '[';
        for (std::size_t i = 0; i < list.size(); ++i) out << (i ? "," : "") << JsonString(list[i]);
        out << ']';
    };
    out << "{\"columns\":";
    texts(request.Grid.Columns);
    out << ",\"rows\":";
    texts(request.Grid.Rows);
    out << ",\"nmax\":" << request.Nmax << ",\"steps\":[";
    for (int y = 0; y < picture.Rows; ++y) {
        out << (y ? ",[" : "[");
        for (int x = 0; x < picture.Columns; ++x) {
            if (x) out << ',';
            const TOutcome o = picture.At(x, y);
            if (o.IsInside()) out << "null";
            else if (o.IsFailed()) out << "-1";
            else out << o.Step();
        }
        out << ']';
    }
    out << "]}\n";
}

// Inside black as the banner's "schwarz"; escaped pixels from white (by the
// first step) to grey (at nmax), on a logarithmic scale; failing steps dark grey.
unsigned char Grey(TOutcome o, int nmax)
{
    if (o.IsInside()) return 0;
    if (o.IsFailed()) return 40;
    if (o.Step() <= 1 || nmax <= 1) return 255;
    const double t = std::log(o.Step()) / std::log(nmax);
    return static_cast<unsigned char>(255 - std::lround(175 * t));
}

void WritePgm(const TPicture& picture, std::ostream& out)
{
    out << "P5\n" << picture.Columns << ' ' << picture.Rows << "\n255\n";
    std::string row(static_cast<std::size_t>(picture.Columns), '\0');
    for (int y = 0; y < picture.Rows; ++y) {
        for (int x = 0; x < picture.Columns; ++x) {
            row[static_cast<std::size_t>(x)] = static_cast<char>(Grey(picture.At(x, y), picture.Nmax));
        }
        out.write(row.data(), static_cast<std::streamsize>(row.size()));
    }
}

}  // namespace

int RunPicture(Args& args, std::ostream& out)
{
    TPictureRequest request;
    StartTexts start;
    std::optional<std::pair<std::string_view, std::string_view>> center;
    std::optional<std::string_view> width;
    Size size{400, 400};
    int threads = 0;
    bool pgm = false;
    bool formulaGiven = false;
    std::optional<std::string> sessionFile;

    while (!args.AtEnd()) {
        const std::string_view option = args.Take("");
        if (option == "--plane") {
            const std::string_view plane = args.Take("--plane needs c or z");
            if (plane == "c") request.Plane = TPlane::C;
            else if (plane == "z") request.Plane = TPlane::Z;
            else Bad("--plane needs c or z");
        } else if (option == "--formula") {
            request.Formula = FromUtf8(args.Take("--formula needs F"));
            formulaGiven = true;
        } else if (option == "--session") {
            sessionFile = std::string(args.Take("--session needs FILE"));
        } else if (start.Take(option, args)) {
        } else if (option == "--center") {
            const std::string_view re = args.Take("--center needs RE and IM");
            center = std::pair{re, args.Take("--center needs RE and IM")};
        } else if (option == "--width") {
            width = args.Take("--width needs W");
        } else if (option == "--size") {
            size = ParseSize(args.Take("--size needs COLSxROWS"));
        } else if (option == "--nmax") {
            request.Nmax = static_cast<int>(WholeNumber(args.Take("--nmax needs N"), 1, kMaxNmax, "--nmax"));
        } else if (option == "--threads") {
            threads = static_cast<int>(WholeNumber(args.Take("--threads needs K"), 1, kMaxThreads, "--threads"));
        } else if (option == "--format") {
            const std::string_view format = args.Take("--format needs json or pgm");
            if (format == "pgm") pgm = true;
            else if (format != "json") Bad("--format needs json or pgm");
        } else {
            Bad("picture: unexpected argument " + JsonString(option));
        }
    }
    if (request.Plane == TPlane::C && start.cRe) Bad("--c is the pixel in plane c; the start is --z");
    if (request.Plane == TPlane::Z && start.zRe) Bad("--z is the pixel in plane z; the fixed c is --c");
    if (sessionFile) {
        // What the session's picture would show: its formula, the lists' start
        // texts as the start of plane c, its c for plane z; options override.
        TSession session;
        try {
            session = LoadSessionFile(*sessionFile);
        } catch (const TSessionError& e) {
            out << "{\"error\":" << JsonString(std::string(e.what())) << "}\n";
            return 1;
        }
        const TSessionState& state = session.State;
        if (!formulaGiven) request.Formula = state.View.Edit7;
        if (request.Plane == TPlane::C && !start.zRe) {
            start.zRe = state.OrbitStart.Re;
            start.zIm = state.OrbitStart.Im;
        }
        if (request.Plane == TPlane::Z && !start.cRe) {
            start.cRe = state.View.Edit3;
            start.cIm = state.View.Edit4;
        }
    }
    if (start.zRe) {
        request.StartRe = *start.zRe;
        request.StartIm = *start.zIm;
    }
    if (start.cRe) {
        request.CRe = *start.cRe;
        request.CIm = *start.cIm;
    }

    // The classic overview, real [-2; 0,6] x imaginary [-1,3; 1,3] when square.
    const Ext re = center ? Number(center->first) : -0.7L;
    const Ext im = center ? Number(center->second) : 0;
    const Ext w = width ? Number(*width) : 2.6L;
    request.Grid = MakePixelGrid(re, im, w, size.columns, size.rows);

    const TPicture picture = RenderPicture(request, threads);
    if (pgm) WritePgm(picture, out);
    else WriteJson(request, picture, out);
    out.flush();
    return 0;
}

}  // namespace orbitula::cli
