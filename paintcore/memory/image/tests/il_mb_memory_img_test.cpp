// The picture image: layout, placement setters, the fast tile paths and
// duplicates.

#include "paintcore/memory/image/il_mb_memory_img.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/tests/unreadable_picture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <numeric>
#include <vector>

namespace {

// A w x h picture of `channels` bytes per pixel holding 1, 2, 3, ...
ilMBMemoryImg* counting(int w, int h, int channels)
{
    // The caller takes over the new image; the tests here hand it straight to an ilImageRef.
    auto* image = new ilMBMemoryImg(ilSize(w, h, 1, channels), ilUInt8, ilInterleaved);
    auto* data = static_cast<uint8_t*>(image->getBuffer());
    // With one channel, pixel (x, y) holds y * w + x + 1, the formula behind the expected numbers
    // below. Values wrap after 255, so larger pictures repeat.
    std::iota(data, data + w * h * channels, uint8_t(1));
    return image;
}

}  // namespace

TEST(PictureImage, LayoutAndInstanceCount)
{
    // The count covers the whole process, so the test compares it with a starting value instead of
    // with 0 and 1.
    const int before = ilMBMemoryImg::getInstanceCount();
    {
        ilMBMemoryImg image(ilSize(4, 3, 1, 4), ilUInt8, ilInterleaved);
        EXPECT_EQ(ilMBMemoryImg::getInstanceCount(), before + 1);
        EXPECT_EQ(image.getColorModel(), 10);
        EXPECT_EQ(image.getCoordSpace(), 4);
        EXPECT_EQ(image.getFillValue().getCount(), 4);
        EXPECT_EQ(image.getFillChannel(3), 0);
        EXPECT_EQ(image.minifyFilter, 1);
        EXPECT_EQ(image.magnifyFilter, 1);
        EXPECT_TRUE(image.containsPixel(3, 2));
        EXPECT_FALSE(image.containsPixel(4, 0));
    }
    EXPECT_EQ(ilMBMemoryImg::getInstanceCount(), before);
}

TEST(PictureImage, DrawTransformAndColorTransform)
{
    ilMBMemoryImg image(ilSize(2, 2, 1, 4), ilUInt8, ilInterleaved);
    // Whole turns are removed and negative angles brought into range: 720.5 becomes 0.5 and -90
    // becomes 270. Exactly 360 is kept, not folded to 0, and a tiny angle such as 0.0005 becomes
    // 0.
    const struct {
        float in, stored;
    } angles[] = {{720.5f, 0.5f}, {-90, 270}, {360, 360}, {0.0005f, 0}};
    for (auto a : angles) {
        image.setDrawTransform(2, 3, a.in, 5, 6);
        EXPECT_FLOAT_EQ(image.getAngle(), a.stored) << a.in;
    }
    float sx, sy;
    image.getDrawScale(sx, sy);
    EXPECT_EQ(sx, 2);
    EXPECT_EQ(sy, 3);
    EXPECT_EQ(image.getPivotX(), 5);

    image.setColorTransform(1, 1, 1, 1, 0, 0, 0, 0);
    EXPECT_EQ(image.getColorMultiplier(), 0xFFFFFFFFu);
    EXPECT_EQ(image.getColorAddend(), 0u);
    // Factors are clamped to 0..1, scaled by 255 and cut off, not rounded: 0.999 gives 254.7 and
    // so 254, 2 gives 255, -1 gives 0, and 0.5 gives 127. The first channel goes into the lowest
    // byte and the fourth into the highest.
    image.setColorTransform(0.999f, 2, -1, 0.5f, 0, 0, 0, 1);
    EXPECT_EQ(image.getColorMultiplier(), 254u | 255u << 8 | 0u << 16 | 127u << 24);
    EXPECT_EQ(image.getColorAddend(), 0xFF000000u);
}

TEST(PictureImage, TransformedBounds)
{
    ilMBMemoryImg image(ilSize(10, 10, 1, 4), ilUInt8, ilInterleaved);
    int w, h, x, y;
    image.setDrawTransform(2, 1, 0, 0, 0);
    // The rectangle spans x 1 to 5 and y 1 to 4. Doubling x gives 2 to 10, hence left edge 2 and
    // width 8, while y keeps its start 1 and height 3.
    image.getTransformedBounds(1, 1, 4, 3, w, h, x, y);
    EXPECT_EQ(x, 2);
    EXPECT_EQ(y, 1);
    EXPECT_EQ(w, 8);
    EXPECT_EQ(h, 3);
    // A quarter turn about the rectangle's centre.
    // (Single-precision sines leave corners a hair off the integers.)
    image.setDrawTransform(1, 1, 90, 2, 1);
    // Bounds widen to whole pixels, so a corner that is slightly off may add one pixel on any
    // side. The checks accept either result.
    image.getTransformedBounds(0, 0, 4, 2, w, h, x, y);
    // The placed corners are (1, -1) and (3, 3).
    EXPECT_GE(x, 0);
    EXPECT_LE(x, 1);
    EXPECT_GE(y, -2);
    EXPECT_LE(y, -1);
    EXPECT_GE(x + w, 3);
    EXPECT_LE(x + w, 4);
    EXPECT_GE(y + h, 3);
    EXPECT_LE(y + h, 4);
}

TEST(PictureImage, ReadTileFastPathClipsToTheBuffer)
{
    ilImageRef keep(counting(6, 4, 1));
    auto* image = static_cast<ilMBMemoryImg*>(keep.get());
    // The box starts left of and below the buffer's box: only the part from
    // the buffer's corner on is copied.
    std::vector<uint8_t> out(9, 0xEE);
    // The read box covers x 0 to 3 and the buffer's box x 2 to 4, y 1 to 3. They share x 2 and 3,
    // so row 1 gives 1 * 6 + 2 + 1 = 9 and 10. The third buffer column lies outside the read box
    // and keeps 0xEE.
    EXPECT_EQ(image->readTile2D(0, 0, 4, 4, out.data(), 2, 1, 3, 3), 0);
    const std::vector<uint8_t> expected = {9, 10, 0xEE, 15, 16, 0xEE, 21, 22, 0xEE};
    EXPECT_EQ(out, expected);

    // Reaching outside the picture takes the general path: fill value there.
    std::vector<uint8_t> edge(4, 0xEE);
    // Of the 2 x 2 box only (5, 3) lies in the 6 x 4 picture: 3 * 6 + 5 + 1 = 24. The other three
    // bytes get the fill value 0.
    EXPECT_EQ(image->readTile2D(5, 3, 2, 2, edge.data(), 5, 3, 2, 2), 0);
    EXPECT_EQ(edge, (std::vector<uint8_t>{24, 0, 0, 0}));
}

TEST(PictureImage, FillTileWithAndWithoutExclusion)
{
    ilMBMemoryImg image(ilSize(4, 4, 1, 4), ilUInt8, ilInterleaved);
    const uint32_t red = 0xFF0000FF, clear = 0;
    image.fillTile(0, 0, 0, 4, 4, 1, &clear);
    const ilTile same(0, 0, 0, 4, 4, 1);
    // The spared box equals the fill box, so nothing is painted and the cleared words stay 0.
    image.fillTile(0, 0, 0, 4, 4, 1, &red, nullptr, &same);
    auto* words = static_cast<uint32_t*>(image.getBuffer());
    EXPECT_EQ(words[5], 0u);
    // A default tile is empty and spares nothing, so it acts like passing no box.
    const ilTile empty;
    // The box runs from -2 to 2 on both axes and is clipped to 0 to 2. Pixel (2, 2) is the last
    // one painted and (3, 3) stays clear.
    image.fillTile(-2, -2, 0, 5, 5, 1, &red, nullptr, &empty);
    EXPECT_EQ(words[0], red);
    EXPECT_EQ(words[2 * 4 + 2], red);
    EXPECT_EQ(words[3 * 4 + 3], 0u);
    const ilTile middle(1, 1, 0, 2, 2, 1);
    const uint32_t blue = 0xFFFF0000;
    // Only the ring around the middle 2 x 2 turns blue. Pixel (1, 1) keeps the red of the fill
    // before.
    image.fillTile(0, 0, 0, 4, 4, 1, &blue, nullptr, &middle);
    EXPECT_EQ(words[0], blue);
    EXPECT_EQ(words[1 * 4 + 1], red);
    EXPECT_EQ(words[3 * 4 + 3], blue);
}

TEST(PictureImage, CopyTileLandsSourceCornerAtTarget)
{
    ilImageRef source(counting(5, 5, 1));
    ilMBMemoryImg target(ilSize(4, 4, 1, 1), ilUInt8, ilInterleaved);
    const uint8_t clear = 0;
    target.fillTile(0, 0, 0, 4, 4, 1, &clear);
    // The last argument 1 makes the target the receiver. Source pixel (3, 2) holds 2 * 5 + 3 + 1 =
    // 14 and lands at (1, 1); (4, 3) holds 20 and lands at (2, 2).
    EXPECT_EQ(target.copyTile(1, 1, 0, 2, 2, 1, source.get(), 3, 2, 0, nullptr, 1), 0);
    auto* data = static_cast<uint8_t*>(target.getBuffer());
    EXPECT_EQ(data[1 * 4 + 1], 14);  // source (3, 2)
    EXPECT_EQ(data[2 * 4 + 2], 20);  // source (4, 3)
    EXPECT_EQ(data[0], 0);
}

TEST(PictureImage, DuplicateAndPages)
{
    ilImageRef source(counting(3, 2, 4));
    ilImageRef copy(duplicate(source.get()));
    ASSERT_TRUE(copy);
    // 24 bytes are the whole picture, 3 * 2 pixels of 4 bytes.
    EXPECT_EQ(0, std::memcmp(static_cast<ilMBMemoryImg*>(copy.get())->getBuffer(),
                             static_cast<ilMBMemoryImg*>(source.get())->getBuffer(), 24));
    ilPageRequest request;
    EXPECT_EQ(copy->lockPages(&request, 0, 1), 0);
    ASSERT_NE(request.page, nullptr);
    EXPECT_EQ(request.page->x, 0);
    EXPECT_EQ(request.page->c, 0);
    EXPECT_NE(request.page->getData(), nullptr);
}

// A source whose pixels cannot all be read gives no duplicate, and the
// half-made copy does not stay behind.
TEST(PictureImage, DuplicateOfAnUnreadableSourceIsNull)
{
    ilImageRef source(new UnreadablePicture);
    // Taken once the source exists, so only a copy left behind by duplicate() can change the
    // number.
    const int before = ilMBMemoryImg::getInstanceCount();
    EXPECT_EQ(duplicate(source.get()), nullptr);
    EXPECT_EQ(ilMBMemoryImg::getInstanceCount(), before);
}
