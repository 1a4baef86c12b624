#include "view/PlaneClick.h"

namespace orbitula {

TFieldEdits CPlaneClick(const std::u16string& zRe, const std::u16string& zIm, const TOrbitStart& start,
                        const std::u16string& re, const std::u16string& im)
{
    // The start first (the z fields hold the latest member after transfers),
    // so the lists begin where this picture's sequences begin.
    TFieldEdits edits;
    if (zRe != start.Re) edits.emplace_back(TField::Edit1, start.Re);
    if (zIm != start.Im) edits.emplace_back(TField::Edit2, start.Im);
    edits.emplace_back(TField::Edit3, re);
    edits.emplace_back(TField::Edit4, im);
    return edits;
}

TFieldEdits ZPlaneClick(const std::u16string& re, const std::u16string& im)
{
    return {{TField::Edit1, re}, {TField::Edit2, im}};
}

}  // namespace orbitula
