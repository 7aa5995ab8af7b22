/*
 * Checks the memory layout of DIB sections and what the bitmap calls report about them: row order,
 * row padding, channel order, palette matching and refused sizes. Pixels are written through the
 * DC and read back from the raw memory, or the other way round, so a wrong flip or stride shows up
 * as a mismatch. The TestDib fixture supplies most pictures; the palette and size tests build
 * their own headers.
 */
#include "platform/w32/testing/dib_fixture.h"

#include <gtest/gtest.h>

#include <vector>

using namespace w32;

namespace {

// Fields not set here stay zero, which makes biCompression BI_RGB and leaves biClrUsed at 0. A
// negative height means top-down rows.
BITMAPINFO header(LONG width, LONG height, WORD bpp)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = bpp;
    return info;
}

}  // namespace

TEST(DibSection, RefusesSizesThatAreNotPositiveOrDoNotFit)
{
    struct Case {
        LONG width, height;
        WORD bpp;
    };
    // The last two wrap around in 32-bit arithmetic (0x10000 * 0x10000 * 4).
    const Case cases[] = {{0, 4, 32},
                          {-3, 4, 32},
                          {4, 0, 32},
                          {4, 4, 16},
                          {0x10000, 0x10000, 32},
                          {0x40000000, 2, 32},
                          {0x7FFFFFFF, -0x7FFFFFFF, 24}};
    for (const Case& c : cases) {
        const BITMAPINFO info = header(c.width, c.height, c.bpp);
        // Starts as a non-null marker, so the check below proves that the failing call itself
        // wrote null.
        void* bits = reinterpret_cast<void*>(1);
        EXPECT_EQ(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr)
            << c.width << "x" << c.height << "@" << c.bpp;
        EXPECT_EQ(bits, nullptr);
    }
}

TEST(DibSection, BottomUpRowsAreFlippedWithoutACopy)
{
    TestDib up(3, 4, false), down(3, 4, true);
    for (TestDib* d : {&up, &down}) {
        SetPixel(d->dc, 1, 0, RGB(10, 20, 30));
        // Three pixels of four bytes make a 12-byte row. Picture row 0 is the last of four rows in
        // the bottom-up memory, so its pixel 1 starts at byte 3 * 12 + 4 = 40, against byte 4 when
        // top-down.
        const int memoryRow = d->topDown ? 0 : 3;
        EXPECT_EQ(d->bits[memoryRow * 12 + 4], 30);  // blue first
        EXPECT_EQ(d->bits[memoryRow * 12 + 6], 10);
        EXPECT_EQ(GetPixel(d->dc, 1, 0), RGB(10, 20, 30));
    }
    DIBSECTION ds{};
    ASSERT_EQ(GetObjectW(up.bitmap, sizeof ds, &ds), static_cast<int>(sizeof ds));
    // The reported pointer is the start of the memory, which for a bottom-up section holds the
    // bottom row.
    EXPECT_EQ(ds.dsBm.bmBits, up.bits);
    EXPECT_EQ(ds.dsBm.bmWidthBytes, 12);
    EXPECT_EQ(ds.dsBmih.biHeight, 4);
    BITMAP bm{};
    ASSERT_EQ(GetObjectW(down.bitmap, sizeof bm, &bm), static_cast<int>(sizeof bm));
    EXPECT_EQ(bm.bmHeight, 4);
    EXPECT_EQ(bm.bmBitsPixel, 32);
}

TEST(DibSection, TwentyFourAndEightBitPixels)
{
    TestDib rgb(3, 2, true, 24);
    SetPixel(rgb.dc, 2, 1, RGB(1, 2, 3));
    // Pixel 2 starts at byte 2 * 3 = 6 of its row, blue first and red last. Rows are padded from 9
    // to 12 bytes.
    EXPECT_EQ(rgb.row(1)[6], 3);
    EXPECT_EQ(rgb.row(1)[8], 1);
    EXPECT_EQ(GetPixel(rgb.dc, 2, 1), RGB(1, 2, 3));

    // Eight bits a pixel: colours go to the nearest palette entry.
    std::vector<unsigned char> storage(sizeof(BITMAPINFO) + 2 * sizeof(RGBQUAD));
    // BITMAPINFO already holds one palette entry, so room for two more gives the three used here.
    auto* info = reinterpret_cast<BITMAPINFO*>(storage.data());
    *info = header(4, -2, 8);
    // Zero would mean a full table of 256 entries at this depth, far more than the storage holds.
    info->bmiHeader.biClrUsed = 3;
    info->bmiColors[0] = RGBQUAD{0, 0, 0, 0};
    // RGBQUAD runs blue, green, red, so this entry is pure red.
    reinterpret_cast<RGBQUAD*>(info->bmiColors)[1] = RGBQUAD{0, 0, 255, 0};
    reinterpret_cast<RGBQUAD*>(info->bmiColors)[2] = RGBQUAD{255, 255, 255, 0};
    void* bits = nullptr;
    const HBITMAP indexed = CreateDIBSection(nullptr, info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(indexed, nullptr);
    const HDC dc = CreateCompatibleDC(nullptr);
    const HGDIOBJ old = SelectObject(dc, indexed);
    // By squared distance, red is 55² + 30² + 20² = 4325 away and black 41300, so index 1 is
    // stored and the colour reads back as pure red.
    SetPixel(dc, 1, 0, RGB(200, 30, 20));
    EXPECT_EQ(static_cast<unsigned char*>(bits)[1], 1);
    EXPECT_EQ(GetPixel(dc, 1, 0), RGB(255, 0, 0));
    SelectObject(dc, old);
    DeleteDC(dc);
    EXPECT_TRUE(DeleteObject(indexed));
}

TEST(DibSection, GetDIBitsTurnsBottomUpIntoTopDown)
{
    TestDib up(2, 3, false);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 2; ++x)
            up.set(x, y, 0x10u * static_cast<std::uint32_t>(y) + static_cast<std::uint32_t>(x));
    BITMAPINFO info = header(0, 0, 0);
    // With a zero bit count and no buffer, the call only fills in the header, which the next call
    // then reuses.
    EXPECT_EQ(GetDIBits(up.dc, up.bitmap, 0, 3, nullptr, &info, DIB_RGB_COLORS), 3);
    EXPECT_EQ(info.bmiHeader.biWidth, 2);
    EXPECT_EQ(info.bmiHeader.biHeight, 3);
    // Asks for top-down output, so out[0] is the top-left pixel although the bitmap's own rows run
    // upwards.
    info.bmiHeader.biHeight = -3;
    std::uint32_t out[6] = {};
    ASSERT_EQ(GetDIBits(up.dc, up.bitmap, 0, 3, out, &info, DIB_RGB_COLORS), 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 2; ++x)
            EXPECT_EQ(out[y * 2 + x], up.at(x, y));
    // Scan line 0 is the bottom one.
    std::uint32_t bottom[2] = {};
    info.bmiHeader.biHeight = 1;
    ASSERT_EQ(GetDIBits(up.dc, up.bitmap, 0, 1, bottom, &info, DIB_RGB_COLORS), 1);
    EXPECT_EQ(bottom[0], up.at(0, 2));
}

TEST(DibSection, CompatibleBitmapIsAZeroedThirtyTwoBitImage)
{
    const HBITMAP b = CreateCompatibleBitmap(nullptr, 5, 3);
    ASSERT_NE(b, nullptr);
    BITMAP bm{};
    ASSERT_EQ(GetObjectW(b, sizeof bm, &bm), static_cast<int>(sizeof bm));
    EXPECT_EQ(bm.bmWidth, 5);
    EXPECT_EQ(bm.bmBitsPixel, 32);
    // A compatible bitmap is no DIB section, so it exposes no pixel memory.
    EXPECT_EQ(bm.bmBits, nullptr);
    const HDC dc = CreateCompatibleDC(nullptr);
    const HGDIOBJ old = SelectObject(dc, b);
    EXPECT_EQ(GetPixel(dc, 4, 2), RGB(0, 0, 0));
    // Column 5 is one past the last of five columns.
    EXPECT_EQ(GetPixel(dc, 5, 2), CLR_INVALID);
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(b);
    EXPECT_EQ(CreateCompatibleBitmap(nullptr, 0, 3), nullptr);
}
