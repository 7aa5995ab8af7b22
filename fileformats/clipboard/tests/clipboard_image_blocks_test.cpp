// Pictures in clipboard and DIB blocks: both ways with straight words, and
// every part of a DIB block checked against the block's size.
#include "fileformats/clipboard/clipboard_image_blocks.h"
#include "fileformats/bridge_images/tests/image_words.h"
#include "platform/w32/w32.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

TEST_F(GdiplusServices, ClipboardBlocksCarryStraightPicturesBothWays)
{
    // 0x80204060 is half transparent, so a premultiplied step on the way would change it: 0x40
    // would become 0x20.
    const std::vector<std::uint32_t> words = {kCoreRed, 0x80204060u, 0xff00ff00u, 0xffffffffu};
    ilImageRef image(coreImage(2, 2, words));
    for (unsigned format : {kClipboardFormatDib, kClipboardFormatTiff}) {
        SCOPED_TRACE(format);
        w32::HGLOBAL block = clipboardDataFromImage(format, image.get());
        ASSERT_NE(nullptr, block);
        ilImageRef back(ilImageFromClipboardData(format, block));
        ASSERT_TRUE(back);
        EXPECT_EQ(words, coreWords(back.get()));
        w32::GlobalFree(block);
    }
    w32::HGLOBAL dib = ilImageToDibGlobal(image.get());
    auto* p = static_cast<const std::uint8_t*>(w32::GlobalLock(dib));
    // A 40-byte header and 2 x 2 pixels of 4 bytes.
    EXPECT_EQ(40u + 16u, w32::GlobalSize(dib));
    EXPECT_EQ(40, p[0]);
    EXPECT_EQ(32, p[14]);
    EXPECT_EQ(0xffu, p[40 + 2]);  // the first pixel's third byte is red
    w32::GlobalUnlock(dib);
    w32::GlobalFree(dib);
    // Format 2 is neither of the two handled numbers, so the answer is null.
    EXPECT_EQ(nullptr, clipboardDataFromImage(2, image.get()));
}

TEST_F(GdiplusServices, DibBlocksAreCheckedAgainstTheirSize)
{
    // An 8-bit DIB without a colour count: its bits follow 256 entries.
    std::vector<std::uint8_t> dib(40 + 256 * 4 + 4, 0);
    // 1 x 1 pixel at 8 bits; the colour count at byte 32 stays 0, which means the full 256
    // entries.
    const std::int32_t header[10] = {40, 1, 1, 1 | (8 << 16), 0, 0, 0, 0, 0, 0};
    std::memcpy(dib.data(), header, sizeof header);
    // Entries are stored blue, green, red, unused, so the green of entry 200 is byte 40 + 800 + 1
    // = 841.
    dib[40 + 4 * 200 + 1] = 0xff;  // entry 200 is green
    // The bits start at 40 + 1024 = 1064, and the one-pixel row is padded to 4 bytes.
    dib[40 + 256 * 4] = 200;
    auto blockOf = [](const std::vector<std::uint8_t>& bytes) {
        w32::HGLOBAL block = w32::GlobalAlloc(w32::GMEM_MOVEABLE, bytes.size());
        std::memcpy(w32::GlobalLock(block), bytes.data(), bytes.size());
        w32::GlobalUnlock(block);
        return block;
    };
    w32::HGLOBAL good = blockOf(dib);
    ilImageRef image(ilImageFromDibGlobal(good));
    ASSERT_TRUE(image);
    // The unused byte of the entry is 0, yet the pixel must arrive opaque.
    EXPECT_EQ(std::vector<std::uint32_t>{0xff00ff00u}, coreWords(image.get()));
    w32::GlobalFree(good);

    struct Broken {
        const char* what;
        std::size_t offset;
        std::uint32_t value;
        std::size_t size;
    };
    // Writing 40 at offset 0 changes nothing, so those cases differ only in block size. The
    // 257-colour block gets 4 more bytes, so room for the extra entry is not what it lacks.
    const Broken broken[] = {{"header size 12", 0, 12, dib.size()},
                             {"257 colours", 32, 257, dib.size() + 4},
                             {"bits beyond the block", 0, 40, dib.size() - 1},
                             {"table beyond the block", 0, 40, 40 + 100},
                             {"width beyond the limit", 4, 30001, dib.size()}};
    for (const Broken& b : broken) {
        SCOPED_TRACE(b.what);
        std::vector<std::uint8_t> bytes = dib;
        std::memcpy(&bytes[b.offset], &b.value, 4);
        // Cutting after the write is fine because the changed fields lie in the first 36 bytes and
        // the shortest block has 140.
        bytes.resize(b.size);
        w32::HGLOBAL block = blockOf(bytes);
        EXPECT_EQ(nullptr, ilImageFromDibGlobal(block));
        w32::GlobalFree(block);
    }
}
