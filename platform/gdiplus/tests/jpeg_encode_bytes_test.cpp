// A JPEG is coded into the file's bytes a chunk at a time: the file is the
// one the library's own memory destination gives for the same settings.
#include "platform/gdiplus/picture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace Gdiplus;

namespace {

// Opaque B, G, R, A words, smooth or noisy (noise codes to more bytes).
Picture picture(int width, int height, bool noisy)
{
    Picture p;
    EXPECT_EQ(Ok, allocatePicture(p, width, height));
    std::uint32_t seed = 99;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            seed = seed * 1103515245u + 12345u;
            const std::uint32_t smooth = std::uint32_t(x * 255 / width) << 16 | std::uint32_t(y * 255 / height) << 8;
            p.row(y)[x] = 0xff000000u | (noisy ? seed >> 8 : smooth);
        }
    p.dpiX = 300;
    p.dpiY = 200;
    return p;
}

// The same settings coded through the library's memory destination.
Bytes libraryMemoryJpeg(const Picture& p, int quality)
{
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(p.width);
    info.image_height = JDIMENSION(p.height);
    info.input_components = 4;
    info.in_color_space = JCS_EXT_BGRA;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    info.density_unit = 1;
    info.X_density = UINT16(p.dpiX);
    info.Y_density = UINT16(p.dpiY);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(reinterpret_cast<const JSAMPLE*>(p.row(int(info.next_scanline))));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    Bytes file(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return file;
}

}  // namespace

TEST(JpegEncodeBytes, SameFileAsTheLibrarysMemoryDestination)
{
    struct Case {
        int width, height;
        bool noisy;
        int quality;
    };
    // 1 x 1; odd sizes; a smooth picture's file within one 64 KB chunk; a
    // noisy one's of several chunks, beyond the room of a byte a pixel.
    const Case cases[] = {
        {1, 1, false, 75}, {3, 2, true, 90}, {17, 5, false, 90}, {1024, 768, false, 90}, {600, 400, true, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + " at " + std::to_string(c.quality));
        const Picture p = picture(c.width, c.height, c.noisy);
        EncodeOptions options;
        options.hasQuality = true;
        options.quality = c.quality;
        Bytes file;
        ASSERT_EQ(Ok, encodeJpeg(p, options, file));
        EXPECT_EQ(libraryMemoryJpeg(p, c.quality), file);
    }
}
