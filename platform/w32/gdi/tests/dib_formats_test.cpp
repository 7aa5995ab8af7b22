/*
 * Checks how 32-bit DIB sections treat explicit colour masks, and how DrawDibDraw copies part of a
 * packed image. The mask tests build their sections through one helper, then look at the result as
 * raw bytes, through GetPixel, through a blit into the plain layout and through GetObjectW. The
 * DrawDib test works from a bare header and pixel array, with no bitmap object, and ends by
 * showing that a closed handle is refused.
 */
#include "platform/w32/testing/dib_fixture.h"

#include <gtest/gtest.h>

#include <vector>

using namespace w32;

namespace {

// A header followed by its three colour masks, as the callers lay them out.
struct BitfieldsInfo {
    BITMAPINFOHEADER header;
    DWORD masks[3];
};

HBITMAP bitfieldsSection(int width, int height, DWORD red, DWORD green, DWORD blue, void** bits)
{
    BitfieldsInfo info{};
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    info.header.biWidth = width;
    // The negative height asks for top-down rows, so the first byte of the memory belongs to pixel
    // (0, 0).
    info.header.biHeight = -height;
    info.header.biPlanes = 1;
    info.header.biBitCount = 32;
    info.header.biCompression = BI_BITFIELDS;
    info.masks[0] = red;
    info.masks[1] = green;
    info.masks[2] = blue;
    // The cast holds because the masks follow the header directly, at the offset where BITMAPINFO
    // has its bmiColors and where BI_BITFIELDS expects them.
    return CreateDIBSection(nullptr, reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS, bits, nullptr, 0);
}

}  // namespace

TEST(DibFormats, BitfieldsPlaceEachChannelWhereItsMaskSays)
{
    void* memory = nullptr;
    // Red in the low byte: bytes R, G, B, A.
    const HBITMAP section = bitfieldsSection(3, 2, 0x000000FF, 0x0000FF00, 0x00FF0000, &memory);
    ASSERT_NE(section, nullptr);
    const HDC dc = CreateCompatibleDC(nullptr);
    const HGDIOBJ old = SelectObject(dc, section);
    const HBRUSH brush = CreateSolidBrush(RGB(200, 100, 50));
    const RECT all{0, 0, 3, 2};
    FillRect(dc, &all, brush);
    const auto* bytes = static_cast<const unsigned char*>(memory);
    EXPECT_EQ(bytes[0], 200);
    EXPECT_EQ(bytes[1], 100);
    EXPECT_EQ(bytes[2], 50);
    EXPECT_EQ(bytes[3], 0);  // the alpha byte, as every GDI fill leaves it
    EXPECT_EQ(GetPixel(dc, 2, 1), RGB(200, 100, 50));

    // Blitted into the usual layout, the colour stays the same.
    TestDib plain(3, 2);
    ASSERT_TRUE(BitBlt(plain.dc, 0, 0, 3, 2, dc, 0, 0, SRCCOPY));
    // 200, 100, 50 is C8, 64, 32 in hex. The section holds red in its lowest byte and this picture
    // holds blue there, so a plain copy of the memory would give 0x003264C8 instead.
    EXPECT_EQ(plain.at(1, 1), 0x00C86432u);

    DIBSECTION description{};
    ASSERT_EQ(GetObjectW(section, sizeof description, &description), static_cast<int>(sizeof description));
    EXPECT_EQ(description.dsBmih.biCompression, BI_BITFIELDS);
    EXPECT_EQ(description.dsBitfields[0], 0x000000FFu);
    EXPECT_EQ(description.dsBitfields[2], 0x00FF0000u);
    // The section leaves the DC first, since GDI does not delete a bitmap that is still selected.
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(section);
    DeleteObject(brush);
}

TEST(DibFormats, UsualMasksAreAcceptedAndOthersRefused)
{
    void* memory = nullptr;
    const HBITMAP usual = bitfieldsSection(2, 2, 0x00FF0000, 0x0000FF00, 0x000000FF, &memory);
    ASSERT_NE(usual, nullptr);
    DIBSECTION description{};
    GetObjectW(usual, sizeof description, &description);
    // Masks equal to the default layout are reported as BI_RGB, as if none had been given.
    EXPECT_EQ(description.dsBmih.biCompression, BI_RGB);
    DeleteObject(usual);
    EXPECT_EQ(bitfieldsSection(2, 2, 0x00FFFF00, 0x0000FF00, 0x000000FF, &memory), nullptr);  // not a byte
    EXPECT_EQ(bitfieldsSection(2, 2, 0x000000FF, 0x000000FF, 0x00FF0000, &memory), nullptr);  // overlapping
    // The pointer was last set by the successful call, so null here shows that a refused call
    // clears it.
    EXPECT_EQ(memory, nullptr);
}

TEST(DibFormats, DrawDibIsABlitFromTheImageTopRows)
{
    // A bottom-up 4 x 3 image: the last row in memory is the top one.
    std::vector<std::uint32_t> pixels(12);
    // Image row 0 goes to indices 8 to 11 and row 2 to indices 0 to 3. A value names its place:
    // 0x21 is row 2, column 1.
    for (int row = 0; row < 3; ++row)
        for (int x = 0; x < 4; ++x)
            pixels[static_cast<std::size_t>((2 - row) * 4 + x)] = static_cast<std::uint32_t>(0x10 * row + x);
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = 4;
    header.biHeight = 3;
    header.biPlanes = 1;
    header.biBitCount = 32;
    TestDib d(4, 4);
    d.fill(0xFFFFFFFF);
    const HDRAWDIB handle = DrawDibOpen();
    // Source column 1 lands on destination column 1, so x needs no shift in the check below;
    // source row 0 lands on row 1, hence y - 1.
    ASSERT_TRUE(DrawDibDraw(handle, d.dc, 1, 1, 2, 2, &header, pixels.data(), 1, 0, 2, 2, DDF_SAME_HDC));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const bool drawn = x >= 1 && x < 3 && y >= 1 && y < 3;
            ASSERT_EQ(d.at(x, y), drawn ? static_cast<std::uint32_t>(0x10 * (y - 1) + x) : 0xFFFFFFFFu)
                << x << "," << y;
        }
    EXPECT_TRUE(DrawDibClose(handle));
    EXPECT_FALSE(DrawDibDraw(handle, d.dc, 0, 0, 1, 1, &header, pixels.data(), 0, 0, 1, 1, 0));
    EXPECT_FALSE(DrawDibClose(handle));
}
