/*
 * Turns the picture command's words into a PictureOptions in three steps. ParsePictureOptions
 * reads each option, checking ranges and number syntax. SettlePictureOptions, run after any
 * session defaults, refuses combinations that do not go together and copies the start texts into
 * the request. StripOf then checks --rows and --columns against the final picture size. Every
 * refusal is thrown as a UsageError with a one-line message.
 */
#include "cli/PictureOptions.h"

#include <cstdint>
#include <string_view>

#include "cli/Json.h"
#include "cli/PngStream.h"
#include "escape/PixelGrid.h"
#include "runtime/NumText.h"

namespace orbitula::cli {

namespace {

// Upper bounds on options: the total pixels of --size, --nmax and --threads.
constexpr long kMaxPixels = 100'000'000;
constexpr long kMaxNmax = 1'000'000'000;
constexpr long kMaxThreads = 256;

[[noreturn]] void Bad(const std::string& message) { throw UsageError{message}; }

// Splits "800x600" at the first 'x' and checks each side against 1..MaxGridSide. The product must
// then stay within 100 million pixels, so 10000x10001 is refused.
void TakeSize(std::string_view text, PictureOptions& options)
{
    const std::size_t x = text.find('x');
    if (x == std::string_view::npos) Bad("--size needs COLSxROWS, for example 800x600");
    const long columns = WholeNumber(text.substr(0, x), 1, MaxGridSide, "--size COLS");
    const long rows = WholeNumber(text.substr(x + 1), 1, MaxGridSide, "--size ROWS");
    if (columns * rows > kMaxPixels) Bad("--size allows at most 100000000 pixels");
    options.Columns = static_cast<int>(columns);
    options.Rows = static_cast<int>(rows);
}

GridRange ParseRange(std::string_view text, const std::string& option)
{
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) Bad(option + " needs A:B, for example 0:100");
    // A may be 0 and B must be at least 1. That A < B, and that B fits the picture, is checked
    // later in StripOf, once --size is known.
    return {WholeNumber(text.substr(0, colon), 0, MaxGridSide, option + " A"),
            WholeNumber(text.substr(colon + 1), 1, MaxGridSide, option + " B")};
}

std::uint32_t ParseColour(std::string_view text)
{
    // Accepts exactly six hex digits of either case, with no '#' in front.
    const UsageError bad{"--inside needs a colour RRGGBB, for example ffffff"};
    if (text.size() != 6) throw bad;
    std::uint32_t rgb = 0;
    for (char ch : text) {
        const int digit = ch >= '0' && ch <= '9'   ? ch - '0'
                          : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
                          : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10
                                                   : -1;
        if (digit < 0) throw bad;
        // Each digit shifts in four more bits: "ff8000" gives 0xFF8000.
        rgb = rgb << 4 | static_cast<std::uint32_t>(digit);
    }
    return rgb;
}

}  // namespace

PictureOptions ParsePictureOptions(Args& args)
{
    PictureOptions o;
    while (!args.AtEnd()) {
        const std::string_view option = args.Take("");
        if (option == "--plane") {
            const std::string_view plane = args.Take("--plane needs c or z");
            if (plane == "c") o.Request.Plane = TPlane::C;
            else if (plane == "z") o.Request.Plane = TPlane::Z;
            else Bad("--plane needs c or z");
        } else if (option == "--formula") {
            o.Request.Formula = FromUtf8(args.Take("--formula needs F"));
            o.FormulaGiven = true;
        } else if (option == "--session") {
            o.SessionFile = std::string(args.Take("--session needs FILE"));
        } else if (o.Start.Take(option, args)) {
        } else if (option == "--center") {
            const std::string_view re = args.Take("--center needs RE and IM");
            // RE is taken before IM, so the two words are read in the order given.
            o.Center = std::pair{std::string(re), std::string(args.Take("--center needs RE and IM"))};
        } else if (option == "--width") {
            o.Width = std::string(args.Take("--width needs W"));
        } else if (option == "--size") {
            TakeSize(args.Take("--size needs COLSxROWS"), o);
        } else if (option == "--nmax") {
            o.Request.Nmax = static_cast<int>(WholeNumber(args.Take("--nmax needs N"), 1, kMaxNmax, "--nmax"));
            o.NmaxGiven = true;
        } else if (option == "--threads") {
            o.Threads = static_cast<int>(WholeNumber(args.Take("--threads needs K"), 1, kMaxThreads, "--threads"));
        } else if (option == "--rows") {
            o.RowRange = ParseRange(args.Take("--rows needs A:B"), "--rows");
        } else if (option == "--columns") {
            o.ColumnRange = ParseRange(args.Take("--columns needs A:B"), "--columns");
        } else if (option == "--format") {
            const std::string_view name = args.Take("--format needs json, pgm or png");
            if (name == "json") o.Format = PictureFormat::Json;
            else if (name == "pgm") o.Format = PictureFormat::Pgm;
            else if (name != "png") Bad("--format needs json, pgm or png");
            else if (!PngWritable()) Bad("--format png: this build writes no PNG (built without libpng)");
            else o.Format = PictureFormat::Png;
        } else if (option == "--palette") {
            const auto named = PaletteNamed(args.Take("--palette needs classic, safe, grey or bw"));
            if (!named) Bad("--palette needs classic, safe, grey or bw");
            o.Colours.Palette = *named;
            // Coloured records that a colour option was given, so SettlePictureOptions can refuse
            // it for a format that is not PNG.
            o.Coloured = true;
        } else if (option == "--inside") {
            o.Colours.Inside = ParseColour(args.Take("--inside needs RRGGBB"));
            o.Coloured = true;
        } else if (option == "--smooth") {
            o.Colours.Smooth = true;
        } else if (option == "--output") {
            o.Output = std::string(args.Take("--output needs FILE"));
        } else if (option == "--replace") {
            o.Replace = true;
        } else if (option == "--periods") {
            o.Periods = true;
        } else if (option == "--legend") {
            o.Legend = true;
        } else {
            // The unknown word is shown as a JSON string, so quotes and control characters in it
            // appear escaped.
            Bad("picture: unexpected argument " + JsonString(option));
        }
    }
    // These checks run after every option is read because --plane may come after --z or --c.
    if (o.Request.Plane == TPlane::C && o.Start.cRe) Bad("--c is the pixel in plane c; the start is --z");
    if (o.Request.Plane == TPlane::Z && o.Start.zRe) Bad("--z is the pixel in plane z; the fixed c is --c");
    return o;
}

void SettlePictureOptions(PictureOptions& o)
{
    const bool json = o.Format == PictureFormat::Json;
    // This is checked here rather than while parsing because --format may follow --palette or
    // --inside.
    if (o.Coloured && o.Format != PictureFormat::Png) Bad("--palette and --inside colour a picture of --format png");
    if (o.Periods && !json) Bad("--periods needs --format json");
    if (o.Periods && (o.RowRange || o.ColumnRange)) {
        Bad("--periods gives the whole picture; --rows and --columns do not go with it");
    }
    if (o.Colours.Smooth && json) Bad("--smooth colours a picture of --format pgm or png");
    if (o.Legend && json) Bad("--legend draws into a picture of --format pgm or png");
    if (o.Replace && !o.Output) Bad("--replace goes with --output FILE");
    // A PGM is always drawn with the grey palette, whatever palette the scheme held.
    if (o.Format == PictureFormat::Pgm) o.Colours.Palette = TPalette::Grey;
    // Only given z texts replace the request's start; otherwise the default or the session's value
    // stays.
    if (o.Start.zRe) {
        o.Request.StartRe = *o.Start.zRe;
        o.Request.StartIm = *o.Start.zIm;
    }
    if (o.Start.cRe) {
        o.Request.CRe = *o.Start.cRe;
        o.Request.CIm = *o.Start.cIm;
    }
}

TStrip StripOf(const PictureOptions& o)
{
    // The strip starts as the whole picture: rows 0 to Rows and columns 0 to Columns.
    TStrip strip{0, o.Rows, 0, o.Columns};
    if (const auto& rows = o.RowRange) {
        // On 400 rows, --rows 100:100 is refused as empty and 300:401 as past the end, while
        // 300:400 gives the last hundred rows.
        if (rows->First >= rows->End || rows->End > o.Rows) {
            Bad("--rows A:B needs A < B <= " + std::to_string(o.Rows) + ", the picture's rows");
        }
        strip.RowBegin = static_cast<int>(rows->First);
        strip.RowEnd = static_cast<int>(rows->End);
    }
    if (const auto& columns = o.ColumnRange) {
        if (columns->First >= columns->End || columns->End > o.Columns) {
            Bad("--columns A:B needs A < B <= " + std::to_string(o.Columns) + ", the picture's columns");
        }
        strip.ColumnBegin = static_cast<int>(columns->First);
        strip.ColumnEnd = static_cast<int>(columns->End);
    }
    return strip;
}

}  // namespace orbitula::cli
