// A DIB drawn onto the context that holds it, at the same place, is left
// alone; every other copy of a picture's own memory (another row order,
// another place, a part of it) gives what a copy from a separate buffer
// holding the same bits gives.
#include "platform/w32/testing/dib_fixture.h"

#include <gtest/gtest.h>

#include <vector>

using namespace w32;

namespace {

constexpr int kWidth = 7, kHeight = 5;

std::uint32_t pattern(int x, int y) { return 0x81000000u | static_cast<std::uint32_t>(y * 16 + x) * 0x030201u; }

BITMAPINFO headerOf(bool topDown)
{
    BITMAPINFO info{};
    info.bmiHeader =
        BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), kWidth, topDown ? -kHeight : kHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    return info;
}

struct Box {
    int x, y, width, height;
};

struct Draw {
    bool sameRowOrder;  // the header reads the bits in the DIB's own row order
    Box to, from;
};

// The DIB's pixels after drawing its own bits (or a copy of them) onto it.
std::vector<std::uint32_t> drawn(bool dibTopDown, const Draw& d, bool fromSeparateCopy)
{
    TestDib dib(kWidth, kHeight, dibTopDown);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            dib.set(x, y, pattern(x, y));
    const std::vector<unsigned char> copy(dib.bits, dib.bits + dib.stride() * kHeight);
    const void* bits = fromSeparateCopy ? static_cast<const void*>(copy.data()) : dib.bits;
    const BITMAPINFO info = headerOf(d.sameRowOrder == dibTopDown);
    const HDRAWDIB handle = DrawDibOpen();
    EXPECT_TRUE(DrawDibDraw(handle, dib.dc, d.to.x, d.to.y, d.to.width, d.to.height, &info.bmiHeader, bits, d.from.x,
                            d.from.y, d.from.width, d.from.height, DDF_SAME_HDC));
    DrawDibClose(handle);
    std::vector<std::uint32_t> out;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            out.push_back(dib.at(x, y));
    return out;
}

}  // namespace

TEST(SelfCopy, DrawingAPicturesOwnBitsGivesWhatASeparateCopyGives)
{
    const Box whole{0, 0, kWidth, kHeight};
    const Draw draws[] = {
        {true, whole, whole},                        // the same place, whole
        {true, {1, 2, 3, 2}, {1, 2, 3, 2}},          // the same place, a part
        {false, whole, whole},                       // the other row order
        {true, {1, 0, kWidth, kHeight}, whole},      // shifted right
        {true, {0, 1, 4, 3}, {2, 0, 4, 3}},          // a part moved
        {true, {0, 0, 2 * kWidth, kHeight}, whole},  // stretched
    };
    for (bool dibTopDown : {true, false})
        for (const Draw& d : draws)
            EXPECT_EQ(drawn(dibTopDown, d, false), drawn(dibTopDown, d, true))
                << dibTopDown << " " << d.sameRowOrder << " " << d.to.x << "," << d.to.y << " " << d.to.width << "x"
                << d.to.height;
}

TEST(SelfCopy, TheSamePlaceLeavesEveryPixel)
{
    for (bool topDown : {true, false}) {
        TestDib dib(kWidth, kHeight, topDown);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                dib.set(x, y, pattern(x, y));
        ASSERT_TRUE(BitBlt(dib.dc, 0, 0, kWidth, kHeight, dib.dc, 0, 0, SRCCOPY));
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                ASSERT_EQ(dib.at(x, y), pattern(x, y)) << topDown << " " << x << "," << y;
    }
}
