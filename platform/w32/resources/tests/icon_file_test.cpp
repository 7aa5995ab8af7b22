/*
 * Feeds icon and cursor files to readIconFile and compares the decoded pixels, which are 32-bit
 * words with alpha in the top byte, colours premultiplied and rows top-down. Some inputs are
 * fixture files, one is built byte by byte and one comes from writeIconFile. The damage tests
 * change single bytes or shorten the data, and expect either a refusal or a fall back to another
 * entry. Their byte positions follow the file format: a 6-byte header, 16 bytes for an entry, then
 * the images.
 */
#include "platform/w32/resources/icon_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using w32::IconFileImage;

namespace {

// A file that can't be opened gives an empty vector, so a missing fixture shows up as a failed
// read in the test that wanted it.
std::vector<std::uint8_t> fixture(const char* name)
{
    std::ifstream in(std::string(QM_TEST_RESOURCE_FOLDER) + "/" + name, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

TEST(IconFile, CursorAlphaIsPremultipliedAndKeepsItsHotSpot)
{
    const std::vector<std::uint8_t> bytes = fixture("tiny.cur");
    IconFileImage image;
    ASSERT_TRUE(w32::readIconFile(bytes.data(), bytes.size(), 32, image));
    EXPECT_TRUE(image.cursor);
    EXPECT_EQ(4, image.width);
    EXPECT_EQ(4, image.height);
    EXPECT_EQ(1, image.hotX);
    EXPECT_EQ(2, image.hotY);
    const std::vector<std::uint32_t> top(image.pixels.begin(), image.pixels.begin() + 4);
    // Opaque red, half-covered green, clear, opaque blue. Full green at alpha 0x80 is stored as
    // 0x80 once premultiplied, hence 0x80008000.
    EXPECT_EQ((std::vector<std::uint32_t>{0xFFFF0000u, 0x80008000u, 0u, 0xFF0000FFu}), top);
    // Index 15 is the last pixel of the 4 x 4 image, so the bottom row is checked as well as the
    // top.
    EXPECT_EQ(0xFF000000u, image.pixels[15]);
}

TEST(IconFile, WithoutAlphaTheMaskDecides)
{
    const std::vector<std::uint8_t> bytes = fixture("tiny.ico");
    IconFileImage image;
    ASSERT_TRUE(w32::readIconFile(bytes.data(), bytes.size(), 0, image));
    EXPECT_FALSE(image.cursor);
    for (int y = 0; y < 4; ++y) {
        const std::vector<std::uint32_t> row(image.pixels.begin() + 4 * y, image.pixels.begin() + 4 * y + 4);
        // Column 0 is hidden by the mask and must come out as 0, with no colour left behind; the
        // other columns must get full alpha.
        EXPECT_EQ((std::vector<std::uint32_t>{0u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFF0000u}), row) << "row " << y;
    }
}

TEST(IconFile, PalettedImagesReadTheirColourTable)
{
    // A 2 x 2 one-bit icon: white on the top row, black below; the mask
    // hides the bottom-right pixel.
    std::vector<std::uint8_t> bytes = {0, 0, 1, 0, 1, 0, 2, 2, 2, 0, 1, 0, 1, 0, 64, 0, 0, 0, 22, 0, 0, 0};
    // The header's height is 4 for a picture of 2 rows, because it counts the colour rows and the
    // mask rows together. The entry above gives the size as 64 (40 + 8 + 16) and the offset as 22
    // (6 + 16).
    const std::uint8_t header[40] = {40, 0, 0, 0, 2, 0, 0, 0, 4, 0, 0, 0, 1, 0, 1, 0};
    bytes.insert(bytes.end(), header, header + 40);
    // Colour table entries are blue, green, red and a spare byte: index 0 is black, index 1 white.
    const std::uint8_t palette[8] = {0, 0, 0, 0, 255, 255, 255, 0};
    bytes.insert(bytes.end(), palette, palette + 8);
    // Rows are stored bottom-up and padded to 4 bytes, with the leftmost pixel in the highest bit.
    // 0x00 is therefore the black bottom row and 0xC0 (binary 11) the white top row; mask 0x40
    // (binary 01) hides the right pixel of the bottom row.
    const std::uint8_t rows[16] = {0x00, 0, 0, 0, 0xC0, 0, 0, 0, /* mask */ 0x40, 0, 0, 0, 0x00, 0, 0, 0};
    bytes.insert(bytes.end(), rows, rows + 16);
    IconFileImage image;
    ASSERT_TRUE(w32::readIconFile(bytes.data(), bytes.size(), 0, image));
    EXPECT_EQ((std::vector<std::uint32_t>{0xFFFFFFFFu, 0xFFFFFFFFu, 0xFF000000u, 0u}), image.pixels);
}

TEST(IconFile, WrittenFilesReadBackEqual)
{
    IconFileImage image;
    image.width = 3;
    image.height = 2;
    image.cursor = true;
    image.hotX = 2;
    image.hotY = 1;
    // Premultiplied values, with clear, half-covered and opaque pixels. Reading premultiplies, so
    // the half-covered pixel survives only if writing stores it in a form that undoes this.
    image.pixels = {0xFF102030u, 0u, 0x80404040u, 0xFFFFFFFFu, 0xFF000000u, 0u};
    const std::vector<std::uint8_t> bytes = w32::writeIconFile(image);
    IconFileImage back;
    ASSERT_TRUE(w32::readIconFile(bytes.data(), bytes.size(), 0, back));
    EXPECT_EQ(image.pixels, back.pixels);
    EXPECT_EQ(2, back.hotX);
    EXPECT_EQ(1, back.hotY);
    EXPECT_TRUE(back.cursor);
}

TEST(IconFile, TruncatedOrHostileFilesAreRefused)
{
    const std::vector<std::uint8_t> good = fixture("tiny.cur");
    // On an empty fixture, good.size() - 1 below would wrap round to a huge size.
    ASSERT_FALSE(good.empty());
    IconFileImage image;
    // The cuts fall inside the 6-byte file header, one byte short of the first entry's end (22),
    // inside the 40-byte image header that runs from 22 to 62, and one byte short of the whole
    // file.
    for (std::size_t size : {std::size_t(0), std::size_t(5), std::size_t(21), std::size_t(60), good.size() - 1})
        EXPECT_FALSE(w32::readIconFile(good.data(), size, 0, image)) << size;
    struct Damage {
        std::size_t at;
        std::uint8_t value;
    };
    // The type, the image offset beyond the end, a zero width, a huge count.
    for (const Damage& d : {Damage{2, 7}, Damage{21, 0x40}, Damage{26, 0}, Damage{5, 0x80}}) {
        // A fresh copy for each case keeps one damage from hiding another. Byte 21 is the top byte
        // of the image offset, 26 the low byte of the width (22 + 4), and 5 the high byte of the
        // count, which becomes at least 0x8000.
        std::vector<std::uint8_t> bad = good;
        bad[d.at] = d.value;
        EXPECT_FALSE(w32::readIconFile(bad.data(), bad.size(), 0, image)) << d.at;
    }
}

TEST(IconFile, PngEntriesAreReadAndPremultiplied)
{
    // A 1 x 1 DIB entry, then a 3 x 2 PNG entry.
    const std::vector<std::uint8_t> bytes = fixture("png_entry.ico");
    IconFileImage image;
    // The wanted size selects the entry: 3 gets the PNG, and 1 further down gets the DIB from the
    // same bytes.
    ASSERT_TRUE(w32::readIconFile(bytes.data(), bytes.size(), 3, image));
    EXPECT_EQ(3, image.width);
    EXPECT_EQ(2, image.height);
    EXPECT_EQ((std::vector<std::uint32_t>{0xFFFF0000u, 0x80008000u, 0u, 0xFF0000FFu, 0xFFFFFFFFu, 0xFF000000u}),
              image.pixels);
    ASSERT_TRUE(w32::readIconFile(bytes.data(), bytes.size(), 1, image));
    EXPECT_EQ(1, image.width);
}

TEST(IconFile, DamagedPngEntriesArePassedOver)
{
    std::vector<std::uint8_t> bytes = fixture("png_entry.ico");
    ASSERT_GT(bytes.size(), 120u);
    // The distance from the end is tied to this fixture. The 0x89 check, the first byte of a PNG
    // signature, stops the test if the file has changed and the damage would land elsewhere.
    const std::size_t png = bytes.size() - 79;  // where the PNG entry starts
    ASSERT_EQ(0x89, bytes[png]);
    struct Damage {
        std::size_t at;
        std::uint8_t value;
    };
    // The signature, a width of 65536 + 3, the compressed data.
    for (const Damage& d : {Damage{png + 1, 'X'}, Damage{png + 17, 1}, Damage{png + 45, 0xFF}}) {
        std::vector<std::uint8_t> bad = bytes;
        bad[d.at] = d.value;
        IconFileImage image;
        // The DIB entry still reads in place of the damaged one.
        ASSERT_TRUE(w32::readIconFile(bad.data(), bad.size(), 3, image)) << d.at;
        EXPECT_EQ(1, image.width) << d.at;
    }
}
