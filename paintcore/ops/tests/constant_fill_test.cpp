// A colour fill composites straight from one reused page of its colour; a
// copy from any other constant image still locks and fills each source
// page. Both write the same pixels and book the same damage, for every
// blend road, with and without coverage, on 32- and 8-bit targets, for
// boxes across pages and past the target's edges.
#include "paged_test_image.h"
#include "paintcore/memory/image/il_const_img.h"
#include "paintcore/ops/dither.h"
#include "paintcore/ops/soft_paint_ops.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace paintcore;

namespace {

// Neither size is a multiple of the 8 or 16 passed to the test images, so the last column and row
// of pages are partly filled.
constexpr int kWidth = 45, kHeight = 37;

// Xor-shifts and odd multipliers are all reversible, so distinct inputs give distinct words and
// repeated runs paint the same pixels. Zero maps to zero.
uint32_t mixBits(uint32_t v)
{
    v ^= v >> 16;
    v *= 0x7feb352du;
    v ^= v >> 15;
    v *= 0x846ca68bu;
    v ^= v >> 16;
    return v;
}

// Premultiplied pixels, with clear and opaque ones among them.
uint32_t targetAt(int x, int y)
{
    // Adding 11 keeps the first pixel's input off zero, which mixBits would return unchanged.
    const uint32_t h = mixBits(uint32_t(y * kWidth + x) + 11u);
    uint32_t a = h >> 24;
    // Bits 8 and 9 pick the kind of pixel: 00 clear, 01 opaque, and the other two patterns keep
    // the hashed alpha.
    if ((h & 0x300u) == 0)
        a = 0;
    else if ((h & 0x300u) == 0x100u)
        a = 255;
    // The remainder by a + 1 holds each colour channel at or below alpha. With a = 0 it is a
    // remainder by 1, so the whole word becomes zero.
    return a << 24 | ((h >> 12) % (a + 1)) << 16 | ((h >> 4) % (a + 1)) << 8 | h % (a + 1);
}

void paint(PagedTestImage& image, int channels)
{
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            image.setWord(x, y, channels == 4 ? targetAt(x, y) : targetAt(x, y) >> 24);
}

struct Road {
    int sourceFactor, destinationFactor;
    bool coverage;
    int style;
};

const Road kRoads[] = {
    {One, OneMinusSrcAlpha, false, NormalStyle},
    {SrcAlpha, OneMinusSrcAlpha, true, NormalStyle},
    {SrcAlpha, OneMinusSrcAlpha, false, NormalStyle},
    {OneMinusDstAlpha, One, false, NormalStyle},
    {DstAlpha, Zero, false, NormalStyle},
    {Zero, SrcAlpha, false, NormalStyle},
    {Zero, OneMinusSrcAlpha, false, NormalStyle},
    {One, One, false, NormalStyle},
    {SrcAlpha, OneMinusSrcAlpha, true, MarkerStyle},
};

const uint32_t kColours[] = {0x00000000u, 0xc8286ea0u, 0xff102030u, 0x40404040u};

struct Box {
    int x, y, w, h;
};

// Inside one page, across pages, and past every edge.
const Box kBoxes[] = {{1, 2, 5, 3}, {3, 5, 29, 19}, {-4, -3, 20, 11}, {30, 25, 30, 30}, {0, 0, kWidth, kHeight}};

void fillBothWays(int channels, const Road& road, uint32_t colour, const Box& box)
{
    PagedTestImage viaFill(kWidth, kHeight, channels, 8, 8), viaCopy(kWidth, kHeight, channels, 8, 8);
    PagedTestImage sample(kWidth, kHeight, 1, 16, 16);
    paint(viaFill, channels);
    paint(viaCopy, channels);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            sample.setWord(x, y, mixBits(uint32_t(x * 131 + y)) & 0xffu);
    // One-channel targets take the alpha byte alone. Colour 0xc8286ea0 gives bytes a0, 6e, 28, c8
    // for four channels, but c8, 0, 0, 0 for one.
    const uint32_t value = channels == 4 ? colour : colour >> 24;
    uint8_t bytes[4];
    for (int c = 0; c < 4; ++c)
        bytes[c] = uint8_t(value >> (8 * c));
    ilConstImg twin(ilPixel(ilUInt8, channels, bytes));

    SoftPaintOps fillOps(&viaFill), copyOps(&viaCopy);
    for (SoftPaintOps* ops : {&fillOps, &copyOps}) {
        ops->set_blend_factors(road.sourceFactor, road.destinationFactor);
        ops->set_stamp_blend_style(road.style);
        if (road.coverage)
            ops->set_sample_image(&sample);
    }
    // Both operations must start from the same dither state, since it belongs to the thread and
    // the fill moves it on. Without the rewind below, the copy would begin where the fill stopped
    // and the counters could not be compared.
    const DitherState start = threadDither();
    ASSERT_EQ(fillOps.fill_rect(box.x, box.y, box.w, box.h, bytes, nullptr), 0);
    const DitherState afterFill = threadDither();
    threadDither() = start;
    ASSERT_EQ(copyOps.rect_copy(box.x, box.y, box.w, box.h, &twin, 0, 0, nullptr, 1, 1), 0);
    EXPECT_EQ(threadDither().ditherCounter, afterFill.ditherCounter);

    // The whole image is compared, not just the box, so a stray write by one path shows up too.
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            ASSERT_EQ(viaFill.word(x, y), viaCopy.word(x, y)) << "at " << x << "," << y;
    ilTile fillDamage, copyDamage;
    // The returned results must agree as well as the boxes, which covers cases that leave no
    // damage.
    EXPECT_EQ(fillOps.get_damage_box(fillDamage, false, false, false),
              copyOps.get_damage_box(copyDamage, false, false, false));
    EXPECT_EQ(fillDamage, copyDamage);
}

// Two channel counts, nine roads, four colours and five boxes make 360 cases. A failed ASSERT
// leaves only fillBothWays, so the later cases still run, and the trace names the one that failed.
TEST(ConstantFill, WritesWhatACopyFromAConstantImageWrites)
{
    for (const int channels : {4, 1})
        for (size_t r = 0; r < sizeof kRoads / sizeof kRoads[0]; ++r)
            for (const uint32_t colour : kColours)
                for (const Box& box : kBoxes) {
                    SCOPED_TRACE(testing::Message() << "channels " << channels << " road " << r << " colour "
                                                    << std::hex << colour << std::dec << " box " << box.x << ","
                                                    << box.y << " " << box.w << "x" << box.h);
                    fillBothWays(channels, kRoads[r], colour, box);
                }
}

}  // namespace
