// The overlays: which picture each form answers in which state, the tool
// indicator's composed picture, the colour indicator's masked colour, frame
// and transparency picture, masks from either channel count, and the red
// circles of the hot-spot display.
#include "marking_menus/rondel/hot_spot_overlay.h"
#include "marking_menus/rondel/rondel_indicators.h"
#include "marking_menus/rondel/tests/rondel_pictures.h"
#include "platform/gdiplus/gdiplus.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using kyString::IString;

namespace {

TEST(RondelOverlay, AButtonAnswersThePictureOfItsState)
{
    ilImageRef images[4] = {solidPicture(2, 2, 1), solidPicture(2, 2, 2), nullptr, solidPicture(2, 2, 4)};
    ZnMMRondelOverlay button(0, 0, images[0].get(), images[1].get(), images[2].get(), images[3].get());
    for (int state = -1; state <= 5; ++state) {
        button.setState(state);
        ilImage* expected = state >= 0 && state < 4 ? images[state].get() : nullptr;
        EXPECT_EQ(button.currentImage().get(), expected) << state;
    }
    for (int index : {-1, 0, 4})
        EXPECT_EQ(button.imageName(index), IString()) << index;
    ZnMMRondelOverlay named(0, 0, u"a.png", u"", u"c.png", u"d.png");
    EXPECT_EQ(named.imageName(0), IString(u"a.png"));
    EXPECT_EQ(named.imageName(1), IString());
    EXPECT_EQ(named.imageName(3), IString(u"d.png"));
    EXPECT_EQ(named.imageName(4), IString());
    // No resources here: no pictures, nothing drawn.
    EXPECT_FALSE(named.currentImage());
}

TEST(RondelOverlay, MasksComeFromAlphaOrFromOneChannel)
{
    ZnToolIndicatorRondelOverlay overlay(0, 0);
    ilImageRef four(solidPicture(3, 2, 0x80102030));
    overlay.setMaskFromImage(four.get());
    ASSERT_EQ(overlay.maskImage->getCsize(), 1);
    uint8_t byte = 0;
    overlay.maskImage->readTileBox(2, 1, 0, 1, 1, 1, &byte);
    EXPECT_EQ(byte, 0x80);
    ilImageRef one(solidPicture(2, 2, 0x42, 1));
    overlay.setMaskFromImage(one.get());
    overlay.maskImage->readTileBox(1, 1, 0, 1, 1, 1, &byte);
    EXPECT_EQ(byte, 0x42);
    // A null source keeps the previous pictures.
    ilImage* kept = overlay.maskImage.get();
    overlay.setMaskFromImage(nullptr);
    overlay.setMainImageCopy(nullptr);
    EXPECT_EQ(overlay.maskImage.get(), kept);
    EXPECT_FALSE(overlay.mainImage);
}

TEST(RondelOverlay, TheToolIndicatorCentresItsPictureOnTheHighlight)
{
    ZnToolIndicatorRondelOverlay indicator(0, 0);
    ilImageRef main(solidPicture(3, 3, 0xFF0000FF));
    ilImageRef highlight(solidPicture(8, 8, 0xFFFFFFFF));
    indicator.setMainImage(main.get());
    indicator.setHighlightImageCopy(highlight.get());
    ilImageRef normal = indicator.currentImage();
    ASSERT_EQ(normal->getWidth(), 8);
    // x = (8 - 3 + 1) >> 1 = 3, y = (8 - 3) >> 1 = 2.
    EXPECT_EQ(pixelAt(normal.get(), 3, 2), 0xFF0000FFu);
    EXPECT_EQ(pixelAt(normal.get(), 5, 4), 0xFF0000FFu);
    EXPECT_EQ(pixelAt(normal.get(), 2, 2), 0u);
    EXPECT_EQ(pixelAt(normal.get(), 3, 5), 0u);
    indicator.setState(kRondelPressed);
    ilImageRef pressed = indicator.currentImage();
    EXPECT_EQ(pressed.get(), normal.get()) << "made once and reused";
    EXPECT_EQ(pixelAt(pressed.get(), 2, 2), 0xFFFFFFFFu);
    indicator.setState(kRondelNormal);
    EXPECT_EQ(pixelAt(indicator.currentImage().get(), 0, 0), 0u);
    indicator.setState(kRondelHidden);
    EXPECT_FALSE(indicator.currentImage());
}

TEST(RondelOverlay, TheColourIndicatorShowsTheColourThroughItsMaskUnderTheFrame)
{
    ZnColorIndicatorRondelOverlay indicator(0, 0, u"", u"", u"", u"", u"");
    // Without a mask: 24 x 24 of the colour.
    indicator.setValue(0xFF00FF00);
    ilImageRef plain = indicator.currentImage();
    ASSERT_EQ(plain->getWidth(), 24);
    EXPECT_EQ(pixelAt(plain.get(), 23, 23), 0xFF00FF00u);
    // A 4 x 4 mask covering the left half; a frame of solid grey.
    ilImage* mask = solidPicture(4, 4, 0);
    const uint32_t cover = 0xFF000000;
    mask->fillTile(0, 0, 0, 2, 4, 1, &cover);
    ilImageRef maskRef(mask);
    ilImageRef frame(solidPicture(4, 4, 0xFF808080)), frameOver(solidPicture(4, 4, 0xFFFFFFFF));
    ilImageRef clear(solidPicture(4, 4, 0xFF0000FF)), clearOver(solidPicture(4, 4, 0xFFFF0000));
    indicator.setMaskFromImage(mask);
    indicator.setMainImageCopy(frame.get());
    indicator.setHighlightImageCopy(frameOver.get());
    indicator.transparencyImage = clear;
    indicator.transparencyHighlightImage = clearOver;
    ilImageRef masked = indicator.currentImage();
    ASSERT_EQ(masked->getWidth(), 4);
    EXPECT_EQ(pixelAt(masked.get(), 1, 1), 0xFF00FF00u);
    EXPECT_EQ(pixelAt(masked.get(), 3, 1), 0xFF808080u);
    indicator.setState(kRondelRolledOver);
    EXPECT_EQ(pixelAt(indicator.currentImage().get(), 3, 1), 0xFFFFFFFFu);
    // A transparent colour with some red is still a colour.
    indicator.setState(kRondelNormal);
    indicator.setValue(0x00000001);
    EXPECT_EQ(pixelAt(indicator.currentImage().get(), 3, 1), 0xFF808080u);
    // The colour 0 shows the transparency picture, in both looks.
    indicator.setValue(0);
    EXPECT_EQ(pixelAt(indicator.currentImage().get(), 1, 1), 0xFF0000FFu);
    indicator.setState(kRondelPressed);
    EXPECT_EQ(pixelAt(indicator.currentImage().get(), 1, 1), 0xFFFF0000u);
    EXPECT_EQ(indicator.currentImage().get(), masked.get()) << "kept while the mask's size stays";
}

TEST(RondelOverlay, AHotSpotIsARedCircleOfItsRadius)
{
    Gdiplus::GdiplusStartupInput input;
    Gdiplus::ULONG_PTR token = 0;
    Gdiplus::GdiplusStartup(&token, &input, nullptr);
    std::unique_ptr<kyHotSpotOverlay> spot(createHotSpotOverlay(5, 6, 15));
    ilImageRef picture = spot->currentImage();
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->getWidth(), 32);
    ASSERT_EQ(picture->getHeight(), 32);
    // The circle is drawn in the bitmap's rows, top down: its centre (15, 15)
    // there is (15, 16) in the picture's rows, bottom up.
    EXPECT_EQ(pixelAt(picture.get(), 15, 16) >> 24, 0u) << "the inside stays clear";
    EXPECT_EQ(pixelAt(picture.get(), 31, 31) >> 24, 0u);
    // The outline runs 15 pixels from the centre.
    int red = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const uint32_t p = pixelAt(picture.get(), x, y);
            if ((p >> 24) > 0x80) {
                EXPECT_GT(p & 0xFF, 0x80u);
                EXPECT_LT((p >> 8) & 0xFF, 0x40u);
                EXPECT_NEAR(std::hypot(x - 15, y - 16), 15.0, 1.6) << x << "," << y;
                ++red;
            }
        }
    EXPECT_GT(red, 60);
    EXPECT_NE(spot->currentImage().get(), picture.get()) << "a new picture each time";
    picture = ilImageRef();
    Gdiplus::GdiplusShutdown(token);
}

}  // namespace
