// The PNG writer's own road (rows filtered from the picture in place and
// deflated here) writes the very bytes of handing the rows to libpng with
// the same filters and settings, on pictures that make every filter win,
// tie, or lose, one pixel wide and one row high among them; and the chooser
// keeps pictures of little image data on libpng's road.
#include "platform/gdiplus/png_writer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

using namespace Gdiplus;

namespace {

struct Kind {
    const char* name;
    std::uint32_t (*word)(int x, int y, std::mt19937& random);
};

const Kind kKinds[] = {
    {"noise", [](int, int, std::mt19937& random) { return std::uint32_t(random()); }},
    {"flat", [](int, int, std::mt19937&) { return 0xff336699u; }},
    {"across", [](int x, int, std::mt19937&) { return 0xff000000u | std::uint32_t(x * 0x030507); }},
    {"down", [](int, int y, std::mt19937&) { return 0x80000000u | std::uint32_t(y * 0x010203); }},
    {"painted",
     [](int x, int y, std::mt19937& random) {
         // Smooth colour with some texture and now and then a stray pixel.
         const std::uint32_t texture = std::uint32_t((x ^ y) & 31) * 4;
         return random() % 97 == 0
                    ? std::uint32_t(random())
                    : 0xff000000u | (std::uint32_t(x & 255) << 16) | (std::uint32_t(y & 255) << 8) | texture;
     }},
    {"stripes", [](int x, int y, std::mt19937&) { return ((x / 3 + y / 2) % 2) ? 0xffffffffu : 0x00000000u; }},
};

Picture pictureOf(const Kind& kind, int width, int height, std::mt19937& random)
{
    Picture picture;
    picture.width = width;
    picture.height = height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.words.push_back(kind.word(x, y, random));
    return picture;
}

}  // namespace

TEST(PngOwnFilters, WriteTheBytesOfLibpngsRowWriter)
{
    std::mt19937 random(2029);
    const int sizes[][2] = {{1, 5000}, {5000, 1}, {4096, 1}, {2, 2100}, {3, 1400}, {64, 64},
                            {65, 80},  {257, 17}, {1000, 9}, {4001, 3}, {301, 211}};
    for (const Kind& kind : kKinds)
        for (const auto& size : sizes)
            for (const double dpi : {0.0, 300.0}) {
                SCOPED_TRACE(std::string(kind.name) + " " + std::to_string(size[0]) + " x " + std::to_string(size[1]) +
                             " dpi " + std::to_string(dpi));
                Picture picture = pictureOf(kind, size[0], size[1], random);
                picture.dpiX = picture.dpiY = dpi;
                ASSERT_TRUE(pngImageDataOwnRoadFits(picture.width, picture.height));
                Bytes library, own;
                ASSERT_EQ(Ok, writePng(picture, PngRowsRoad::Library, library));
                ASSERT_EQ(Ok, writePng(picture, PngRowsRoad::OwnFilters, own));
                ASSERT_EQ(library.size(), own.size());
                EXPECT_TRUE(library == own);
            }
}

TEST(PngOwnFilters, PicturesOfUpTo16KBOfImageDataStayOnLibpngsRoad)
{
    EXPECT_FALSE(pngImageDataOwnRoadFits(63, 64));    // 16,192 bytes with the filter bytes
    EXPECT_FALSE(pngImageDataOwnRoadFits(4095, 1));   // 16,381
    EXPECT_TRUE(pngImageDataOwnRoadFits(64, 64));     // 16,448
    EXPECT_TRUE(pngImageDataOwnRoadFits(1, 100000));  // 200,000
}
