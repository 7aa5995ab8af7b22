// Copy puts a transparent TIFF and a white-backed DIB on the clipboard;
// paste prefers the TIFF and ignores images without alpha.
#include "app/shell/clipboard.h"

#include "fileformats/bridge_images/gdiplus_image_conversion.h"
#include "fileformats/bridge_images/gdiplus_session.h"
#include "fileformats/clipboard/clipboard_image_blocks.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "paintcore/ops/image_blender.h"
#include "platform/w32/core/backend.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Paint-core words: alpha in bits 24-31, red in bits 0-7.
constexpr std::uint32_t kClear = 0x00000000u;
constexpr std::uint32_t kRed = 0xff0000ffu;
constexpr std::uint32_t kGreen = 0xff00ff00u;
constexpr std::uint32_t kWhite = 0xffffffffu;
constexpr std::uint32_t kHalfRed = 0x80000080u;  // premultiplied

class ClipboardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(gdiplusAcquire());
        w32::activeBackend().clearClipboard();
    }
    void TearDown() override { gdiplusRelease(); }

    static ilImageRef image(int width, int height, const std::vector<std::uint32_t>& words)
    {
        ilImageRef result(new ilMBMemoryImg(ilSize(width, height, 1, 4), ilUInt8, ilInterleaved));
        std::memcpy(static_cast<ilMBMemoryImg*>(result.get())->getBuffer(), words.data(), words.size() * 4);
        return result;
    }

    static std::vector<std::uint32_t> words(ilImage* image)
    {
        const int width = image->getXsize(), height = image->getYsize();
        std::vector<std::uint32_t> out(std::size_t(width) * height);
        for (int y = 0; y < height; ++y)
            readImageRow(image, y, out.data() + std::size_t(y) * width, width);
        return out;
    }

    // What the clipboard holds in one format, decoded.
    static ilImageRef held(unsigned format)
    {
        std::vector<unsigned char> bytes;
        if (!w32::activeBackend().clipboard(format, &bytes))
            return ilImageRef();
        w32::HGLOBAL block = w32::GlobalAlloc(w32::GMEM_MOVEABLE, bytes.size());
        std::memcpy(w32::GlobalLock(block), bytes.data(), bytes.size());
        w32::GlobalUnlock(block);
        ilImageRef result(ilImageFromClipboardData(format, block));
        w32::GlobalFree(block);
        return result;
    }

    static std::vector<unsigned char> heldBytes(unsigned format)
    {
        std::vector<unsigned char> bytes;
        w32::activeBackend().clipboard(format, &bytes);
        return bytes;
    }

    // The bytes of a global block, which is freed.
    static std::vector<unsigned char> blockBytes(w32::HGLOBAL block)
    {
        std::vector<unsigned char> bytes;
        if (const auto* p = static_cast<const unsigned char*>(w32::GlobalLock(block))) {
            bytes.assign(p, p + w32::GlobalSize(block));
            w32::GlobalUnlock(block);
        }
        w32::GlobalFree(block);
        return bytes;
    }

    static void put(unsigned format, ilImage* image)
    {
        w32::HGLOBAL block = clipboardDataFromImage(format, image);
        ASSERT_NE(block, nullptr);
        const auto* bytes = static_cast<const unsigned char*>(w32::GlobalLock(block));
        w32::activeBackend().setClipboard(format, std::vector<unsigned char>(bytes, bytes + w32::GlobalSize(block)));
        w32::GlobalUnlock(block);
        w32::GlobalFree(block);
    }
};

TEST_F(ClipboardTest, CopyOffersTransparentTiffAndWhiteBackedDib)
{
    ilImageRef source = image(3, 1, {kClear, kRed, kHalfRed});
    EXPECT_FALSE(ZnWinClipboard::instance().hasImage());
    ASSERT_TRUE(ZnWinClipboard::instance().copyImage(source.get()));
    EXPECT_TRUE(ZnWinClipboard::instance().hasImage());

    ilImageRef tiff = held(kClipboardFormatTiff);
    ASSERT_TRUE(tiff);
    std::vector<std::uint32_t> tiffWords = words(tiff.get());
    EXPECT_EQ(tiffWords[0] >> 24, 0u);
    EXPECT_EQ(tiffWords[1], kRed);
    EXPECT_EQ(tiffWords[2] >> 24, 0x80u);

    ilImageRef dib = held(kClipboardFormatDib);
    ASSERT_TRUE(dib);
    std::vector<std::uint32_t> dibWords = words(dib.get());
    EXPECT_EQ(dibWords[0], kWhite);
    EXPECT_EQ(dibWords[1], kRed);
    // Half red over white: full red, half green and blue, opaque.
    EXPECT_EQ(dibWords[2] >> 24, 0xffu);
    EXPECT_EQ(dibWords[2] & 0xffu, 0xffu);
    EXPECT_NEAR(double((dibWords[2] >> 8) & 0xffu), 127.0, 1.0);
}

// The copy builds its bytes its own way; they must match the shared
// encoders' bytes exactly: the TIFF of the image and the DIB of the whole
// image laid over white. Heights around the composite's band of 64 rows,
// and rows too long for two to share a strip.
TEST_F(ClipboardTest, CopyStoresTheSharedEncodersBytes)
{
    struct Size {
        int width, height;
    };
    for (Size size : {Size{1, 1}, Size{7, 64}, Size{7, 65}, Size{70, 131}, Size{2100, 3}}) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        std::vector<std::uint32_t> picture(std::size_t(size.width) * size.height);
        for (std::size_t i = 0; i < picture.size(); ++i) {
            const std::uint32_t a = std::uint32_t(i * 37 % 256), r = std::uint32_t(i * 11) % (a + 1),
                                g = std::uint32_t(i * 5) % (a + 1), b = std::uint32_t(i) % (a + 1);
            picture[i] = r | g << 8 | b << 16 | a << 24;
        }
        ilImageRef source = image(size.width, size.height, picture);
        ilImageRef white = image(size.width, size.height, std::vector<std::uint32_t>(picture.size(), kWhite));
        paintcore::ImageBlender blender(white.get());
        blender.SetBlendType(paintcore::ImageBlender::Over);
        ASSERT_EQ(0, blender.Blend(0, 0, size.width, size.height, source.get(), 0, 0, nullptr));

        ASSERT_TRUE(ZnWinClipboard::instance().copyImage(source.get()));
        EXPECT_EQ(heldBytes(kClipboardFormatTiff),
                  blockBytes(clipboardDataFromImage(kClipboardFormatTiff, source.get())));
        EXPECT_EQ(heldBytes(kClipboardFormatDib), blockBytes(clipboardDataFromImage(kClipboardFormatDib, white.get())));
    }
}

// An image the blender cannot lay over white (three channels) is not
// copied at all: no TIFF, no white DIB in its place, and the copy says so.
TEST_F(ClipboardTest, CopyOfAnImageTheBlenderRefusesFails)
{
    ilImageRef source(new ilMBMemoryImg(ilSize(5, 3, 1, 3), ilUInt8, ilInterleaved));
    std::memset(static_cast<ilMBMemoryImg*>(source.get())->getBuffer(), 0x40, 5 * 3 * 3);
    EXPECT_FALSE(ZnWinClipboard::instance().copyImage(source.get()));
    EXPECT_FALSE(ZnWinClipboard::instance().hasImage());
}

TEST_F(ClipboardTest, PastePrefersTiffOverDib)
{
    ilImageRef green = image(1, 1, {kGreen});
    ilImageRef red = image(1, 1, {kRed});
    put(kClipboardFormatDib, red.get());
    put(kClipboardFormatTiff, green.get());
    ilImageRef pasted = ZnWinClipboard::instance().pasteImage();
    ASSERT_TRUE(pasted);
    EXPECT_EQ(words(pasted.get()), std::vector<std::uint32_t>{kGreen});

    w32::activeBackend().clearClipboard();
    put(kClipboardFormatDib, red.get());
    pasted = ZnWinClipboard::instance().pasteImage();
    ASSERT_TRUE(pasted);
    EXPECT_EQ(words(pasted.get()), std::vector<std::uint32_t>{kRed});
}

// The converter gives every DIB four channels, so a 24-bit one arrives
// opaque rather than being dropped.
TEST_F(ClipboardTest, DibWithoutAlphaPastesOpaque)
{
    // One 24-bit pixel: a 40-byte header and one padded row.
    std::vector<unsigned char> dib(40 + 4, 0);
    const std::int32_t header[] = {40, 1, 1};
    std::memcpy(dib.data(), header, sizeof header);
    dib[12] = 1;   // planes
    dib[14] = 24;  // bits per pixel
    dib[40] = 0xff;
    w32::activeBackend().setClipboard(kClipboardFormatDib, dib);
    ilImageRef pasted = ZnWinClipboard::instance().pasteImage();
    ASSERT_TRUE(pasted);
    EXPECT_EQ(pasted->getCsize(), 4);
    EXPECT_EQ(words(pasted.get())[0] >> 24, 0xffu);
}

TEST_F(ClipboardTest, EmptyClipboardPastesNothing)
{
    EXPECT_FALSE(ZnWinClipboard::instance().hasImage());
    EXPECT_FALSE(ZnWinClipboard::instance().pasteImage());
    EXPECT_FALSE(ZnWinClipboard::instance().copyImage(nullptr));
}

}  // namespace
