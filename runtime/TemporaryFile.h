// runtime/TemporaryFile.h: the file a program writes whole before it renames
// it over its target, so the target is never half written.
#pragma once

#include <string>

namespace orbitula {

/// Creates an empty, new file path + ".XXXXXX" (the X replaced) with the
/// rights the user's new files get, and returns its name; "" when it cannot
/// be created (errno tells why).
std::string CreateTemporaryBeside(const std::string& path);

}  // namespace orbitula
