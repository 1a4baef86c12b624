// cli/Json.h: the little JSON the companion writes.
#pragma once

#include <string>
#include <string_view>

namespace orbitula::cli {

/// A JSON string literal, quotes included, from UTF-8 text. Only '"', '\' and
/// control characters (C0, DEL, C1) are escaped; everything else is written
/// as it is. Malformed UTF-8 becomes U+FFFD, so the output is always UTF-8.
std::string JsonString(std::string_view utf8);
std::string JsonString(std::u16string_view text);

/// A message (UTF-8) as the error box shows it, by the closing-period rule.
std::string BoxText(std::string_view message);

}  // namespace orbitula::cli
