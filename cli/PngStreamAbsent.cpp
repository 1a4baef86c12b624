// The PNG writer where the build has no libpng (the WebAssembly module): every
// PNG request fails with a message instead of a file.
#include "cli/PngStream.h"

#include <stdexcept>

namespace orbitula::cli {

bool PngWritable() { return false; }

struct TPngStream::TState {};

TPngStream::TPngStream(std::ostream&, int, int, const std::string&, const std::string&)
{
    throw std::runtime_error("PNG-Dateien schreibt diese Ausgabe nicht (ohne libpng gebaut)");
}

TPngStream::~TPngStream() = default;

void TPngStream::WriteRow(const std::uint8_t*) {}

void TPngStream::Finish() {}

}  // namespace orbitula::cli
