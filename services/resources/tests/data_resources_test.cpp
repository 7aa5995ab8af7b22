// Pictures compiled into the program as DATA resources: decoded into
// paint-core images (PNG premultiplied), bitmaps and DIB sections.
#include "services/resources/data_resources.h"
#include "fileformats/bridge_images/tests/image_words.h"
#include "platform/w32/w32.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

TEST_F(GdiplusServices, ResourcesDecodeAndPngStaysPremultiplied)
{
    ilImageRef png(ilImageFromResource(u"HALF_RED_PNG"));
    ASSERT_TRUE(png);
    EXPECT_EQ((std::vector<std::uint32_t>{0x80000080u, 0xffff0000u}), coreWords(png.get()));
    ilImageRef tiff(ilImageFromResource(u"HALF_RED_TIFF", u"DATA"));
    ASSERT_TRUE(tiff);
    EXPECT_EQ((std::vector<std::uint32_t>{0x800000ffu, 0xffff0000u}), coreWords(tiff.get()));  // straight

    EXPECT_EQ(nullptr, ilImageFromResource(u"NO_SUCH"));
    EXPECT_EQ(nullptr, ilImageFromResource(u"HALF_RED_PNG", u"PNG"));
    std::unique_ptr<Gdiplus::Bitmap> copy(gdiplusImageFromResource(u"HALF_RED_PNG", nullptr, nullptr));
    ASSERT_TRUE(copy);
    EXPECT_EQ((std::vector<std::uint32_t>{0x80ff0000u, 0xff0000ffu}),
              bitmapWords(*copy, Gdiplus::PixelFormat32bppARGB));
}

TEST_F(GdiplusServices, BitmapBecomesAPremultipliedDibSection)
{
    EXPECT_EQ(nullptr, gdiplusBitmapToHBITMAP(nullptr));
    std::unique_ptr<Gdiplus::Bitmap> copy(gdiplusImageFromResource(u"HALF_RED_PNG", nullptr, nullptr));
    ASSERT_TRUE(copy);
    w32::HBITMAP handle = gdiplusBitmapToHBITMAP(copy.get());
    ASSERT_NE(nullptr, handle);
    w32::BITMAP info{};
    ASSERT_EQ(int(sizeof info), w32::GetObjectW(handle, sizeof info, &info));
    const auto* bits = static_cast<const std::uint32_t*>(info.bmBits);
    EXPECT_EQ((std::vector<std::uint32_t>{0x80800000u, 0xff0000ffu}), std::vector<std::uint32_t>(bits, bits + 2));
    w32::DeleteObject(handle);
}

TEST_F(GdiplusServices, ResourceDecodesIntoADibSection)
{
    w32::HBITMAP handle = hbitmapFromResource(u"HALF_RED_PNG", nullptr, nullptr);
    ASSERT_NE(nullptr, handle);
    w32::BITMAP info{};
    ASSERT_EQ(int(sizeof info), w32::GetObjectW(handle, sizeof info, &info));
    EXPECT_EQ(2, info.bmWidth);
    const auto* bits = static_cast<const std::uint32_t*>(info.bmBits);
    EXPECT_EQ((std::vector<std::uint32_t>{0x80800000u, 0xff0000ffu}), std::vector<std::uint32_t>(bits, bits + 2));
    w32::DeleteObject(handle);
    EXPECT_EQ(nullptr, hbitmapFromResource(u"NO_SUCH", nullptr, nullptr));
}
