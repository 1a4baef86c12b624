// session/PictureJson.h: the picture window's part of a session as JSON, for
// the session reader and writer only.
#pragma once

#include <nlohmann/json.hpp>

#include "session/PictureState.h"

namespace orbitula {

/// Number texts with the current separator, and the exact bits beside them.
nlohmann::ordered_json PictureJson(const TPictureState& state);

/// What is absent keeps its default, unknown names are passed over; a value
/// of the wrong kind throws TSessionError naming it. Number texts are written
/// with fileSeparator.
TPictureState PictureStateOf(const nlohmann::json& value, char16_t fileSeparator);

}  // namespace orbitula
