// Sessions in PNG pictures where the build has no libpng (the WebAssembly
// module): a PNG is still recognised, so its opening gets a clear message.
#include "session/SessionPng.h"

#include <cstring>

#include "session/Session.h"

namespace orbitula {

bool IsPngStart(std::string_view bytes)
{
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return bytes.size() >= sizeof kSignature && std::memcmp(bytes.data(), kSignature, sizeof kSignature) == 0;
}

std::string SessionTextOfPng(std::istream&)
{
    throw TSessionError("Sitzungen in PNG-Bildern öffnet diese Ausgabe nicht; bitte die .orbitula-Datei öffnen.");
}

}  // namespace orbitula
