#include "session/SessionPng.h"

#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <istream>

#include <png.h>

#include "runtime/NumText.h"
#include "session/Session.h"

namespace orbitula {

namespace {

constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

void Read(png_structp png, png_bytep data, png_size_t length)
{
    auto* in = static_cast<std::istream*>(png_get_io_ptr(png));
    in->read(reinterpret_cast<char*>(data), static_cast<std::streamsize>(length));
    if (static_cast<png_size_t>(in->gcount()) != length) png_error(png, "cut off");
}

void Quiet(png_structp, png_const_charp) {}

// Every block libpng asks for, at most what a session file may be: a chunk
// that claims a larger length is refused before anything is read for it.
png_voidp Allocate(png_structp, png_alloc_size_t size)
{
    return size <= SessionSizeLimit + (1u << 16) ? std::malloc(size) : nullptr;
}

void Release(png_structp, png_voidp block) { std::free(block); }

// libpng reports its errors by longjmp; nothing here needs unwinding.
bool ReadInfo(png_structp png, png_infop info, std::istream* in)
{
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_read_fn(png, in, &Read);
    // A text chunk holds at most what a session file may be; the compressed
    // ones are inflated up to that, no further.
    png_set_chunk_malloc_max(png, static_cast<png_alloc_size_t>(SessionSizeLimit) + 1);
    png_set_chunk_cache_max(png, 1000);
    png_read_info(png, info);
    return true;
}

// tEXt and zTXt hold Latin-1, iTXt UTF-8.
std::string Utf8Of(const png_text& chunk)
{
    if (chunk.compression >= PNG_ITXT_COMPRESSION_NONE) return std::string(chunk.text, chunk.itxt_length);
    std::u16string latin1(chunk.text_length, u'\0');
    for (std::size_t i = 0; i < chunk.text_length; ++i) latin1[i] = static_cast<unsigned char>(chunk.text[i]);
    return ToUtf8(latin1);
}

struct TReadStruct {
    png_structp Png = nullptr;
    png_infop Info = nullptr;
    ~TReadStruct()
    {
        if (Png) png_destroy_read_struct(&Png, Info ? &Info : nullptr, nullptr);
    }
};

}  // namespace

bool IsPngStart(std::string_view bytes)
{
    return bytes.size() >= sizeof kSignature && std::memcmp(bytes.data(), kSignature, sizeof kSignature) == 0;
}

std::string SessionTextOfPng(std::istream& in)
{
    TReadStruct s;
    s.Png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, nullptr, &Quiet, &Quiet, nullptr, &Allocate, &Release);
    if (s.Png) s.Info = png_create_info_struct(s.Png);
    if (!s.Info) throw TSessionError("Der Speicher reicht nicht.");
    if (!ReadInfo(s.Png, s.Info, &in)) {
        throw TSessionError("Das Bild ist besch\u00E4digt oder abgeschnitten, oder sein Text ist gr\u00F6\u00DFer als "
                            "eine Sitzung sein darf.");
    }
    png_textp chunks = nullptr;
    const int count = png_get_text(s.Png, s.Info, &chunks, nullptr);
    for (int i = 0; i < count; ++i) {
        if (chunks[i].key && std::strcmp(chunks[i].key, SessionPngKey) == 0 && chunks[i].text) {
            return Utf8Of(chunks[i]);
        }
    }
    throw TSessionError("Das Bild tr\u00E4gt keine Orbitula-Sitzung. Eine tragen nur Bilder, die \u201EBild "
                        "speichern...\u201C im Bilderfenster gespeichert hat.");
}

}  // namespace orbitula
