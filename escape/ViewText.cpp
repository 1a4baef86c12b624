/*
 * Builds the UTF-8 "name: value" lines of one view from its typed texts and colour scheme, passing
 * the number texts through unchanged. The overload for several views writes a count line, then
 * joins each view's text after an empty line.
 */
#include "escape/ViewText.h"

#include <cstdio>

#include "runtime/NumText.h"

namespace orbitula {

std::string ViewText(const TViewDescription& view)
{
    auto pair = [](const std::u16string& re, const std::u16string& im) { return ToUtf8(re) + " " + ToUtf8(im); };
    char inside[8];
    // Only the low 24 bits are kept, so the text is always "#" plus six hex digits and fits the
    // 8-byte buffer with its NUL; 0xFF123456 gives "#123456".
    std::snprintf(inside, sizeof inside, "#%06X", static_cast<unsigned>(view.Colours.Inside & 0xFFFFFF));
    std::string text;
    text += "formula: " + ToUtf8(view.Formula) + "\n";
    if (view.Plane == TPlane::C) {
        text += "plane: c\nz0: " + pair(view.StartRe, view.StartIm) + "\n";
    } else {
        text += "plane: z\nc: " + pair(view.CRe, view.CIm) + "\n";
    }
    text += "center: " + pair(view.CenterRe, view.CenterIm) + "\n";
    text += "width: " + ToUtf8(view.Width) + "\n";
    text += "size: " + std::to_string(view.Columns) + "x" + std::to_string(view.Rows) + "\n";
    text += "nmax: " + std::to_string(view.Nmax) + "\n";
    text += "palette: " + std::string(PaletteName(view.Colours.Palette)) + "\n";
    text += std::string("smooth: ") + (view.Colours.Smooth ? "yes" : "no") + "\n";
    text += std::string("inside: ") + inside + "\n";
    if (view.Colours.Periods) text += "periods: yes\n";
    if (view.Legend) text += "legend: yes\n";
    return text;
}

std::string ViewText(const TViewDescription* views, std::size_t count)
{
    // A single view gets no "views:" header; a count of 0 yields only that header line.
    if (count == 1) return ViewText(views[0]);
    std::string text = "views: " + std::to_string(count) + " side by side\n";
    for (std::size_t i = 0; i < count; ++i) text += "\n" + ViewText(views[i]);
    return text;
}

}  // namespace orbitula
