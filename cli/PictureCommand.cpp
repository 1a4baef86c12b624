#include "cli/PictureCommand.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/Json.h"
#include "cli/LegendBand.h"
#include "cli/OutputFile.h"
#include "cli/PngStream.h"
#include "escape/Palettes.h"
#include "escape/Period.h"
#include "escape/PixelGrid.h"
#include "escape/StripRenderer.h"
#include "escape/ViewText.h"
#include "session/Session.h"
#include "runtime/NumText.h"

namespace orbitula::cli {

const char* const PictureHelp =
    "  orbitula-cli [--separator X] picture [--plane c|z] [--formula F] [--z RE IM] [--c RE IM]\n"
    "               [--center RE IM] [--width W] [--size COLSxROWS] [--nmax N] [--threads K]\n"
    "               [--rows A:B] [--columns A:B] [--format json|pgm|png]\n"
    "               [--palette classic|safe|grey|bw] [--smooth] [--inside RRGGBB] [--legend]\n"
    "               [--output FILE [--replace]] [--periods] [--session FILE]\n"
    "      The escape step of every pixel, computed exactly as repeated transfers compute it.\n"
    "      Plane c (default): the pixel is c, the sequence starts from --z (default 0 0).\n"
    "      Plane z: the pixel is z0, c is --c (default 0 0). The view is --width wide on the\n"
    "      real axis around --center, square pixels (defaults -0,7 0, 2,6, 400x400: the\n"
    "      classic overview), nmax 100. --rows A:B and --columns A:B compute only rows\n"
    "      A..B-1 (0 at the top) and columns A..B-1 of that grid, with the very texts and\n"
    "      steps the whole picture has there. json: {\"columns\",\"rows\" (the pixels' number\n"
    "      texts, left to right, top to bottom),\"nmax\",\"steps\"} with the escape step per\n"
    "      pixel, null inside, -1 where a step fails; pgm: a greyscale picture (the grey\n"
    "      palette); png: in --palette (classic the picture window's, safe for colour-vision\n"
    "      deficiencies, grey for print, bw the banner's two colours), the view in a text\n"
    "      chunk \"Orbitula view\". --smooth colours by the step plus a fraction from the\n"
    "      last modulus; --inside colours the points that stay inside (default 000000).\n"
    "      --legend (pgm, png): a band under the picture, the colours of the steps 1 to\n"
    "      nmax with their numbers; a strip gets it when it ends at the picture's last row.\n"
    "      --output writes FILE through a temporary file (an existing one only with\n"
    "      --replace) instead of standard output.\n"
    "      --periods (json only): also \"periods\", shaped as \"steps\": the period of the cycle\n"
    "      each inside pixel's sequence approaches, null where escaped, failing or not classified.\n"
    "      --session FILE: the formula, the lists' start (plane c) or c (plane z) of a saved\n"
    "      session (or of a PNG saved with one), and the picture window's centre, width and\n"
    "      nmax for that plane where the session has them, unless given.\n";

namespace {

constexpr long kMaxPixels = 100'000'000;
constexpr long kMaxNmax = 1'000'000'000;
constexpr long kMaxThreads = 256;
// Pixels computed and written at a time: a few megabytes whatever the size.
constexpr long kBandPixels = 1L << 18;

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
    if (columns * rows > kMaxPixels) Bad("--size allows at most 100000000 pixels");
    return {static_cast<int>(columns), static_cast<int>(rows)};
}

struct Range {
    long first;
    long end;
};

Range ParseRange(std::string_view text, const std::string& option)
{
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) Bad(option + " needs A:B, for example 0:100");
    return {WholeNumber(text.substr(0, colon), 0, MaxGridSide, option + " A"),
            WholeNumber(text.substr(colon + 1), 1, MaxGridSide, option + " B")};
}

std::uint32_t ParseColour(std::string_view text)
{
    const UsageError bad{"--inside needs a colour RRGGBB, for example ffffff"};
    if (text.size() != 6) throw bad;
    std::uint32_t rgb = 0;
    for (char ch : text) {
        const int digit = ch >= '0' && ch <= '9'   ? ch - '0'
                          : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
                          : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10
                                                   : -1;
        if (digit < 0) throw bad;
        rgb = rgb << 4 | static_cast<std::uint32_t>(digit);
    }
    return rgb;
}

enum class Format { Json, Pgm, Png };

// One picture's output, fed band after band from the top.
class Writer {
public:
    virtual ~Writer() = default;
    virtual void Band(const TOutcome* outcomes, const double* moduli, int rows) = 0;
    virtual void Finish() = 0;
};

class JsonWriter : public Writer {
public:
    JsonWriter(std::ostream& out, const TPixelGrid& grid, const TStrip& strip, int nmax) : m_out(out), m_strip(strip)
    {
        auto texts = [&out](const std::vector<std::u16string>& list, int first, int end) {
            out << '[';
            for (int i = first; i < end; ++i) {
                out << (i > first ? "," : "") << JsonString(list[static_cast<std::size_t>(i)]);
            }
            out << ']';
        };
        out << "{\"columns\":";
        texts(grid.Columns, strip.ColumnBegin, strip.ColumnEnd);
        out << ",\"rows\":";
        texts(grid.Rows, strip.RowBegin, strip.RowEnd);
        out << ",\"nmax\":" << nmax << ",\"steps\":[";
    }
    void Band(const TOutcome* outcomes, const double*, int rows) override
    {
        for (int y = 0; y < rows; ++y, ++m_row) {
            m_out << (m_row ? ",[" : "[");
            for (int x = 0; x < m_strip.Columns(); ++x) {
                if (x) m_out << ',';
                const TOutcome o = outcomes[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_strip.Columns()) +
                                            static_cast<std::size_t>(x)];
                if (o.IsInside()) m_out << "null";
                else if (o.IsFailed()) m_out << "-1";
                else m_out << o.Step();
            }
            m_out << ']';
        }
    }
    void Finish() override
    {
        m_out << ']';
        if (Periods) {
            m_out << ",\"periods\":[";
            for (int y = 0; y < m_row; ++y) {
                m_out << (y ? ",[" : "[");
                for (int x = 0; x < m_strip.Columns(); ++x) {
                    const int p = (*Periods)[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_strip.Columns()) +
                                             static_cast<std::size_t>(x)];
                    m_out << (x ? "," : "");
                    if (p > 0) m_out << p;
                    else m_out << "null";
                }
                m_out << ']';
            }
            m_out << ']';
        }
        m_out << "}\n";
    }

    /// The period per pixel of the whole picture (0: none), written after the steps.
    const std::vector<int>* Periods = nullptr;

private:
    std::ostream& m_out;
    TStrip m_strip;
    int m_row = 0;
};

// Rows of colours, as grey bytes (PGM) or RGB triples (PNG).
class ImageWriter : public Writer {
public:
    /// legend: the band under the whole picture, of which the strip's columns
    /// follow its rows (null: none, or the strip ends above the last row).
    ImageWriter(std::ostream& out, Format format, const TStrip& strip, int nmax, const TColourScheme& colours,
                const std::string& viewText, std::unique_ptr<TLegendBand> legend)
        : m_out(out), m_strip(strip), m_columns(strip.Columns()), m_nmax(nmax), m_colours(colours),
          m_grey(format == Format::Pgm), m_legend(std::move(legend))
    {
        m_row.resize(static_cast<std::size_t>(m_columns) * (m_grey ? 1 : 3));
        const int rows = strip.Rows() + (m_legend ? m_legend->Rows() : 0);
        if (m_grey) out << "P5\n" << m_columns << ' ' << rows << "\n255\n";
        else m_png = std::make_unique<TPngStream>(out, m_columns, rows, ViewTextKey, viewText);
    }
    void Band(const TOutcome* outcomes, const double* moduli, int rows) override
    {
        for (int y = 0; y < rows; ++y) {
            for (int x = 0; x < m_columns; ++x) {
                const std::size_t at =
                    static_cast<std::size_t>(y) * static_cast<std::size_t>(m_columns) + static_cast<std::size_t>(x);
                const std::uint32_t rgb = OutcomeRgb(m_colours, outcomes[at], moduli[at], m_nmax);
                if (m_grey) {
                    m_row[static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(rgb);
                } else {
                    std::uint8_t* p = &m_row[3 * static_cast<std::size_t>(x)];
                    p[0] = static_cast<std::uint8_t>(rgb >> 16);
                    p[1] = static_cast<std::uint8_t>(rgb >> 8);
                    p[2] = static_cast<std::uint8_t>(rgb);
                }
            }
            WriteRow();
        }
    }
    void Finish() override
    {
        if (m_legend) {
            std::vector<std::uint8_t> whole(3 * static_cast<std::size_t>(m_legend->Columns()));
            for (int y = 0; y < m_legend->Rows(); ++y) {
                m_legend->Row(y, whole.data());
                for (int x = 0; x < m_columns; ++x) {
                    const std::uint8_t* from = &whole[3 * static_cast<std::size_t>(m_strip.ColumnBegin + x)];
                    if (m_grey) m_row[static_cast<std::size_t>(x)] = from[1];
                    else std::copy(from, from + 3, &m_row[3 * static_cast<std::size_t>(x)]);
                }
                WriteRow();
            }
        }
        if (m_png) m_png->Finish();
    }

private:
    void WriteRow()
    {
        if (m_png) m_png->WriteRow(m_row.data());
        else m_out.write(reinterpret_cast<const char*>(m_row.data()), static_cast<std::streamsize>(m_row.size()));
    }

    std::ostream& m_out;
    TStrip m_strip;
    int m_columns;
    int m_nmax;
    TColourScheme m_colours;
    bool m_grey;
    std::unique_ptr<TLegendBand> m_legend;
    std::vector<std::uint8_t> m_row;
    std::unique_ptr<TPngStream> m_png;
};

void Render(const TEscapeIteration& iteration, const TStrip& strip, int threads, Writer& writer)
{
    const long bandRows = std::clamp<long>(kBandPixels / strip.Columns(), 1, strip.Rows());
    const std::size_t band = static_cast<std::size_t>(bandRows) * static_cast<std::size_t>(strip.Columns());
    std::vector<TOutcome> outcomes(band);
    std::vector<double> moduli(band, 0.0);
    for (int row = strip.RowBegin; row < strip.RowEnd; row += static_cast<int>(bandRows)) {
        TStrip part = strip;
        part.RowBegin = row;
        part.RowEnd = std::min(strip.RowEnd, row + static_cast<int>(bandRows));
        RenderStrip(iteration, part, threads, outcomes.data(), moduli.data());
        writer.Band(outcomes.data(), moduli.data(), part.Rows());
    }
    writer.Finish();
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
    Format format = Format::Json;
    std::optional<Range> rows, columns;
    TColourScheme colours;
    bool coloured = false;
    std::optional<std::string> output;
    bool replace = false;
    bool periods = false;
    bool legend = false;
    bool formulaGiven = false;
    bool nmaxGiven = false;
    std::optional<std::string> sessionFile;
    std::string sessionCenterRe, sessionCenterIm, sessionWidth;  // the texts the views below point into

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
            nmaxGiven = true;
        } else if (option == "--threads") {
            threads = static_cast<int>(WholeNumber(args.Take("--threads needs K"), 1, kMaxThreads, "--threads"));
        } else if (option == "--rows") {
            rows = ParseRange(args.Take("--rows needs A:B"), "--rows");
        } else if (option == "--columns") {
            columns = ParseRange(args.Take("--columns needs A:B"), "--columns");
        } else if (option == "--format") {
            const std::string_view name = args.Take("--format needs json, pgm or png");
            if (name == "json") format = Format::Json;
            else if (name == "pgm") format = Format::Pgm;
            else if (name == "png" && !PngWritable()) Bad("--format png: this build writes no PNG (built without libpng)");
            else if (name == "png") format = Format::Png;
            else Bad("--format needs json, pgm or png");
        } else if (option == "--palette") {
            const auto named = PaletteNamed(args.Take("--palette needs classic, safe, grey or bw"));
            if (!named) Bad("--palette needs classic, safe, grey or bw");
            colours.Palette = *named;
            coloured = true;
        } else if (option == "--inside") {
            colours.Inside = ParseColour(args.Take("--inside needs RRGGBB"));
            coloured = true;
        } else if (option == "--smooth") {
            colours.Smooth = true;
        } else if (option == "--output") {
            output = std::string(args.Take("--output needs FILE"));
        } else if (option == "--replace") {
            replace = true;
        } else if (option == "--periods") {
            periods = true;
        } else if (option == "--legend") {
            legend = true;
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
        if (session.Pictures) {
            const TPlaneState& plane = request.Plane == TPlane::C ? session.Pictures->C : session.Pictures->Z;
            if (!nmaxGiven) request.Nmax = session.Pictures->Nmax;
            if (!plane.Overview && !center) {
                sessionCenterRe = ToUtf8(FormatReal(plane.Center.Re));
                sessionCenterIm = ToUtf8(FormatReal(plane.Center.Im));
                center = std::pair<std::string_view, std::string_view>{sessionCenterRe, sessionCenterIm};
            }
            if (!plane.Overview && !width) {
                sessionWidth = ToUtf8(FormatReal(plane.Width));
                width = sessionWidth;
            }
        }
    }
    if (coloured && format != Format::Png) Bad("--palette and --inside colour a picture of --format png");
    if (periods && format != Format::Json) Bad("--periods needs --format json");
    if (periods && (rows || columns)) Bad("--periods gives the whole picture; --rows and --columns do not go with it");
    if (colours.Smooth && format == Format::Json) Bad("--smooth colours a picture of --format pgm or png");
    if (legend && format == Format::Json) Bad("--legend draws into a picture of --format pgm or png");
    if (replace && !output) Bad("--replace goes with --output FILE");
    if (format == Format::Pgm) colours.Palette = TPalette::Grey;
    if (start.zRe) {
        request.StartRe = *start.zRe;
        request.StartIm = *start.zIm;
    }
    if (start.cRe) {
        request.CRe = *start.cRe;
        request.CIm = *start.cIm;
    }

    TStrip strip{0, size.rows, 0, size.columns};
    if (rows) {
        if (rows->first >= rows->end || rows->end > size.rows) {
            Bad("--rows A:B needs A < B <= " + std::to_string(size.rows) + ", the picture's rows");
        }
        strip.RowBegin = static_cast<int>(rows->first);
        strip.RowEnd = static_cast<int>(rows->end);
    }
    if (columns) {
        if (columns->first >= columns->end || columns->end > size.columns) {
            Bad("--columns A:B needs A < B <= " + std::to_string(size.columns) + ", the picture's columns");
        }
        strip.ColumnBegin = static_cast<int>(columns->first);
        strip.ColumnEnd = static_cast<int>(columns->end);
    }

    // The classic overview, real [-2; 0,6] x imaginary [-1,3; 1,3] when square.
    // -0.7 and 2.6 rounded to extended, in binary so every build reads the same bits.
    constexpr Ext kCenterRe = -0xb.333333333333333p-4L;
    constexpr Ext kWidth = 0xa.666666666666666p-2L;
    TViewDescription view;
    view.CenterRe = center ? FromUtf8(center->first) : FormatReal(kCenterRe);
    view.CenterIm = center ? FromUtf8(center->second) : FormatReal(0);
    view.Width = width ? FromUtf8(*width) : FormatReal(kWidth);
    request.Grid = MakePixelGrid(center ? ParseReal(view.CenterRe) : kCenterRe, center ? ParseReal(view.CenterIm) : 0,
                                 width ? ParseReal(view.Width) : kWidth, size.columns, size.rows);
    const TEscapeIteration iteration(request);

    view.Formula = request.Formula;
    view.Plane = request.Plane;
    view.StartRe = request.StartRe;
    view.StartIm = request.StartIm;
    view.CRe = request.CRe;
    view.CIm = request.CIm;
    view.Columns = size.columns;
    view.Rows = size.rows;
    view.Nmax = request.Nmax;
    view.Colours = colours;
    view.Legend = legend;

    auto write = [&](std::ostream& to) {
        std::unique_ptr<Writer> writer;
        if (periods) {
            // One pass gives both: the steps are the engine's to the pixel.
            const TPeriodPicture both = RenderPeriods(request, threads);
            std::vector<TOutcome> outcomes;
            std::vector<int> each;
            outcomes.reserve(both.Pixels.size());
            each.reserve(both.Pixels.size());
            for (const TPeriodOutcome& pixel : both.Pixels) {
                outcomes.push_back(pixel.Outcome);
                each.push_back(pixel.Period);
            }
            JsonWriter json(to, request.Grid, strip, request.Nmax);
            json.Band(outcomes.data(), nullptr, both.Rows);
            json.Periods = &each;
            json.Finish();
            to.flush();
            return;
        }
        if (format == Format::Json) writer = std::make_unique<JsonWriter>(to, request.Grid, strip, request.Nmax);
        else {
            std::unique_ptr<TLegendBand> band;
            if (legend && strip.RowEnd == size.rows) {
                band = std::make_unique<TLegendBand>(size.columns, request.Nmax, colours);
            }
            writer = std::make_unique<ImageWriter>(to, format, strip, request.Nmax, colours, ViewText(view),
                                                   std::move(band));
        }
        Render(iteration, strip, threads, *writer);
        to.flush();
    };
    if (!output) {
        write(out);
        return 0;
    }
    TOutputFile file(*output, replace);
    try {
        write(file.Stream());
    } catch (const std::runtime_error&) {
        throw FileError{file.WriteFailure()};
    }
    if (!file.Stream()) throw FileError{file.WriteFailure()};
    file.Commit();
    return 0;
}

}  // namespace orbitula::cli
