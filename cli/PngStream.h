// cli/PngStream.h: an 8-bit RGB PNG written row by row with libpng, so a
// picture of any height needs only one row in memory.
#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>

namespace orbitula::cli {

/// Whether this build writes PNG at all (the WebAssembly module has no libpng).
bool PngWritable();

class TPngStream {
public:
    /// Writes the header and one international text chunk (key, UTF-8 text)
    /// to out. Throws std::runtime_error when libpng or the stream fails,
    /// here and in the other functions.
    TPngStream(std::ostream& out, int columns, int rows, const std::string& key, const std::string& text);
    ~TPngStream();
    TPngStream(const TPngStream&) = delete;
    TPngStream& operator=(const TPngStream&) = delete;

    /// The next row from the top: columns x 3 bytes R, G, B.
    void WriteRow(const std::uint8_t* rgb);
    /// After the last row.
    void Finish();

    struct TState;  // libpng's structures, hidden from the callers

private:
    std::unique_ptr<TState> m_state;
};

}  // namespace orbitula::cli
