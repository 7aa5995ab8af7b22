// A TIFF's declared size is held against the data the file carries before
// any memory is set aside for its pixels.
#include "platform/gdiplus/picture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace Gdiplus;

namespace {

// An uncompressed 8-bit RGB TIFF with a fourth, unspecified sample, in one
// strip of `dataBytes` bytes.
std::vector<std::uint8_t> uncompressedTiff(std::uint32_t width, std::uint32_t height, std::uint32_t dataBytes)
{
    std::vector<std::uint8_t> file = {'I', 'I', 42, 0, 8, 0, 0, 0};
    auto put16 = [&file](std::uint32_t v) {
        for (int i = 0; i < 2; ++i)
            file.push_back(std::uint8_t(v >> (8 * i)));
    };
    auto put32 = [&file](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            file.push_back(std::uint8_t(v >> (8 * i)));
    };
    constexpr std::uint32_t kShort = 3, kLong = 4, kEntries = 10;
    constexpr std::uint32_t kBitsAt = 8 + 2 + kEntries * 12 + 4, kDataAt = kBitsAt + 8;
    const std::uint32_t entries[kEntries][4] = {
        {256, kLong, 1, width},     {257, kLong, 1, height},  {258, kShort, 4, kBitsAt}, {259, kShort, 1, 1},
        {262, kShort, 1, 2},        {273, kLong, 1, kDataAt}, {277, kShort, 1, 4},       {278, kLong, 1, height},
        {279, kLong, 1, dataBytes}, {338, kShort, 1, 0},
    };
    put16(kEntries);
    for (const auto& e : entries) {
        put16(e[0]);
        put16(e[1]);
        put32(e[2]);
        put32(e[3]);
    }
    put32(0);
    for (int i = 0; i < 4; ++i)
        put16(8);
    file.resize(file.size() + dataBytes, 0x80);
    return file;
}

}  // namespace

TEST(TiffDeclaredSize, UncompressedPixelsMustFitInTheFile)
{
    struct Case {
        const char* what;
        std::uint32_t width, height, dataBytes;
        Status expected;
        bool largerThanTheFile;  // refused before any memory is set aside
    };
    const Case cases[] = {
        {"all pixels present", 2, 2, 16, Ok, false},
        {"a few bytes for a large image", 4096, 4096, 16, UnknownImageFormat, true},
        {"one byte short", 2, 2, 15, UnknownImageFormat, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::uint8_t> file = uncompressedTiff(c.width, c.height, c.dataBytes);
        Picture picture;
        EXPECT_EQ(c.expected, decodeTiff(file.data(), file.size(), picture));
        if (c.largerThanTheFile) {
            EXPECT_EQ(0u, picture.words.capacity());
        }
    }
}
