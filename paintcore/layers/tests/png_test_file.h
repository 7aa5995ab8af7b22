/*
 * Reserves a temporary file on disk and fills it with an 8-bit RGBA picture, turning failures into
 * gtest failures of the calling test; neither step deletes the file, so that is left to the
 * caller.
 */
#pragma once

// Pictures handed to outside readers in tests: a fresh temporary file name,
// and premultiplied words (rows from the bottom) written as an RGBA PNG with
// libpng, top row first.

#include <gtest/gtest.h>
#include <png.h>

#include <unistd.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace paintcore {

inline std::string TempPath(const char* stem)
{
    const char* tmp = std::getenv("TMPDIR");
    std::string path = std::string(tmp ? tmp : "/tmp") + "/" + stem + "-XXXXXX";
    // mkstemp replaces the six X's inside the string's own buffer and creates the file, so the
    // name is already taken when the descriptor is closed.
    const int fd = mkstemp(path.data());
    EXPECT_GE(fd, 0);
    close(fd);
    return path;
}

inline void WritePng(const std::string& path, const std::vector<uint32_t>& words, int width, int height)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        FAIL() << "libpng failed on " << path;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(size_t(width) * 4);
    // Row 0 of the words is the bottom one, so counting down writes the top row first.
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            const uint32_t word = words[size_t(y) * size_t(width) + size_t(x)];
            // Shifting takes red from the low byte whatever the host's byte order: 0xff0000ff
            // gives 255, 0, 0, 255, an opaque red.
            for (int c = 0; c < 4; ++c)
                row[size_t(x) * 4 + size_t(c)] = png_byte(word >> (8 * c));
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
}

}  // namespace paintcore
