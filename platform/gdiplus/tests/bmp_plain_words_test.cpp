// Plain 32-bit BMPs decode on a road of their own: each pixel gets the
// file's little-endian word, and an opaque alpha everywhere when no word
// has one, top-down and bottom-up, at every width.
#include "platform/gdiplus/picture.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace Gdiplus;

namespace {

std::vector<std::uint8_t> plainBmp(int width, int height, bool topDown, const std::vector<std::uint32_t>& fileRows)
{
    std::vector<std::uint8_t> file = {'B', 'M'};
    auto put = [&file](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            file.push_back(std::uint8_t(v >> (8 * i)));
    };
    const std::uint32_t pixelBytes = std::uint32_t(width * height * 4);
    put(14 + 40 + pixelBytes, 4);
    put(0, 4);
    put(14 + 40, 4);
    put(40, 4);
    put(std::uint32_t(width), 4);
    put(std::uint32_t(topDown ? -height : height), 4);
    put(1, 2);
    put(32, 2);
    put(0, 4);
    put(pixelBytes, 4);
    for (int field = 0; field < 4; ++field)
        put(0, 4);
    for (const std::uint32_t word : fileRows)
        put(word, 4);
    return file;
}

TEST(BmpPlainWords, DecodeGivesTheFilesWordsAndOpaqueWithoutAlpha)
{
    std::mt19937 random(2027);
    for (int trial = 0; trial < 300; ++trial) {
        const int width = 1 + int(random() % 40), height = 1 + int(random() % 5);
        const bool topDown = trial % 2 == 1, withAlpha = trial % 3 != 0;
        std::vector<std::uint32_t> fileRows(std::size_t(width * height));
        for (auto& word : fileRows)
            word = withAlpha ? random() : random() & 0x00ffffffu;
        // A single pixel with alpha makes the whole picture keep its own.
        if (withAlpha && trial % 5 == 0) {
            for (auto& word : fileRows)
                word &= 0x00ffffffu;
            fileRows[random() % fileRows.size()] |= 0x01000000u;
        }
        const std::vector<std::uint8_t> file = plainBmp(width, height, topDown, fileRows);
        Picture picture;
        ASSERT_EQ(decodeBmp(file.data(), file.size(), picture), Ok);
        ASSERT_EQ(picture.width, width);
        ASSERT_EQ(picture.height, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const int fileRow = topDown ? y : height - 1 - y;
                const std::uint32_t word = fileRows[std::size_t(fileRow * width + x)];
                ASSERT_EQ(picture.row(y)[x], withAlpha ? word : word | 0xff000000u)
                    << "trial " << trial << " at " << x << "," << y;
            }
    }
}

}  // namespace
