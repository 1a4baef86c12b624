// escape/ViewText.h: a picture's view as a few lines of text, for the text
// chunk of an exported PNG, so the picture can be made again.
#pragma once

#include <cstddef>
#include <string>

#include "escape/EscapeTime.h"
#include "escape/Palettes.h"

namespace orbitula {

/// The number texts as typed (or as the window shows them).
struct TViewDescription {
    std::u16string Formula = u"z^2+c";
    TPlane Plane = TPlane::C;
    std::u16string StartRe = u"0", StartIm = u"0";  // plane c: z0
    std::u16string CRe = u"0", CIm = u"0";          // plane z: c
    std::u16string CenterRe, CenterIm, Width;
    int Columns = 0;
    int Rows = 0;
    int Nmax = 100;
    TColourScheme Colours;
    bool Legend = false;  // the key to the colours drawn under the picture
};

/// The key of the PNG text chunk.
inline constexpr const char* ViewTextKey = "Orbitula view";

/// UTF-8 lines "name: value", one per item, in this order: formula, plane,
/// z0 (plane c) or c (plane z) as "RE IM", center "RE IM", width, size
/// "COLSxROWS", nmax, palette, smooth (yes/no), inside (#RRGGBB), "periods:
/// yes" when inside points show their period, and "legend: yes" last when
/// the picture has one.
std::string ViewText(const TViewDescription& view);

/// Several views side by side, left to right: "views: N side by side", then
/// each view's text after an empty line. One view: its ViewText.
std::string ViewText(const TViewDescription* views, std::size_t count);

}  // namespace orbitula
