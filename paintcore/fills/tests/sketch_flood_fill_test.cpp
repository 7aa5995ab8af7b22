#include "paintcore/fills/sketch_flood_fill.h"
#include "paintcore/fills/tests/fill_test_images.h"
#include "paintcore/memory/smart/smart_fault.h"

#include <gtest/gtest.h>

#include <string>

namespace paintcore {
namespace {

// Characters for source pictures: '.' white; '1' and '2' white whose alpha
// lies 100 and 200 below, so their distance from white is 100 and 200;
// '#' opaque black; ' ' transparent.
uint32_t WordFor(char c)
{
    switch (c) {
    case '.':
        return 0xffffffffu;
    case '1':
        return 0x9bffffffu;
    case '2':
        return 0x37ffffffu;
    case '#':
        return 0xff000000u;
    default:
        return 0;
    }
}

ilImageRef Picture(const std::vector<std::string>& rows, int x0 = 0, int y0 = 0)
{
    ilImageRef image = NewSmartImage(4);
    for (size_t y = 0; y < rows.size(); ++y)
        for (size_t x = 0; x < rows[y].size(); ++x)
            FillBox(image.get(), ilTile(x0 + int(x), y0 + int(y), 0, 1, 1, 1), WordFor(rows[y][x]));
    return image;
}

// The mask value of a fringe pixel at a distance d from the seed colour.
uint8_t Graded(int d)
{
    const int v = static_cast<int>(255.0f * (1.0f - static_cast<float>(d) * (1.0f / 255.0f)));
    return static_cast<uint8_t>(v == 0 ? 1 : v);
}

std::vector<uint32_t> MaskRow(SketchFloodFillOperation& fill, int y, int x0, int x1)
{
    std::vector<uint32_t> row;
    for (int x = x0; x <= x1; ++x)
        row.push_back(PixelAt(fill.GetMask(), x, y));
    return row;
}

const std::vector<std::string> kStrip = {"#########", "#....122#", "#########"};

TEST(SketchFloodFillTest, MarksTheAreaAndTheRisingFringeBeyondItsEdge)
{
    ilImageRef source = Picture(kStrip);
    SketchFloodFillOperation fill(ilTile(0, 0, 0, 9, 3, 1), ilTile(0, 0, 0, 9, 3, 1), 0, 0, false, false, false);
    testing::internal::CaptureStdout();
    EXPECT_TRUE(fill.Run(2, 1, 0.0f, source.get()));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    // Left: the black edge pixel is the first farther pixel. Right: the
    // distance rises twice, then stops rising.
    EXPECT_EQ(MaskRow(fill, 1, 0, 8), (std::vector<uint32_t>{1, 255, 255, 255, 255, Graded(100), Graded(200), 0, 0}));
    // Above and below, each pixel farther than its inside neighbour.
    EXPECT_EQ(MaskRow(fill, 0, 0, 8), (std::vector<uint32_t>{0, 1, 1, 1, 1, 1, 1, 0, 0}));
    EXPECT_EQ(MaskRow(fill, 2, 0, 8), (std::vector<uint32_t>{0, 1, 1, 1, 1, 1, 1, 0, 0}));
    EXPECT_EQ(fill.GetFilledBox(), ilTile(0, 0, 0, 6, 2, 1));
    EXPECT_EQ(fill.GetSeedValue(), 0xffffffffu);
}

TEST(SketchFloodFillTest, ToleranceAdmitsNearColoursAsFull)
{
    ilImageRef source = Picture(kStrip);
    SketchFloodFillOperation fill(ilTile(0, 0, 0, 9, 3, 1), ilTile(0, 0, 0, 9, 3, 1), 0, 0, false, false, false);
    fill.Run(2, 1, 100.0f / 255.0f, source.get());
    EXPECT_EQ(fill.GetTolerance(), 100);
    EXPECT_EQ(MaskRow(fill, 1, 4, 8), (std::vector<uint32_t>{255, 255, Graded(200), 0, 0}));
}

// Away from a half-transparent seed colour by colour: the three colour
// differences summed, scaled by the seed's alpha, against the alpha's own
// difference, the larger counting.
TEST(SketchFloodFillTest, TheColourDistanceSumsTheColourChannelsScaledByTheSeedsAlpha)
{
    auto word = [](int c0, int c1, int c2, int alpha) {
        return uint32_t(c0) | uint32_t(c1) << 8 | uint32_t(c2) << 16 | uint32_t(alpha) << 24;
    };
    // Sums 50, 160 and 400 of alpha 128 / 255: 25, 80 and 200; the alphas
    // differ by 10, 0 and 20.
    const uint32_t row[] = {0xff000000u,
                            word(255, 255, 255, 128),
                            word(255, 255, 255, 128),
                            word(255, 255, 255, 128),
                            word(245, 215, 255, 138),
                            word(195, 245, 165, 128),
                            word(55, 255, 55, 108),
                            0xff000000u};
    ilImageRef source = NewSmartImage(4, 0xff000000u);
    for (int x = 0; x < 8; ++x)
        FillBox(source.get(), ilTile(x, 1, 0, 1, 1, 1), row[x]);
    for (float tolerance : {0.0f, 30.0f / 255.0f}) {
        SketchFloodFillOperation fill(ilTile(0, 0, 0, 8, 3, 1), ilTile(0, 0, 0, 8, 3, 1), 0, 0, false, false, false);
        testing::internal::CaptureStdout();
        EXPECT_TRUE(fill.Run(2, 1, tolerance, source.get()));
        testing::internal::GetCapturedStdout();
        const uint32_t first = tolerance > 0.0f ? 255u : Graded(25);
        EXPECT_EQ(MaskRow(fill, 1, 1, 6), (std::vector<uint32_t>{255, 255, 255, first, Graded(80), Graded(200)}))
            << tolerance;
    }
}

TEST(SketchFloodFillTest, ReachingTheMarginFillsToTheCanvasEdgesAroundTheReachedBox)
{
    // A ring on a transparent layer; the seed outside the content moves to
    // the margin box and fills the surrounding region.
    std::vector<std::string> ring(12, std::string(12, ' '));
    for (int i = 0; i < 12; ++i)
        for (int t = 0; t < 2; ++t)
            ring[size_t(t)][size_t(i)] = ring[size_t(11 - t)][size_t(i)] = ring[size_t(i)][size_t(t)] =
                ring[size_t(i)][size_t(11 - t)] = '#';
    ilImageRef source = Picture(ring, 10, 10);
    FillBox(source.get(), ilTile(26, 15, 0, 1, 1, 1), WordFor('#'));
    SketchFloodFillOperation fill(ilTile(0, 0, 0, 64, 48, 1), ilTile(10, 10, 0, 12, 12, 1), 0, 0, false, false, false);
    fill.Run(1, 1, 0.0f, source.get());
    EXPECT_EQ(fill.GetSeedX(), 8);
    EXPECT_EQ(fill.GetSeedY(), 8);
    EXPECT_EQ(fill.GetFilledBox(), ilTile(0, 0, 0, 64, 48, 1));
    ilImage* mask = fill.GetMask();
    EXPECT_EQ(PixelAt(mask, 1, 1), 255u);
    EXPECT_EQ(PixelAt(mask, 63, 47), 255u);
    EXPECT_EQ(PixelAt(mask, 9, 15), 255u);
    EXPECT_EQ(PixelAt(mask, 10, 15), 1u);
    EXPECT_EQ(PixelAt(mask, 11, 15), 0u);
    EXPECT_EQ(PixelAt(mask, 16, 16), 0u);
    // The reached box's last column and row keep what the fill gave them.
    EXPECT_EQ(PixelAt(mask, 25, 25), 255u);
    EXPECT_EQ(PixelAt(mask, 26, 15), 1u);
    EXPECT_EQ(PixelAt(mask, 21, 15), 1u);
    EXPECT_EQ(PixelAt(mask, 64, 20), 0u);
}

TEST(SketchFloodFillTest, ASeedOutsideTheCanvasChangesNothing)
{
    ilImageRef source = Picture(kStrip);
    SketchFloodFillOperation fill(ilTile(0, 0, 0, 9, 3, 1), ilTile(0, 0, 0, 9, 3, 1), 0, 0, false, false, false);
    EXPECT_TRUE(fill.Run(10, 1, 0.0f, source.get()));
    EXPECT_EQ(MaskRow(fill, 1, 0, 8), std::vector<uint32_t>(9, 0));
    // Both far edges still count as inside: the transparent column there
    // fills, and the black pixel beside it is its fringe.
    fill.Run(9, 1, 0.0f, source.get());
    EXPECT_EQ(PixelAt(fill.GetMask(), 9, 1), 255u);
    EXPECT_EQ(PixelAt(fill.GetMask(), 8, 1), 1u);
}

TEST(SketchFloodFillTest, RecolouringReplacesTheSeedColoursShare)
{
    ilImageRef source = Picture(kStrip);
    SketchFloodFillOperation fill(ilTile(0, 0, 0, 9, 3, 1), ilTile(0, 0, 0, 9, 3, 1), 0, 0, false, false, false);
    fill.Run(2, 1, 0.0f, source.get());
    const kyColorRGBA green{0.0f, 0.5f, 0.0f, 0.5f};
    fill.ApplyColor(green, source.get());
    EXPECT_EQ(fill.GetColor(), green);
    const uint32_t packed = 0x80008000u;
    EXPECT_EQ(PixelAt(source.get(), 1, 1), packed);
    EXPECT_EQ(PixelAt(source.get(), 4, 1), packed);
    EXPECT_EQ(PixelAt(source.get(), 7, 1), WordFor('2'));
    EXPECT_EQ(PixelAt(source.get(), 0, 0), WordFor('#'));
    // A fringe pixel: each byte less the seed's share plus the colour's.
    const float k = static_cast<float>(Graded(100)) * (1.0f / 255.0f);
    const uint32_t q = WordFor('1');
    uint32_t expected = 0;
    for (int j = 0; j < 4; ++j) {
        const float kept = std::max(0.0f, static_cast<float>((q >> (8 * j)) & 0xff) - 255.0f * k);
        const float v = std::min(255.0f, kept + static_cast<float>((packed >> (8 * j)) & 0xff) * k);
        expected |= uint32_t(static_cast<int>(v)) << (8 * j);
    }
    EXPECT_EQ(PixelAt(source.get(), 5, 1), expected);
}

TEST(SketchFloodFillTest, SampledAllLayersTheMaskFollowsTheCompositeAndOnlyTheLayerChanges)
{
    ilImageRef composite = Picture(kStrip);
    ilImageRef layer = NewSmartImage(4);
    SketchFloodFillOperation fill(ilTile(0, 0, 0, 9, 3, 1), ilTile(0, 0, 0, 9, 3, 1), 3, 2, false, true, false);
    fill.Run(2, 1, 0.0f, composite.get());
    fill.ApplyColor(kyColorRGBA{1.0f, 0.0f, 0.0f, 1.0f}, layer.get());
    EXPECT_EQ(PixelAt(layer.get(), 1 - 3, 1 - 2), 0xff0000ffu);
    EXPECT_EQ(PixelAt(layer.get(), 4 - 3, 1 - 2), 0xff0000ffu);
    EXPECT_EQ(PixelAt(layer.get(), 1, 1), 0u);
    EXPECT_EQ(PixelAt(composite.get(), 2, 1), 0xffffffffu);
}

TEST(SketchFloodFillTest, CopiesTheMaskOverTheFilledBox)
{
    ilImageRef source = Picture(kStrip);
    SketchFloodFillOperation fill(ilTile(0, 0, 0, 9, 3, 1), ilTile(0, 0, 0, 9, 3, 1), 0, 0, false, false, false);
    fill.Run(2, 1, 0.0f, source.get());
    ilImageRef copy = NewSmartImage(1, 7);
    fill.CopyMaskTo(copy.get());
    // Value for value over the filled box; outside it the copy keeps its
    // own pixels.
    EXPECT_EQ(PixelAt(copy.get(), 3, 1), 255u);
    EXPECT_EQ(PixelAt(copy.get(), 0, 1), 1u);
    EXPECT_EQ(PixelAt(copy.get(), 5, 1), Graded(100));
    EXPECT_EQ(PixelAt(copy.get(), 0, 0), 0u);
    EXPECT_EQ(PixelAt(copy.get(), 7, 1), 7u);
}

TEST(SketchFloodFillTest, ARefusedSourcePageStopsTheFillAndReportsFailure)
{
    ilImageRef source(new RefusingImage(0xffffffffu));
    SketchFloodFillOperation fill(ilTile(0, 0, 0, 300, 20, 1), ilTile(0, 0, 0, 300, 20, 1), 0, 0, false, false, false);
    EXPECT_FALSE(fill.Run(5, 5, 0.0f, source.get()));
    EXPECT_TRUE(SidCheckFailed);
    EXPECT_EQ(PixelAt(fill.GetMask(), 5, 5), 255u);
    EXPECT_EQ(PixelAt(fill.GetMask(), 200, 5), 0u);
}

}  // namespace
}  // namespace paintcore
