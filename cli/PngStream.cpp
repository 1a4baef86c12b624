/*
 * Wraps libpng's write structures so that a PNG can be written to a std::ostream: the header
 * first, then one row per call, then the end. Each libpng call sits in a small helper with its own
 * setjmp, which turns libpng's longjmp into a false return. The TPngStream members turn that false
 * into std::runtime_error. The constructor writes the header, so WriteRow can only follow a
 * successful construction, and Finish comes after the last row.
 */
#include "cli/PngStream.h"

#include <csetjmp>
#include <stdexcept>

#include <png.h>

namespace orbitula::cli {

// libpng reports its errors by longjmp to the setjmp of the function that
// called it; each of those functions holds no C++ object that would need
// unwinding, and raises the exception after the jump.
struct TPngStream::TState {
    png_structp Png = nullptr;
    png_infop Info = nullptr;
    std::ostream* Out = nullptr;
};

namespace {

void Write(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::ostream*>(png_get_io_ptr(png));
    out->write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(length));
    // A failed stream write becomes a libpng error, which jumps back to the setjmp of the helper
    // that is running.
    if (!*out) png_error(png, "write failed");
}

void Flush(png_structp png) { static_cast<std::ostream*>(png_get_io_ptr(png))->flush(); }

// Warnings are dropped; only errors stop the writing.
void Warn(png_structp, png_const_charp) {}

bool Begin(TPngStream::TState& s, int columns, int rows, const char* key, const char* text)
{
    if (setjmp(png_jmpbuf(s.Png))) return false;
    png_set_write_fn(s.Png, s.Out, &Write, &Flush);
    png_set_IHDR(s.Png, s.Info, static_cast<png_uint_32>(columns), static_cast<png_uint_32>(rows), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_text chunk{};
    // An uncompressed international text chunk, which is why the text may be UTF-8.
    chunk.compression = PNG_ITXT_COMPRESSION_NONE;
    chunk.key = const_cast<char*>(key);
    chunk.text = const_cast<char*>(text);
    png_set_text(s.Png, s.Info, &chunk, 1);
    png_write_info(s.Png, s.Info);
    return true;
}

bool Row(TPngStream::TState& s, const std::uint8_t* rgb)
{
    if (setjmp(png_jmpbuf(s.Png))) return false;
    png_write_row(s.Png, rgb);
    return true;
}

bool End(TPngStream::TState& s)
{
    if (setjmp(png_jmpbuf(s.Png))) return false;
    png_write_end(s.Png, s.Info);
    return true;
}

}  // namespace

bool PngWritable() { return true; }

TPngStream::TPngStream(std::ostream& out, int columns, int rows, const std::string& key, const std::string& text)
    : m_state(std::make_unique<TState>())
{
    m_state->Out = &out;
    m_state->Png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, &Warn);
    if (m_state->Png) m_state->Info = png_create_info_struct(m_state->Png);
    // Info stays null when either create call fails, so this one check covers both.
    if (!m_state->Info) throw std::runtime_error("libpng could not start");
    if (!Begin(*m_state, columns, rows, key.c_str(), text.c_str())) throw std::runtime_error("PNG header failed");
}

TPngStream::~TPngStream()
{
    // The info structure is passed for destruction only when it was created.
    if (m_state->Png) png_destroy_write_struct(&m_state->Png, m_state->Info ? &m_state->Info : nullptr);
}

void TPngStream::WriteRow(const std::uint8_t* rgb)
{
    if (!Row(*m_state, rgb)) throw std::runtime_error("PNG row failed");
}

void TPngStream::Finish()
{
    if (!End(*m_state)) throw std::runtime_error("PNG end failed");
}

}  // namespace orbitula::cli
