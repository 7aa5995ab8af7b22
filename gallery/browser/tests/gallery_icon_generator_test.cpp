/*
 * Checks the framed icons by reading single pixels out of them. Each case makes a picture with
 * testPicture, lets the generator frame it and compares words at fixed places. Coordinates start
 * at the bottom left, with y going up. The frame adds 12 pixels on each side at scale 1 and 24 at
 * scale 2, from which the expected sizes follow.
 */
#include "gallery/browser/gallery_icon_generator.h"

#include "fileformats/tiff/image_rows.h"
#include "gallery/browser/tests/gallery_test_support.h"
#include "panes/framework/tests/pane_fixture.h"

#include <gtest/gtest.h>

namespace {

std::uint32_t pixelAt(ilImage* image, int x, int y)
{
    std::uint32_t word = 0;
    readImageBox(image, PixelBox{x, y, 1, 1}, &word);
    return word;
}

// Internal words: alpha in bits 24-31, blue 16-23, green 8-15, red 0-7.
std::uint32_t opaque(int r, int g, int b) { return 0xFF000000u | std::uint32_t(b) << 16 | std::uint32_t(g) << 8 | r; }

class IconGenerator : public panes_test::PaneTest {
protected:
    ZnGalleryIconGenerator generator;
};

TEST_F(IconGenerator, FramesASquareThumbnailWithTheUnscaledPieces)
{
    // 128 + 2 * 12 = 152 on both sides.
    ilImageRef thumbnail = testPicture(128, 128, 5);
    ilImageRef framed = generator.frameNormal(thumbnail.get());
    ASSERT_TRUE(framed);
    EXPECT_EQ(152, framed->getWidth());
    EXPECT_EQ(152, framed->getHeight());
    EXPECT_EQ(0u, pixelAt(framed.get(), 0, 0)) << "two clear pixels outside";
    // Just the alpha byte is set: black at 47 of 255.
    EXPECT_EQ(47u << 24, pixelAt(framed.get(), 8, 76)) << "the darkest shadow next to the mat";
    EXPECT_EQ(opaque(255, 255, 255), pixelAt(framed.get(), 11, 76)) << "white mat";
    EXPECT_EQ(opaque(255, 255, 255), pixelAt(framed.get(), 76, 140));
    // The picture is laid in unscaled from (12, 12), so its last pixel lands at 12 + 127 = 139.
    EXPECT_EQ(pixelAt(thumbnail.get(), 0, 0), pixelAt(framed.get(), 12, 12));
    EXPECT_EQ(pixelAt(thumbnail.get(), 127, 127), pixelAt(framed.get(), 139, 139));
}

TEST_F(IconGenerator, SideEdgesFollowTheThumbnailsHeightAndStatesHaveTheirLooks)
{
    ilImageRef selected = generator.frameSelected(testPicture(128, 64).get());
    ASSERT_TRUE(selected);
    EXPECT_EQ(152, selected->getWidth());
    // 64 + 2 * 12 = 88; the height follows the picture while the width stays at 152.
    EXPECT_EQ(88, selected->getHeight());
    EXPECT_EQ(opaque(112, 187, 253), pixelAt(selected.get(), 76, 76)) << "light blue on top";
    EXPECT_EQ(opaque(3, 96, 180), pixelAt(selected.get(), 76, 11)) << "dark blue below";
    // Column 11 is the last one before the picture and 44 is half of 88, so the red part must lie
    // between the 3 below and the 112 above.
    const std::uint32_t middle = pixelAt(selected.get(), 11, 44);
    EXPECT_NEAR(37, int(middle & 0xFF), 3) << "the side mat runs through mid blue";

    ilImageRef highlight = generator.frameHighlight(testPicture(128, 128).get());
    EXPECT_EQ(opaque(102, 180, 250), pixelAt(highlight.get(), 5, 5)) << "blue corner mark";

    // The smallest picture still gets the full border: 1 + 24 = 25.
    ilImageRef tiny = generator.frameSelected(testPicture(1, 1).get());
    EXPECT_EQ(25, tiny->getWidth());
    EXPECT_EQ(25, tiny->getHeight());

    EXPECT_FALSE(generator.composeFrame(10, 10, 3));
}

TEST_F(IconGenerator, PiecesAreLoadedOncePerScale)
{
    // The scale is 1 from the start, and the pieces are first loaded when something is framed.
    generator.setScale(1.0f);
    EXPECT_FALSE(generator.piecesLoaded()) << "an equal scale changes nothing";
    generator.frameNormal(testPicture(4, 4).get());
    EXPECT_TRUE(generator.piecesLoaded());

    // After a real change the pieces are ready without another frame being asked for.
    generator.setScale(2.0f);
    EXPECT_TRUE(generator.piecesLoaded());
    EXPECT_EQ(24, generator.borderWidth(ZnGalleryIconGenerator::Selected));
    EXPECT_EQ(256, generator.designSide());
    ilImageRef framed = generator.frameNormal(testPicture(256, 256).get());
    // 256 + 2 * 24 = 304.
    EXPECT_EQ(304, framed->getWidth());
    // Column 23 is the last of the 24 border columns, as 11 is at scale 1.
    EXPECT_EQ(opaque(255, 255, 255), pixelAt(framed.get(), 23, 150)) << "double-resolution pieces";
    EXPECT_EQ(47u << 24, pixelAt(framed.get(), 17, 150));
}

}  // namespace
