// web/PictureApi.cpp: pictures the page opens once and then asks for rows, by
// handle, so that a block of rows neither reads the texts nor compiles the
// formula again.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "escape/Period.h"
#include "web/Handles.h"
#include "web/ModuleText.h"
#include "web/PictureDescription.h"

using namespace orbitula;
using namespace orbitula::web;

namespace {

struct TOpenPicture {
    std::shared_ptr<const TEscapeIteration> Escape;
    std::unique_ptr<const TPeriodIteration> Periods;  // only where the description asks for periods
    TColourScheme Colours;
    // One row's results, kept between calls.
    std::vector<TOutcome> Outcomes;
    std::vector<double> Moduli;
    std::vector<TPeriodOutcome> PeriodRow;
};

THandles<TOpenPicture>& Pictures()
{
    static THandles<TOpenPicture> pictures;
    return pictures;
}

std::string Unknown(int handle)
{
    return "Das Bild Nr. " + std::to_string(handle) + " gibt es nicht: es wurde geschlossen oder nie geöffnet.";
}

// The page reads an outcome as one number: the escape step (>= 0), -1 for
// inside, -1 - n where step n failed.
std::int32_t OutcomeCode(TOutcome o) { return o.IsEscaped() ? o.Step() : o.IsInside() ? -1 : -1 - o.Step(); }

void ComputeRow(TOpenPicture& p, int row)
{
    const int columns = p.Escape->Columns();
    if (p.Periods) {
        // The period pass gives no moduli; the export colours from 0 there too.
        p.Periods->RowPeriods(row, 0, columns, p.PeriodRow.data());
        for (int x = 0; x < columns; ++x) p.Outcomes[x] = p.PeriodRow[x].Outcome;
        std::fill(p.Moduli.begin(), p.Moduli.end(), 0.0);
    } else {
        std::fill(p.Moduli.begin(), p.Moduli.end(), 0.0);
        p.Escape->RowOutcomes(row, 0, columns, p.Outcomes.data(), nullptr, p.Moduli.data());
    }
}

}  // namespace

extern "C" {

/// Opens the picture a description (PictureDescription.h) gives, with the
/// current decimal separator: {"handle": N} or {"error": reason}.
EMSCRIPTEN_KEEPALIVE const char* orb_picture_open(const char* description)
{
    try {
        TPictureDescription d = ReadPictureDescription(description ? description : "");
        auto picture = std::make_unique<TOpenPicture>();
        picture->Escape = std::make_shared<const TEscapeIteration>(d.Request);
        if (d.Request.Periods) picture->Periods = std::make_unique<const TPeriodIteration>(picture->Escape);
        picture->Colours = d.Colours;
        const auto columns = static_cast<std::size_t>(picture->Escape->Columns());
        picture->Outcomes.resize(columns);
        picture->Moduli.resize(columns);
        if (picture->Periods) picture->PeriodRow.resize(columns);
        return Result("{\"handle\":" + std::to_string(Pictures().Add(std::move(picture))) + "}");
    } catch (const std::exception& e) {
        return Result(ErrorJson(e.what()));
    }
}

/// The description's keys and their kinds (DescriptionKeysJson).
EMSCRIPTEN_KEEPALIVE const char* orb_picture_keys() { return Result(DescriptionKeysJson()); }

/// Rows first .. first+count-1 of an open picture, each row's pixels left to
/// right, into whichever of these the page passes (null: not wanted):
/// outcomes (int32: the escape step, -1 inside, -1 - n where step n failed),
/// the last moduli (double: an escaping pixel's modulus past 2, else 0; 0
/// everywhere in a picture of periods), the periods (int32, 0: none; only for
/// a picture opened with periods) and RGBA as the picture window colours
/// them. Returns "" or the reason nothing was written.
EMSCRIPTEN_KEEPALIVE const char* orb_picture_rows(int handle, int first, int count, std::int32_t* outcomes,
                                                  double* moduli, std::int32_t* periods, std::uint8_t* rgba)
{
    TOpenPicture* p = Pictures().Find(handle);
    if (!p) return Result(Unknown(handle));
    const int rows = p->Escape->Rows();
    if (first < 0 || count < 0 || count > rows - first) {
        return Result("Die Zeilen ab " + std::to_string(first) + " (" + std::to_string(count) +
                      ") liegen nicht im Bild mit " + std::to_string(rows) + " Zeilen.");
    }
    if (periods && !p->Periods) return Result("Das Bild wurde ohne Perioden geöffnet.");
    try {
        const int columns = p->Escape->Columns();
        const int nmax = p->Escape->Nmax();
        for (int row = first; row < first + count; ++row) {
            ComputeRow(*p, row);
            for (int x = 0; x < columns; ++x) {
                const TOutcome outcome = p->Outcomes[x];
                const int period = p->Periods ? p->PeriodRow[x].Period : 0;
                if (outcomes) *outcomes++ = OutcomeCode(outcome);
                if (moduli) *moduli++ = p->Moduli[x];
                if (periods) *periods++ = period;
                if (rgba) {
                    const std::uint32_t rgb = PixelRgb(p->Colours, outcome, period, p->Moduli[x], nmax);
                    rgba[0] = static_cast<std::uint8_t>(rgb >> 16);
                    rgba[1] = static_cast<std::uint8_t>(rgb >> 8);
                    rgba[2] = static_cast<std::uint8_t>(rgb);
                    rgba[3] = 255;
                    rgba += 4;
                }
            }
        }
        return Result("");
    } catch (const std::exception& e) {
        return Result(e.what());
    }
}

/// Frees an open picture; "" or the reason (a handle unknown or closed before).
EMSCRIPTEN_KEEPALIVE const char* orb_picture_close(int handle)
{
    return Result(Pictures().Close(handle) ? "" : Unknown(handle));
}

}  // extern "C"
