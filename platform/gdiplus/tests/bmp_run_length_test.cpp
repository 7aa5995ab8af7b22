// Run-length coded BMPs: the forms other readers agree on are checked
// against PIL in the codec round trip; these are the forms PIL reads wrongly
// or refuses (deltas, odd 4-bit absolute runs, an early end) and damaged
// coding, each against the indices the coding describes.
#include "platform/gdiplus/picture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Gdiplus;

namespace {

// A 4 x 3 BMP, bottom row first, with palette entry i coloured 0x10 * i in
// every channel.
std::vector<std::uint8_t> runLengthBmp(int bits, const std::vector<std::uint8_t>& coded, bool topDown = false)
{
    const std::uint32_t entries = 1u << bits, offset = 14 + 40 + entries * 4;
    const std::uint32_t size = offset + std::uint32_t(coded.size());
    const std::int32_t height = topDown ? -3 : 3;
    std::vector<std::uint8_t> file;
    auto put = [&file](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            file.push_back(std::uint8_t(v >> (8 * i)));
    };
    file = {'B', 'M'};
    put(size, 4);
    put(0, 4);
    put(offset, 4);
    put(40, 4);
    put(4, 4);
    put(std::uint32_t(height), 4);
    put(1, 2);
    put(std::uint32_t(bits), 2);
    put(bits == 8 ? 1 : 2, 4);
    put(std::uint32_t(coded.size()), 4);
    // Two resolutions, colours used, important colours: four zero fields.
    for (int field = 0; field < 4; ++field)
        put(0, 4);
    for (std::uint32_t i = 0; i < entries; ++i)
        put((0x10u * i & 0xff) * 0x010101u, 4);
    file.insert(file.end(), coded.begin(), coded.end());
    return file;
}

// The indices of the decoded picture, top row first.
std::string indicesOf(const Picture& picture)
{
    std::string text;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x)
            text += "0123456789abcdef"[(picture.row(y)[x] & 0xff) / 0x10];
        text += y + 1 < picture.height ? "/" : "";
    }
    return text;
}

}  // namespace

TEST(BmpRunLength, CodingDescribesTheIndices)
{
    const struct Case {
        const char* what;
        int bits;
        std::vector<std::uint8_t> coded;
        const char* indices;  // top row first
    } cases[] = {
        {"8-bit runs and an absolute run padded to a word",
         8,
         {1, 5, 0, 3, 7, 8, 9, 0, 0, 0, 4, 1, 0, 0, 4, 2, 0, 1},
         "2222/1111/5789"},
        {"a delta skips to index 0", 8, {1, 5, 0, 2, 2, 1, 1, 6, 0, 1}, "0000/0006/5000"},
        {"an early end leaves index 0", 8, {4, 3, 0, 1}, "0000/0000/3333"},
        {"4-bit runs take turns", 4, {4, 0x12, 0, 0, 3, 0x34, 0, 0, 4, 0x55, 0, 1}, "5555/3430/1212"},
        {"an odd 4-bit absolute run keeps its last index",
         4,
         {0, 3, 0xab, 0xc0, 0, 0, 4, 0x11, 0, 1},
         "0000/1111/abc0"},
        {"a run past the row's end is cut there", 8, {9, 7, 0, 0, 1, 2, 0, 1}, "0000/2000/7777"},
        {"coded data cut short keeps what came", 8, {4, 3, 0, 0, 0, 4, 1}, "0000/0000/3333"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::uint8_t> file = runLengthBmp(c.bits, c.coded);
        Picture picture;
        ASSERT_EQ(Ok, decodeBmp(file.data(), file.size(), picture)) << picture.error;
        EXPECT_EQ(c.indices, indicesOf(picture));
        EXPECT_EQ(0xff000000u, picture.row(0)[0] & 0xff000000u);
    }
}

TEST(BmpRunLength, TopDownCodingIsRefusedWithAReason)
{
    const std::vector<std::uint8_t> file = runLengthBmp(8, {4, 3, 0, 1}, true);
    Picture picture;
    EXPECT_EQ(UnknownImageFormat, decodeBmp(file.data(), file.size(), picture));
    EXPECT_NE(std::string::npos, picture.error.find("top-down")) << picture.error;
}
