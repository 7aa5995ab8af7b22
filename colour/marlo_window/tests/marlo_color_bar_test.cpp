// The colour bar's segments and pointer, and the cell images' tint.
#include "colour/marlo_window/marlo_color_bar.h"
#include "colour/marlo_window/marlo_images.h"
#include "colour/marlo_window/tests/marlo_window_support.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "paintcore/ops/image_blender.h"
#include "ui/hot_regions/hot_region.h"

namespace {

std::vector<kyColorRGBA> colours(int count)
{
    std::vector<kyColorRGBA> out;
    for (int i = 0; i < count; ++i)
        out.push_back(kyColorRGBA(i / 20.0f, 0.5f, 1.0f - i / 20.0f, 1.0f));
    return out;
}

uint32_t pixelAt(ilImage* image, int x, int y) { return marloPixels(image)[y * image->getWidth() + x]; }

}  // namespace

TEST(MarloColorBar, ThirteenSegmentsOverTheBar)
{
    useProgramResources();
    const std::vector<kyColorRGBA> list = colours(13);
    ZnMarloColorBar bar(138, 11, list, 1, 0, 0, 1);
    EXPECT_EQ(bar.indexAt(4), 0);
    EXPECT_EQ(bar.indexAt(141), 12);
    EXPECT_EQ(bar.indexAt(14), 0);  // 10.6 pixels a segment
    EXPECT_EQ(bar.indexAt(15), 1);
    // Off the bar no segment is answered.
    for (int x : {-50, 3, 143, 1000})
        EXPECT_EQ(bar.indexAt(x), -1) << x;
    // Segment borders fall on truncated multiples of 138 / 13; the last
    // segment reaches the right edge.
    ilImage* image = bar.icon()->image(0);
    ASSERT_EQ(image->getWidth(), 138);
    ASSERT_EQ(image->getHeight(), 11);
    EXPECT_EQ(pixelAt(image, 9, 5), marloPixel(list[0]));
    EXPECT_EQ(pixelAt(image, 10, 5), marloPixel(list[1]));  // truncate(10.6)
    EXPECT_EQ(pixelAt(image, 126, 5), marloPixel(list[11]));
    EXPECT_EQ(pixelAt(image, 127, 5), marloPixel(list[12]));  // truncate(127.4)
    EXPECT_EQ(pixelAt(image, 137, 0), marloPixel(list[12]));
    // The frame is one segment plus the two caps wide, bar and margins high.
    EXPECT_EQ(bar.pointerImage()->getWidth(), 4 + 4 + 10);
    EXPECT_EQ(bar.pointerImage()->getHeight(), 19);
    EXPECT_EQ(bar.hotId(), 0xFFFFA2);
    EXPECT_TRUE(bar.isBarId(0xFFFFA2));
    EXPECT_FALSE(bar.isBarId(0xFFFFA4));
}

TEST(MarloColorBar, APointerOfMinusOneDrawsNoFrame)
{
    useProgramResources();
    ZnMarloColorBar bar(138, 11, colours(13), 1, -1, 0, 1);
    ilImageRef target(newMarloImage(146, 40));
    paintcore::ImageBlender blender(target.get());
    blender.SetBlendType(paintcore::ImageBlender::Over);
    bar.draw(4, 10, blender);
    // The frame's caps would cover x 0 to 3 and the rows 6 to 9 below the bar.
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(pixelAt(target.get(), x, 8), 0u) << x;
    bar.pointer = 0;
    bar.draw(4, 10, blender);
    EXPECT_NE(pixelAt(target.get(), 0, 8), 0u);
}

TEST(MarloColorBar, ABarWithoutColoursDividesByNothing)
{
    useProgramResources();
    ZnMarloColorBar bar(138, 11, {}, 2, 0, 1, 1);
    EXPECT_EQ(bar.indexAt(50), -1);
    ilImageRef target(newMarloImage(146, 40));
    paintcore::ImageBlender blender(target.get());
    bar.draw(4, 10, blender);
    kyHotRegion regions;
    bar.setPosition(0, 10);
    bar.addHotRegion(regions);
    EXPECT_EQ(regions.hitTest(50, 15), bar.hotId());
}

TEST(MarloIconGenerator, TheColourGoesUnderTheFrameWhereTheMaskCovers)
{
    ilImageRef frame(newMarloImage(3, 1));
    ilImageRef mask(newMarloImage(3, 1));
    uint32_t* f = marloPixels(frame.get());
    uint32_t* m = marloPixels(mask.get());
    f[0] = 0;  // a clear frame pixel under a full mask
    m[0] = 0xFF000000u;
    f[1] = 0x80402010u;  // a half-covered frame pixel under a full mask
    m[1] = 0xFF000000u;
    f[2] = 0x11223344u;  // under a clear mask: untouched
    m[2] = 0x00FFFFFFu;
    const uint32_t colour = marloPixel(200, 100, 7, 255);
    ZnMarloImageIconGenerator generator(mask.get(), frame.get(), nullptr, nullptr, 1);
    ilImageRef icon = generator.normalIcon(colour);
    ASSERT_TRUE(icon);
    const uint32_t* out = marloPixels(icon.get());
    EXPECT_EQ(out[0], 0xFF000000u | (colour & 0xFFFFFFu));
    // k = 255 × (1 − 128/255) = 127, g = k / 255: each byte + its colour × g.
    const float g = 127.0f / 255.0f;
    EXPECT_EQ(out[1] >> 24, 0xFFu);
    EXPECT_EQ(out[1] >> 16 & 0xFF, uint32_t(0x40 + 7 * g));
    EXPECT_EQ(out[1] >> 8 & 0xFF, uint32_t(0x20 + 100 * g));
    EXPECT_EQ(out[1] & 0xFF, uint32_t(0x10 + 200 * g));
    EXPECT_EQ(out[2], 0x11223344u);
    // The frame itself is not changed; no rollover frame gives no image.
    EXPECT_EQ(marloPixels(frame.get())[0], 0u);
    EXPECT_FALSE(generator.rolloverIcon(colour));
}

TEST(MarloIconGenerator, NamedImagesLoadFromTheResources)
{
    useProgramResources();
    ZnMarloImageIconGenerator generator(u"palette_marlo_normal_mask.png", u"palette_marlo_color.png",
                                        u"palette_marlo_color_rollover.png", u"palette_marlo_color_pressed.png", 1);
    ilImageRef icon = generator.pressedIcon(marloPixel(10, 20, 30, 255));
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->getWidth(), 32);
    // The centre shows the colour.
    EXPECT_EQ(pixelAt(icon.get(), 16, 16), marloPixel(10, 20, 30, 255));
    ZnMarloImageIconGenerator missing(u"no_such_mask.png", u"palette_marlo_color.png", u"", u"", 1);
    EXPECT_FALSE(missing.normalIcon(0));
}
