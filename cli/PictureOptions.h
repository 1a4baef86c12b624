// cli/PictureOptions.h: the words of `orbitula-cli picture` as the picture
// they ask for.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "cli/Args.h"
#include "escape/EscapeTime.h"
#include "escape/Palettes.h"
#include "escape/StripRenderer.h"

namespace orbitula::cli {

enum class PictureFormat { Json, Pgm, Png };

/// --rows A:B or --columns A:B: A .. B-1.
struct GridRange {
    long First;
    long End;
};

struct PictureOptions {
    TPictureRequest Request;
    StartTexts Start;
    std::optional<std::pair<std::string, std::string>> Center;
    std::optional<std::string> Width;
    int Columns = 400;
    int Rows = 400;
    int Threads = 0;  // 0: as many as the machine has
    PictureFormat Format = PictureFormat::Json;
    std::optional<GridRange> RowRange, ColumnRange;
    TColourScheme Colours;
    bool Coloured = false;  // --palette or --inside given
    std::optional<std::string> Output;
    bool Replace = false;
    bool Periods = false;
    bool Legend = false;
    bool FormulaGiven = false;
    bool NmaxGiven = false;
    std::optional<std::string> SessionFile;
};

/// Every option as given; throws UsageError for an unknown one, a value out
/// of range or a start that belongs to the other plane.
PictureOptions ParsePictureOptions(Args& args);

/// Refuses options that do not go together (UsageError) and settles what
/// follows from them: the start texts in the request, the grey of a PGM.
/// Called once the session, if any, has given its defaults.
void SettlePictureOptions(PictureOptions& options);

/// The part of the picture --rows and --columns ask for; UsageError when it
/// lies outside the picture or is empty.
TStrip StripOf(const PictureOptions& options);

}  // namespace orbitula::cli
