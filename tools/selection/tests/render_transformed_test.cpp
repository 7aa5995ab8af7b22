// A copied floating selection drawn through its transform: the quality a
// transform needs, and the drawn picture's size and coverage for a scale
// and a quarter turn.
#include "tools/selection/render_transformed.h"

#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "tools/selection/affine_2d.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

constexpr std::uint32_t kRed = 0xFF0000FFu;

paintcore::ViewTransform transform(float sx, float sy, float degrees)
{
    paintcore::ViewTransform t;
    t.scaleX = sx;
    t.scaleY = sy;
    t.rotation = degrees;
    t.Update();
    return t;
}

TEST(RenderTransformed, TheQualityFollowsTheScaleAndTurn)
{
    struct Case {
        float sx, sy, degrees;
        int quality;
    } const cases[] = {
        {1, 1, 0, 0},       {1, 1, 45, 1},    {2, 2, 0, 1},     {2.01f, 2.01f, 0, 2},
        {0.5f, 0.5f, 0, 1}, {0.49f, 1, 0, 2}, {1, 2.5f, 30, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(copyQuality(transform(c.sx, c.sy, c.degrees)), c.quality) << c.sx << " " << c.sy << " " << c.degrees;
    // From the floating matrix as the tool keeps it: a turn by 45 degrees.
    const tools::Affine2D turned = tools::Affine2D::rotationAbout(30, 40, 45);
    EXPECT_EQ(copyQuality(turned.toViewTransform()), 1);
}

TEST(RenderTransformed, TheDrawnPictureHoldsTheScaledOrTurnedPixels)
{
    ilMBMemoryImg source(ilSize(10, 20, 1, 4), ilUInt8, ilInterleaved);
    std::vector<std::uint32_t> red(200, kRed);
    const ilTile whole(0, 0, 0, 10, 20, 1);
    source.writeTile(whole, red.data(), whole);
    struct Case {
        float sx, sy, degrees;
        int w, h;
    } const cases[] = {{2, 2, 0, 20, 40}, {1, 1, 90, 20, 10}, {0.5f, 0.5f, 0, 5, 10}};
    for (const Case& c : cases) {
        ilImageRef drawn =
            renderTransformed(&source, transform(c.sx, c.sy, c.degrees), copyQuality(transform(c.sx, c.sy, c.degrees)));
        // A turn's float bounds may round up by one pixel.
        const int w = drawn->getWidth(), h = drawn->getHeight();
        ASSERT_NEAR(w, c.w, 1) << c.degrees;
        ASSERT_NEAR(h, c.h, 1) << c.degrees;
        std::vector<std::uint32_t> pixels(std::size_t(w) * h);
        const ilTile box(0, 0, 0, w, h, 1);
        drawn->readTile(box, pixels.data(), box);
        int covered = 0;
        for (std::uint32_t p : pixels)
            covered += (p >> 24) > 0x80u ? 1 : 0;
        EXPECT_GE(covered, c.w * c.h * 8 / 10) << "the picture is filled, scale " << c.sx << " turn " << c.degrees;
    }
}

}  // namespace
