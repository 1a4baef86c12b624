// session/SessionPng.h: a session carried by a PNG picture in a text chunk,
// read with libpng without decoding the picture.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

namespace orbitula {

/// The keyword of the text chunk that holds the session file's text.
inline constexpr const char* SessionPngKey = "orbitula-session";

/// Whether the bytes begin as a PNG file does.
bool IsPngStart(std::string_view bytes);

/// The session text of the PNG in `in`: the text chunks before the picture
/// data are read, nothing else. Throws TSessionError (German, without the
/// file name) when the PNG is damaged, has no session, or its text is larger
/// than a session file may be.
std::string SessionTextOfPng(std::istream& in);

}  // namespace orbitula
