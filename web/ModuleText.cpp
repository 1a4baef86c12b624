// web/ModuleText.cpp
#include "web/ModuleText.h"

#include "cli/Json.h"

namespace orbitula::web {

const char* Result(std::string text)
{
    // One buffer shared by every call: each Result overwrites the text the previous one returned.
    static std::string kept;
    kept = std::move(text);
    return kept.c_str();
}

std::string ErrorJson(std::string_view message) { return "{\"error\":" + cli::JsonString(message) + "}"; }

}  // namespace orbitula::web
