// Constant images: reads anywhere, refused writes, fills of other images.

#include "paintcore/memory/image/il_const_img.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_memory_img.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Checks an image that stands for one pixel value at any position: the image is built from a small
// ilPixel, read or copied into plain buffers or an ilMemoryImg, and the resulting bytes are
// compared. Reads and copies are checked against the box they should touch, refused calls against
// their numeric status, and a changed value against the layout the image reports next. The final
// case stands apart and checks fillWords on a bare array of 32-bit words. The cases share no
// state, so their order does not matter.
ilPixel bytes4(uint8_t a, uint8_t b, uint8_t c, uint8_t d)
{
    const uint8_t v[4] = {a, b, c, d};
    return ilPixel(ilUInt8, 4, v);
}

}  // namespace

TEST(ConstantImage, ReadsAnywhereGiveTheValue)
{
    ilConstImg image(bytes4(10, 20, 30, 40));
    std::vector<uint8_t> out(10 * 10 * 4, 0);
    // The request and the buffer share the origin (-1000, -1000), so the two 10 x 10 boxes
    // coincide and all 400 bytes must be written, although the image reports an x size of only 1.
    EXPECT_EQ(image.readTile(-1000, -1000, 0, 10, 10, 1, out.data(), -1000, -1000, 0, 10, 10, 1), 0);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(std::memcmp(&out[i * 4], bytes4(10, 20, 30, 40).getData(), 4), 0) << i;
    EXPECT_EQ(image.getXsize(), 1);
    EXPECT_STREQ(image.getClassName(), "Constant");
}

TEST(ConstantImage, WritesOnlyThePartOfTheBoxInTheBuffer)
{
    // The shortcut and the general path (a buffer two slices deep) alike.
    for (int depth : {1, 2}) {
        const uint8_t v = 200;
        ilConstImg image(ilPixel(ilUInt8, 1, &v));
        std::vector<uint8_t> out(5 * 4 * static_cast<size_t>(depth), 0);
        // The request starts at (2, 2) and is larger than the buffer, which covers x 0-4 and y
        // 0-3. Both contain only x 2-4 and y 2-3, so 3 x 2 = 6 pixels are written per slice.
        EXPECT_EQ(image.readTile(2, 2, 0, 10, 10, depth, out.data(), 0, 0, 0, 5, 4, depth), 0);
        int written = 0;
        for (int z = 0; z < depth; ++z)
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 5; ++x) {
                    const bool inside = x >= 2 && y >= 2;
                    EXPECT_EQ(out[(z * 4 + y) * 5 + x], inside ? 200 : 0);
                    written += inside;
                }
        EXPECT_EQ(written, 6 * depth);
    }
}

TEST(ConstantImage, ReadsThroughAConfiguration)
{
    const uint8_t v = 200;
    ilConstImg grey(ilPixel(ilUInt8, 1, &v));
    // The configuration describes the buffer, not the image: one float channel, so the byte 200
    // has to be converted on its way out.
    ilTileConfig asFloat(ilFloat32, ilInterleaved, 1);
    float f[4] = {};
    EXPECT_EQ(grey.readTile(0, 0, 0, 2, 2, 1, f, 0, 0, 0, 2, 2, 1, &asFloat), 0);
    for (float x : f)
        EXPECT_EQ(x, 200.0f);

    ilConstImg colour(bytes4(10, 20, 30, 40));
    // The last argument is the first channel of the buffer, so its single slot asks for channel 2,
    // the third value of {10, 20, 30, 40}.
    ilTileConfig channel2(ilUInt8, ilInterleaved, 1, nullptr, 2);
    uint8_t out[3] = {};
    EXPECT_EQ(colour.readTile(0, 0, 0, 3, 1, 1, out, 0, 0, 0, 3, 1, 1, &channel2), 0);
    for (uint8_t b : out)
        EXPECT_EQ(b, 30);
}

TEST(ConstantImage, RefusesWritesAndFills)
{
    ilConstImg image(bytes4(1, 2, 3, 4));
    uint8_t data[4] = {9, 9, 9, 9};
    ilMemoryImg other(ilSize(1, 1, 1, 4), ilUInt8, ilInterleaved);
    EXPECT_EQ(image.writeTile(0, 0, 0, 1, 1, 1, data, 0, 0, 0, 1, 1, 1), 29);
    // With a last argument of 1 the copy is refused; with 0, as in CopyFillsTheOtherImage, it
    // succeeds and writes to the other image.
    EXPECT_EQ(image.copyTile(0, 0, 0, 1, 1, 1, &other, 0, 0, 0, nullptr, 1), 29);
    EXPECT_EQ(image.fillTile(0, 0, 0, 1, 1, 1, data), 20);
    uint8_t out[4];
    image.readTile(0, 0, 0, 1, 1, 1, out, 0, 0, 0, 1, 1, 1);
    EXPECT_EQ(std::memcmp(out, bytes4(1, 2, 3, 4).getData(), 4), 0);
}

TEST(ConstantImage, CopyFillsTheOtherImage)
{
    ilConstImg image(bytes4(5, 6, 7, 8));
    ilMemoryImg other(ilSize(4, 4, 1, 4), ilUInt8, ilInterleaved);
    const uint8_t zero[4] = {};
    other.fillTile(0, 0, 0, 4, 4, 1, zero);
    // The position (100, 100) has no influence on the values, while (1, 1) places the 2 x 2 box in
    // the target.
    EXPECT_EQ(image.copyTile(100, 100, 0, 2, 2, 1, &other, 1, 1, 0, nullptr, 0), 0);
    std::vector<uint8_t> out(64);
    other.readTileBox(0, 0, 0, 4, 4, 1, out.data());
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const bool filled = x >= 1 && x < 3 && y >= 1 && y < 3;
            EXPECT_EQ(out[(y * 4 + x) * 4 + 2], filled ? 7 : 0) << x << "," << y;
        }
}

TEST(ConstantImage, NewValueChangesTheLayoutAtTheNextRefresh)
{
    ilConstImg image(bytes4(1, 2, 3, 4));
    EXPECT_EQ(image.getCsize(), 4);
    EXPECT_EQ(image.getColorModel(), 5);  // the default for four channels replaces 10
    const uint16_t one = 300;
    // The new pixel has one 16-bit channel, so the getters below must report both a new channel
    // count and a new type without an explicit refresh.
    EXPECT_EQ(image.setFillValue(ilPixel(ilUInt16, 1, &one)), 0);
    EXPECT_EQ(image.getCsize(), 1);
    EXPECT_EQ(image.getDataType(), ilUInt16);
    EXPECT_EQ(image.setFillValue(ilPixel(ilUInt16, 1, &one)), 0);  // equal: nothing changes
    EXPECT_EQ(image.getPendingChanges(), 0u);

    ilConstImg byDefault;
    EXPECT_EQ(byDefault.getCsize(), 1);
    EXPECT_EQ(byDefault.getFillChannel(0), 0);
}

TEST(FillWords, StoresEveryWord)
{
    // Offset 1 moves the start 4 bytes on, which changes its alignment for wider stores, and the
    // counts 3 and 17 leave a remainder after groups of four or eight.
    for (size_t offset : {0u, 1u}) {
        for (size_t count : {3u, 8u, 17u, 40u}) {
            // Zero has four equal bytes and 0x11223344 four different ones, so a fill that
            // repeated a single byte would pass only for zero.
            for (uint32_t value : {0u, 0x11223344u}) {
                std::vector<uint32_t> words(64, 0xFFFFFFFFu);
                fillWords(words.data() + offset, value, count);
                for (size_t i = 0; i < words.size(); ++i) {
                    const bool inside = i >= offset && i < offset + count;
                    EXPECT_EQ(words[i], inside ? value : 0xFFFFFFFFu) << offset << " " << count << " " << i;
                }
            }
        }
    }
}
