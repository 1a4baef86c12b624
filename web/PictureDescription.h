// web/PictureDescription.h: a picture as the page describes it, in JSON, and
// the keys that description may have. The page's TypeScript type of it is
// compared with DescriptionKeysJson by the web tests.
#pragma once

#include <string>
#include <string_view>

#include "escape/EscapeTime.h"
#include "escape/Palettes.h"

namespace orbitula::web {

struct TPictureDescription {
    TPictureRequest Request;  // the grid made from the centre, width and size
    TColourScheme Colours;
};

/// Reads {"formula", "plane": "c"|"z", "a", "b" (plane c: the start texts,
/// plane z: the c texts), "centerRe", "centerIm", "width", "columns", "rows",
/// "nmax", "palette", "smooth", and optionally "periods"}. Every key must be
/// known and of its kind; the number texts are read with the current
/// separator. Throws std::invalid_argument with a German reason for a
/// description that is no such object, and lets the grid's and the texts'
/// own errors pass.
TPictureDescription ReadPictureDescription(std::string_view json);

/// {"key": kind, ...}: kind "string", "integer" or "boolean", a trailing "?"
/// where the key may be left out, or the list of the texts the key takes.
std::string DescriptionKeysJson();

}  // namespace orbitula::web
