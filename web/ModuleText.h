// web/ModuleText.h: how the module's C functions hand texts back to the page.
#pragma once

#include <string>
#include <string_view>

namespace orbitula::web {

/// Keeps `text` until the next call into the module and returns it as a C
/// string: the page copies it out before it calls again.
const char* Result(std::string text);

/// {"error": message} with the message as a JSON string.
std::string ErrorJson(std::string_view message);

}  // namespace orbitula::web
