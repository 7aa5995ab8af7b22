// A picture's TIFF is the file of its rows laid out byte by byte as R, G, B,
// A: turning its words round a row at a time changes no byte of the file.
#include "platform/gdiplus/picture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace Gdiplus;

namespace {

// B, G, R, A words of every alpha class (clear, partial, opaque) with
// channels that differ, so that a swapped or shifted byte shows.
Picture mixedPicture(int width, int height)
{
    Picture picture;
    EXPECT_EQ(Ok, allocatePicture(picture, width, height));
    std::uint32_t seed = 12345;
    for (std::uint32_t& word : picture.words) {
        seed = seed * 1103515245u + 12345u;
        const std::uint32_t alpha[3] = {0, 1 + (seed >> 24) % 254, 255};
        word = (seed & 0x00ffffffu) | alpha[(seed >> 8) % 3] << 24;
    }
    picture.dpiX = 150;
    picture.dpiY = 72;
    return picture;
}

// The file of the same rows, each written out one byte at a time.
Bytes bytewiseTiff(const Picture& picture)
{
    Bytes file;
    const Status status = encodeTiffRows(
        picture.width, picture.height, picture.dpiX, picture.dpiY,
        [&picture](int y, std::uint8_t* line) -> const std::uint8_t* {
            const std::uint32_t* src = picture.row(y);
            for (int x = 0; x < picture.width; ++x) {
                std::uint8_t* p = &line[std::size_t(x) * 4];
                p[0] = std::uint8_t(src[x] >> 16);
                p[1] = std::uint8_t(src[x] >> 8);
                p[2] = std::uint8_t(src[x]);
                p[3] = std::uint8_t(src[x] >> 24);
            }
            return line;
        },
        file);
    EXPECT_EQ(Ok, status);
    return file;
}

}  // namespace

TEST(TiffEncodeBytes, SameFileAsRowsWrittenBytewise)
{
    // 1 x 1; odd widths; rows of 4000 bytes, two to a strip, in twenty
    // strips; rows wider than a strip's 8 KB, one to a strip.
    const int sizes[][2] = {{1, 1}, {3, 2}, {17, 5}, {1000, 40}, {4097, 3}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size[0]) + " x " + std::to_string(size[1]));
        const Picture picture = mixedPicture(size[0], size[1]);
        Bytes file;
        ASSERT_EQ(Ok, encodeTiff(picture, EncodeOptions{}, file));
        EXPECT_EQ(bytewiseTiff(picture), file);

        Picture back;
        ASSERT_EQ(Ok, decodeTiff(file.data(), file.size(), back));
        EXPECT_EQ(picture.words, back.words);
    }
}
