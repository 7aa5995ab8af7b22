/*
 * Checks the page helpers (fills, uniformity tests, bilinear samples and scaled reads) against
 * values worked out by hand. Buffers start with a known value, so a pixel that is missed or
 * written outside the asked range shows up. The scaled reads share kImage, whose six pixels all
 * differ, so each result tells which source pixel it came from.
 */
#include "paintcore/ops/page_pixels.h"

#include <gtest/gtest.h>

#include <vector>

namespace paintcore {
namespace {

TEST(WordFill, EveryLengthAndAlignment)
{
    // The second value has four different bytes; a fill that repeated one byte would still pass
    // with zero alone.
    for (uint32_t value : {0u, 0x12345678u})
        for (int n : {0, 1, 7, 8, 16, 17, 40})
            for (int offset : {0, 1}) {
                // The longest run, 40 words from offset 1, ends at index 40 and leaves indexes 41
                // to 47 as guards behind it.
                std::vector<uint32_t> buffer(48, 0xdeadbeefu);
                WordFill(buffer.data() + offset, value, n);
                for (int i = 0; i < 48; ++i) {
                    bool inside = i >= offset && i < offset + n;
                    ASSERT_EQ(buffer[i], inside ? value : 0xdeadbeefu) << n << " " << offset << " " << i;
                }
            }
    // The page starts at 1, so filling it with 0 has to write every word to pass.
    std::vector<uint32_t> page(kPagePixels, 1);
    PageFill32(page.data(), 0);
    EXPECT_EQ(page, std::vector<uint32_t>(kPagePixels, 0));
    PageFill32(page.data(), 0xff00ff00u);
    EXPECT_EQ(page, std::vector<uint32_t>(kPagePixels, 0xff00ff00u));
}

TEST(PageIsUniform, AnySingleDifferenceCounts)
{
    std::vector<uint32_t> page(kPagePixels, 0x80808080u);
    EXPECT_EQ(PageIsUniform32(page.data(), nullptr), 1);
    // 0 and 16383 are the two ends of a 128 x 128 page. The XOR flips the lowest bit and its
    // repeat restores it, so each round has one pixel off by a single bit.
    for (int at : {0, 127, 4031, 5000, 16382, 16383}) {
        page[at] ^= 1;
        EXPECT_EQ(PageIsUniform32(page.data(), nullptr), 0) << at;
        page[at] ^= 1;
    }
    std::vector<uint8_t> bytes(kPagePixels, 7);
    EXPECT_EQ(PageIsUniform8(bytes.data(), nullptr), 1);
    for (int at : {1, 3, 125, 9001, 16383}) {
        bytes[at] = 8;
        EXPECT_EQ(PageIsUniform8(bytes.data(), nullptr), 0) << at;
        bytes[at] = 7;
    }
}

TEST(PageIsUniform, RectangleLooksOnlyInside)
{
    std::vector<uint32_t> page(kPagePixels, 5);
    for (int i = 0; i < kPagePixels; i += 3)
        page[i] = 9;  // noise everywhere...
    for (int row = 20; row < 25; ++row)
        for (int column = 10; column < 15; ++column)
            page[row * kPageSide + column] = 5;  // ...but inside
    // The order is x, y, width, height: columns 10 to 14 of rows 20 to 24. With x and y swapped
    // the rectangle would take in noise and the first check would fail.
    PageRect rect{10, 20, 5, 5};
    EXPECT_EQ(PageIsUniform32(page.data(), &rect), 1);
    page[22 * kPageSide + 12] = 6;
    EXPECT_EQ(PageIsUniform32(page.data(), &rect), 0);
    std::vector<uint8_t> bytes(kPagePixels, 0);
    // The last byte alone differs: the full rectangle must reach it, the small one must not.
    bytes[kPagePixels - 1] = 1;
    PageRect whole{0, 0, 128, 128};
    EXPECT_EQ(PageIsUniform8(bytes.data(), &whole), 0);
    EXPECT_EQ(PageIsUniform8(bytes.data(), &rect), 1);
}

TEST(BilinearSample, Weights)
{
    // With both weights 0 the first sample comes back alone; the three samples of all ones must
    // not leak in.
    EXPECT_EQ(BilinearSample(0x11223344u, 0xffffffffu, 0xffffffffu, 0xffffffffu, 0, 0), 0x11223344u);
    // A weight of 128 is half of 256, so each channel is the mean: 0x41 and 0x81 give (65 + 129) /
    // 2 = 97, which is 0x61.
    EXPECT_EQ(BilinearSample(0x10203041u, 0x20406081u, 0, 0, 128, 0), 0x18304861u);
}

// A 3 x 2 image with distinct pixels.
const uint32_t kImage[6] = {0x01010101u, 0x02020202u, 0x03030303u, 0x04040404u, 0x05050505u, 0x06060606u};

TEST(ReadScaledBilinear, UnitScaleCopiesAndRepeatsEdges)
{
    ScaledReadImage image{3, 2, kImage, 1.0f, 1.0f};
    std::vector<uint32_t> dst(5 * 3, 0);
    EXPECT_EQ(ReadScaledBilinear(image, 0, 0, 3, 2, dst.data(), 0, 0, 5, 3), 0);
    // The 3 x 2 image covers the first three columns of two rows; the rest of the 5 x 3 buffer
    // keeps its zeros.
    const std::vector<uint32_t> want = {kImage[0], kImage[1], kImage[2], 0, 0, kImage[3], kImage[4], kImage[5],
                                        0,         0,         0,         0, 0, 0,         0};
    EXPECT_EQ(dst, want);
}

TEST(ReadScaledBilinear, UpscaleRepeatsLastRowAndEdgeColumn)
{
    ScaledReadImage image{3, 2, kImage, 2.0f, 2.0f};
    std::vector<uint32_t> dst(6 * 4, 0);
    ReadScaledBilinear(image, 0, 0, 3, 2, dst.data(), 0, 0, 6, 4);
    // Row 0: columns at 0, 0.5, 1, 1.5, then the edge sample twice.
    EXPECT_EQ(dst[0], kImage[0]);
    // Destination column 1 lies at source column 0.5, which is a weight of 128 towards the right
    // neighbour.
    EXPECT_EQ(dst[1], BilinearSample(kImage[0], kImage[1], 0, 0, 128, 0));
    EXPECT_EQ(dst[4], kImage[2]);
    EXPECT_EQ(dst[5], kImage[2]);
    // Rows past the last source row repeat it.
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(dst[3 * 6 + c], dst[2 * 6 + c]) << c;
    EXPECT_EQ(dst[2 * 6], kImage[3]);
}

TEST(ReadScaledBilinear, DownscaleSamplesEveryOtherPixel)
{
    const uint32_t image4x2[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    ScaledReadImage image{4, 2, image4x2, 0.5f, 0.5f};
    std::vector<uint32_t> dst(3, 0);
    ReadScaledBilinear(image, 0, 0, 4, 2, dst.data(), 0, 0, 3, 1);
    // At half scale, destination columns 0 and 1 read source columns 0 and 2. The image is then
    // used up, and the third word stays 0.
    EXPECT_EQ(dst, (std::vector<uint32_t>{1, 3, 0}));
    ScaledPlacement place = PlaceScaledRead(image, 1.0f, 7.0f, 9.0f, 9.0f, 1, 0, 3, 1);
    EXPECT_EQ(place.x0, 1);  // 0.5 rounds away from zero
    EXPECT_EQ(place.y0, 1);  // row clamped to the last one
    EXPECT_EQ(place.cx, 2);  // ceil(3 * 0.5), within the row
    EXPECT_EQ(place.cy, 1);
}

TEST(ReadScaledBilinear, StartRowBeyondTheBufferWritesNothing)
{
    ScaledReadImage image{3, 2, kImage, 1.0f, 1.0f};
    std::vector<uint32_t> dst(4 * 2, 7);
    // Row 3 lies below the two rows of the buffer. In the next call, column 5 of a row of 4 would
    // land inside the vector as index 5, in the second row, so a stray write there changes a 7.
    ReadScaledBilinear(image, 0, 0, 3, 2, dst.data(), 0, 3, 4, 2);
    ReadScaledBilinear(image, 0, 0, 3, 2, dst.data(), 5, 0, 4, 2);  // column past the row
    EXPECT_EQ(dst, std::vector<uint32_t>(8, 7));
}

}  // namespace
}  // namespace paintcore
