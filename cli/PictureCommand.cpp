/*
 * Runs the picture command in a fixed order. It parses the words, fills gaps from a session file
 * if one is named, and settles and checks the combinations. It then takes the strip from --rows
 * and --columns and builds the view, which also sets the request's pixel grid. Only after that
 * does it render and write. A session error ends the command with a JSON error object; the other
 * errors are thrown to the caller.
 */
#include "cli/PictureCommand.h"

#include <string>

#include "cli/Json.h"
#include "cli/PictureOptions.h"
#include "cli/PictureOutput.h"
#include "cli/PictureSession.h"
#include "escape/PixelGrid.h"
#include "escape/ViewText.h"
#include "runtime/NumText.h"
#include "session/Session.h"

namespace orbitula::cli {

// The numbers in this text use decimal commas (-0,7; 2,6), and each option listed here is one that
// ParsePictureOptions accepts.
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

// The view the options name, as a PNG's text chunk keeps it; sets the request's grid.
TViewDescription SettleView(PictureOptions& o)
{
    // The classic overview, real [-2; 0,6] x imaginary [-1,3; 1,3] when square.
    // -0.7 and 2.6 rounded to extended, in binary so every build reads the same bits.
    constexpr Ext kCenterRe = -0xb.333333333333333p-4L;
    constexpr Ext kWidth = 0xa.666666666666666p-2L;
    TViewDescription view;
    // The view keeps the texts as the user typed them for centre and width, so the PNG's text
    // chunk repeats them exactly. When they are missing, FormatReal of the constants is used.
    view.CenterRe = o.Center ? FromUtf8(o.Center->first) : FormatReal(kCenterRe);
    view.CenterIm = o.Center ? FromUtf8(o.Center->second) : FormatReal(0);
    view.Width = o.Width ? FromUtf8(*o.Width) : FormatReal(kWidth);
    // The grid uses parsed values of those same texts, or the constants directly when the options
    // are missing, so the defaults never round-trip through text.
    o.Request.Grid = MakePixelGrid(o.Center ? ParseReal(view.CenterRe) : kCenterRe,
                                   o.Center ? ParseReal(view.CenterIm) : 0, o.Width ? ParseReal(view.Width) : kWidth,
                                   o.Columns, o.Rows);
    const TPictureRequest& request = o.Request;
    // These fields are read from the request after SettlePictureOptions, so they already hold the
    // start or c from --z, --c or the session.
    view.Formula = request.Formula;
    view.Plane = request.Plane;
    view.StartRe = request.StartRe;
    view.StartIm = request.StartIm;
    view.CRe = request.CRe;
    view.CIm = request.CIm;
    view.Columns = o.Columns;
    view.Rows = o.Rows;
    view.Nmax = request.Nmax;
    view.Colours = o.Colours;
    view.Legend = o.Legend;
    return view;
}

}  // namespace

int RunPicture(Args& args, std::ostream& out)
{
    PictureOptions options = ParsePictureOptions(args);
    // A bad session file is reported as {"error":...} on out with exit code 1, not as a thrown
    // exception.
    if (options.SessionFile) {
        try {
            TakeSessionDefaults(options);
        } catch (const TSessionError& e) {
            out << "{\"error\":" << JsonString(std::string(e.what())) << "}\n";
            return 1;
        }
    }
    // This must come after TakeSessionDefaults, which may supply the formula and start, and before
    // SettleView, which reads the settled request.
    SettlePictureOptions(options);
    const TStrip strip = StripOf(options);
    const TViewDescription view = SettleView(options);
    // The iteration is built only now because SettleView is what sets Request.Grid.
    const TEscapeIteration iteration(options.Request);
    WritePicture(out, options, iteration, strip, view);
    return 0;
}

}  // namespace orbitula::cli
