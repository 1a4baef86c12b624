// tests/PngFile.h: a PNG read back whole with libpng, with its one text
// chunk, for the tests of the pictures orbitula writes.
#pragma once

#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace orbitula::test {

// Reads a PNG file whole through libpng into a Png value. ReadPng opens the file and makes
// libpng's read structures, ReadInto reads under a setjmp guard, and At returns one pixel as
// 0xRRGGBB. A missing file, a libpng error or an image that is not 8-bit RGB yields an empty Png.
// The text is kept only when there is exactly one text chunk.
struct Png {
    int columns = 0;
    int rows = 0;
    std::vector<std::uint8_t> rgb;
    std::string key;
    std::string text;
    std::uint32_t At(int x, int y) const
    {
        // Rows are packed with three bytes per pixel; x = 2, y = 1 in a 36-column picture starts
        // at byte 3 * 38 = 114.
        const std::uint8_t* p = &rgb[3 * (static_cast<std::size_t>(y) * columns + x)];
        return std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2];
    }
};

// libpng's jumps land here, in a function without C++ objects.
inline bool ReadInto(FILE* file, png_structp png, png_infop info, Png& out)
{
    // libpng jumps back here on an error, so setjmp's nonzero return ends the read with false.
    if (setjmp(png_jmpbuf(png))) return false;
    png_init_io(png, file);
    png_read_info(png, info);
    if (png_get_color_type(png, info) != PNG_COLOR_TYPE_RGB || png_get_bit_depth(png, info) != 8) return false;
    out.columns = static_cast<int>(png_get_image_width(png, info));
    out.rows = static_cast<int>(png_get_image_height(png, info));
    out.rgb.resize(3 * static_cast<std::size_t>(out.columns) * out.rows);
    for (int y = 0; y < out.rows; ++y) png_read_row(png, &out.rgb[3 * static_cast<std::size_t>(y) * out.columns], nullptr);
    png_read_end(png, info);
    png_textp texts = nullptr;
    int count = 0;
    png_get_text(png, info, &texts, &count);
    if (count == 1) {
        out.key = texts[0].key;
        // iTXt chunks carry their length in itxt_length with text_length zero, so whichever is
        // nonzero is used.
        out.text.assign(texts[0].text, texts[0].itxt_length ? texts[0].itxt_length : texts[0].text_length);
    }
    return true;
}

inline Png ReadPng(const std::filesystem::path& path)
{
    Png result;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return result;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // A failed read may have set the size or some rows, so the result is reset to empty.
    if (!ReadInto(file, png, info, result)) result = Png{};
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return result;
}

}  // namespace orbitula::test
