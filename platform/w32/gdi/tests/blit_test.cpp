/*
 * Checks the pixel-copying calls (BitBlt, StretchBlt, AlphaBlend and those that draw a DIB from
 * caller memory) by reading destination pixels back. A typical test paints the source with words
 * that tell its pixels apart, fills the destination with a background, makes one call and compares
 * the result with a value the test works out for itself. Pixels the call must leave alone are
 * compared with the background, so stray writes fail as well as missing ones. TestDib supplies the
 * surface and its device context, with x and y meaning the same for both row orders.
 */
#include "platform/w32/testing/dib_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace w32;

namespace {

// A distinct word for every pixel, alpha included.
std::uint32_t pattern(int x, int y) { return 0x80000000u | static_cast<std::uint32_t>(y * 16 + x) * 0x010203u; }

// Meant for surfaces up to 16 pixels wide, because the word is built from y * 16 + x: pixel (1, 2)
// gives 33 * 0x010203 and, with the top bit, 0x80214263. On a wider surface (16, 0) and (0, 1)
// would share a word, and a misplaced copy could pass unnoticed.
void paintPattern(const TestDib& d)
{
    for (int y = 0; y < d.height; ++y)
        for (int x = 0; x < d.width; ++x)
            d.set(x, y, pattern(x, y));
}

// Lacks the top bit that pattern sets, so an untouched pixel cannot be mistaken for a copied one.
constexpr std::uint32_t kBackground = 0x11223344;

}  // namespace

// The two surfaces store their rows in opposite orders, in both combinations, and the picture must
// still arrive upright. The comparison covers all 32 bits, so SRCCOPY has to carry the top byte
// too.
TEST(Blit, CopiesBetweenBottomUpAndTopDownPixelForPixel)
{
    for (bool sourceTopDown : {false, true}) {
        TestDib source(6, 5, sourceTopDown), dest(6, 5, !sourceTopDown);
        paintPattern(source);
        ASSERT_TRUE(BitBlt(dest.dc, 0, 0, 6, 5, source.dc, 0, 0, SRCCOPY));
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 6; ++x)
                ASSERT_EQ(dest.at(x, y), pattern(x, y)) << x << "," << y;
    }
}

TEST(Blit, NeverTouchesPixelsOutsideEitherSurfaceOrTheClip)
{
    struct Case {
        int x, y, w, h, sx, sy;
    };
    // Destination hanging off every side, source hanging off, and both.
    const Case cases[] = {
        {-2, -3, 6, 6, 0, 0}, {3, 2, 10, 10, 0, 0}, {0, 0, 5, 5, -2, -1}, {1, 1, 5, 5, 4, 3}, {-4, 2, 9, 2, 2, -1}};
    for (const Case& c : cases) {
        TestDib source(5, 4, false), dest(6, 5);
        paintPattern(source);
        dest.fill(kBackground);
        ASSERT_TRUE(BitBlt(dest.dc, c.x, c.y, c.w, c.h, source.dc, c.sx, c.sy, SRCCOPY));
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 6; ++x) {
                // The source pixel that would land here. In the first case (0, 0) takes (2, 3),
                // while (0, 1) would need row 4 of a four-row source and so keeps the background.
                const int sx = x - c.x + c.sx, sy = y - c.y + c.sy;
                const bool inside =
                    x >= c.x && x < c.x + c.w && y >= c.y && y < c.y + c.h && sx >= 0 && sx < 5 && sy >= 0 && sy < 4;
                ASSERT_EQ(dest.at(x, y), inside ? pattern(sx, sy) : kBackground)
                    << c.x << "," << c.y << " " << x << "," << y;
            }
    }
}

// Source and destination have the same width and row order, and the call spans full rows. Only
// pixels are checked, so the test holds whichever way the rows are copied.
TEST(Blit, WholeRowsInTheSameRowOrderCopyAsOneBlock)
{
    struct Case {
        int y, h, sy;
    };
    // Whole rows shifted either way, hanging off the destination or the
    // source, and a band in the middle.
    const Case cases[] = {{0, 5, 0}, {1, 3, 0}, {0, 3, 2}, {-1, 4, 0}, {2, 5, 0}, {0, 5, -1}, {1, 2, 3}};
    // Both orders are needed because the row that comes first in memory is the top one in one and
    // the bottom one in the other, so clipped rows drop off opposite ends of the block.
    for (bool topDown : {false, true})
        for (const Case& c : cases) {
            TestDib source(6, 5, topDown), dest(6, 5, topDown);
            paintPattern(source);
            dest.fill(kBackground);
            ASSERT_TRUE(BitBlt(dest.dc, 0, c.y, 6, c.h, source.dc, 0, c.sy, SRCCOPY));
            for (int y = 0; y < 5; ++y)
                for (int x = 0; x < 6; ++x) {
                    // In the case {0, 3, 2} rows 0 to 2 take source rows 2 to 4, and rows 3 and 4
                    // keep the background.
                    const int sy = y - c.y + c.sy;
                    const bool inside = y >= c.y && y < c.y + c.h && sy >= 0 && sy < 5;
                    ASSERT_EQ(dest.at(x, y), inside ? pattern(x, sy) : kBackground)
                        << topDown << " " << c.y << "," << c.h << "," << c.sy << " at " << x << "," << y;
                }
        }
}

TEST(Blit, OverlappingCopyWithinOneSurfaceReadsThePictureAsItWas)
{
    // The picture moves down one row and one pixel right or left within the same memory. With dx =
    // 1, pixel (2, 2) must receive what (1, 1) held before the call, although the same call
    // overwrites (1, 1).
    for (int dx : {1, -1}) {
        TestDib d(6, 3, false);
        paintPattern(d);
        ASSERT_TRUE(BitBlt(d.dc, dx, 1, 6, 2, d.dc, 0, 0, SRCCOPY));
        // Only columns whose source lies on the surface are compared: 1 to 5 for dx = 1, 0 to 4
        // for dx = -1.
        for (int y = 1; y < 3; ++y)
            for (int x = std::max(0, dx); x < std::min(6, 6 + dx); ++x)
                ASSERT_EQ(d.at(x, y), pattern(x - dx, y - 1)) << dx << " " << x << "," << y;
    }
}

TEST(Blit, StretchTwiceNearestAndMirrored)
{
    TestDib source(3, 2), dest(6, 4);
    paintPattern(source);
    SetStretchBltMode(dest.dc, COLORONCOLOR);
    ASSERT_TRUE(StretchBlt(dest.dc, 0, 0, 6, 4, source.dc, 0, 0, 3, 2, SRCCOPY));
    // Each source pixel becomes a 2 by 2 block: destination (5, 3) reads source (2, 1).
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            ASSERT_EQ(dest.at(x, y), pattern(x / 2, y / 2));
    // A negative destination width mirrors left to right.
    ASSERT_TRUE(StretchBlt(dest.dc, 5, 0, -6, 4, source.dc, 0, 0, 3, 2, SRCCOPY));
    // Starting at x = 5 with width -6 covers columns 5 down to 0, so column 5 shows source column
    // 0 and column 0 shows source column 2.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            ASSERT_EQ(dest.at(x, y), pattern((5 - x) / 2, y / 2));
}

// Every destination pixel of a nearest-pixel stretch against the rule: the
// source pixel at the middle of its step, left alone where that lies
// outside the source or the pixel outside the clip. Enlarging, shrinking,
// mirroring either way, hanging off either surface, over a background whose
// every pixel differs (a row repeated from the one above must not carry
// that row's background along).
TEST(Blit, NearestStretchReadsTheSourcePixelAtTheMiddleOfEachStep)
{
    struct Case {
        int x, y, w, h, sx, sy, sw, sh;
    };
    // The fifth and sixth cases flip vertically and shrink both ways; the seventh has negative
    // source extents instead, and the last shrinks across while it enlarges down.
    const Case cases[] = {{0, 0, 14, 10, 0, 0, 7, 5},  {0, 0, 14, 10, -2, -1, 7, 5}, {-3, 2, 14, 10, 3, 1, 7, 5},
                          {13, 0, -14, 10, 0, 0, 7, 5}, {0, 9, 14, -10, 1, 0, 7, 5},  {2, 1, 5, 3, 0, 0, 7, 5},
                          {0, 0, 11, 7, 6, 4, -7, -5},  {1, 1, 13, 9, -3, 2, 4, 3},   {0, 0, 3, 9, 0, 0, 7, 2}};
    const int width = 14, height = 10;
    auto background = [](int x, int y) { return 0x40000000u | static_cast<std::uint32_t>(y * 64 + x); };
    // Source index under the middle of step i when n destination pixels span m source pixels, in
    // whole numbers. Shrinking 7 columns to 5 reads columns 0, 2, 3, 4 and 6; for i = 3 that is 7
    // * 7 / 10 = 4.
    auto step = [](int i, int n, int m) { return static_cast<int>((2LL * i + 1) * m / (2LL * n)); };
    for (const Case& c : cases) {
        TestDib source(7, 5), dest(width, height);
        paintPattern(source);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                dest.set(x, y, background(x, y));
        // A clip with a hole, so that one row crosses several boxes.
        HRGN clip = CreateRectRgn(0, 0, width, height);
        // Right and bottom edges are exclusive: the hole covers columns 5 to 7 and rows 3 to 5,
        // the same pixels as `inHole` below.
        HRGN hole = CreateRectRgn(5, 3, 8, 6);
        CombineRgn(clip, clip, hole, RGN_DIFF);
        SelectClipRgn(dest.dc, clip);
        SetStretchBltMode(dest.dc, COLORONCOLOR);
        ASSERT_TRUE(StretchBlt(dest.dc, c.x, c.y, c.w, c.h, source.dc, c.sx, c.sy, c.sw, c.sh, SRCCOPY));
        SelectClipRgn(dest.dc, nullptr);
        DeleteObject(hole);
        DeleteObject(clip);
        // Extents made positive; a mirror on one side only reverses.
        const int dx0 = c.w < 0 ? c.x + c.w + 1 : c.x, dy0 = c.h < 0 ? c.y + c.h + 1 : c.y;
        // A negative extent includes its starting pixel and runs back from it: source x = 6 with
        // width -7 covers columns 0 to 6, hence the + 1.
        const int sx0 = c.sw < 0 ? c.sx + c.sw + 1 : c.sx, sy0 = c.sh < 0 ? c.sy + c.sh + 1 : c.sy;
        const int dw = std::abs(c.w), dh = std::abs(c.h), sw = std::abs(c.sw), sh = std::abs(c.sh);
        // Only the relative direction counts, so two negative extents on one axis would cancel
        // out.
        const bool flipX = (c.w < 0) != (c.sw < 0), flipY = (c.h < 0) != (c.sh < 0);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                std::uint32_t expected = background(x, y);
                const bool inHole = x >= 5 && x < 8 && y >= 3 && y < 6;
                if (!inHole && x >= dx0 && x < dx0 + dw && y >= dy0 && y < dy0 + dh) {
                    // Counts steps from the source's low end. For x = 13 and width -14,
                    // destination column 0 is step 13 and reads source column 27 * 7 / 28 = 6.
                    const int i = flipX ? dw - 1 - (x - dx0) : x - dx0, j = flipY ? dh - 1 - (y - dy0) : y - dy0;
                    const int sx = sx0 + step(i, dw, sw), sy = sy0 + step(j, dh, sh);
                    // With the source starting at -2, the first four destination columns map to -2
                    // and -1 and keep their background.
                    if (sx >= 0 && sx < 7 && sy >= 0 && sy < 5)
                        expected = pattern(sx, sy);
                }
                ASSERT_EQ(dest.at(x, y), expected) << c.x << "," << c.y << "," << c.w << "," << c.h << " from "
                                                   << c.sx << "," << c.sy << " at " << x << "," << y;
            }
    }
}

TEST(Blit, HalftoneAveragesTheCoveredSourcePixels)
{
    TestDib source(4, 2), dest(2, 1);
    // Only the blue byte is used, so a sum that spills into the next channel would show. The
    // right-hand block adds up to 511, more than a byte holds.
    const std::uint32_t values[2][4] = {{0x00000000, 0x00000064, 0x000000FF, 0x000000FF},
                                        {0x00000010, 0x00000002, 0x00000001, 0x00000000}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            source.set(x, y, values[y][x]);
    SetStretchBltMode(dest.dc, HALFTONE);
    ASSERT_TRUE(StretchBlt(dest.dc, 0, 0, 2, 1, source.dc, 0, 0, 4, 2, SRCCOPY));
    // The + 2 rounds to nearest: the left block sums to 118, and 120 / 4 gives 30 where plain
    // division would give 29.
    EXPECT_EQ(dest.at(0, 0), (0x00u + 0x64 + 0x10 + 0x02 + 2) / 4);
    EXPECT_EQ(dest.at(1, 0), (0xFFu + 0xFF + 0x01 + 0x00 + 2) / 4);
}

TEST(Blit, RasterOperationsCombineColourAndClearAlpha)
{
    // Works out to 0xFF000C0F. Both words have a non-zero top byte, so an operation that failed to
    // clear alpha would be noticed.
    const std::uint32_t s = 0xFF0F0F0F & 0xFFF0CC0F, d = 0x7F33AA55;
    struct Case {
        DWORD rop;
        std::uint32_t expected;
    };
    // SRCCOPY alone keeps the source's top byte; the others must leave it zero. SRCINVERT, for
    // instance, gives 0x0033A65A.
    const Case cases[] = {{SRCCOPY, s},
                          {SRCPAINT, (s | d) & 0xFFFFFF},
                          {SRCAND, (s & d) & 0xFFFFFF},
                          {SRCINVERT, (s ^ d) & 0xFFFFFF},
                          {NOTSRCCOPY, ~s & 0xFFFFFF},
                          {DSTINVERT, ~d & 0xFFFFFF},
                          {BLACKNESS, 0},
                          {WHITENESS, 0xFFFFFF}};
    for (const Case& c : cases) {
        TestDib source(1, 1), dest(1, 1);
        source.set(0, 0, s);
        dest.set(0, 0, d);
        ASSERT_TRUE(BitBlt(dest.dc, 0, 0, 1, 1, source.dc, 0, 0, c.rop));
        EXPECT_EQ(dest.at(0, 0), c.expected) << std::hex << c.rop;
    }
}

TEST(Blit, AlphaBlendComposesPremultipliedSourceOver)
{
    TestDib source(2, 1), dest(2, 1);
    source.set(0, 0, 0x80402000);  // half-covering, premultiplied
    source.set(1, 0, 0x00000000);  // transparent
    dest.fill(0xFF0080FF);
    const BLENDFUNCTION perPixel{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    ASSERT_TRUE(AlphaBlend(dest.dc, 0, 0, 2, 1, source.dc, 0, 0, 2, 1, perPixel));
    // Source plus the destination scaled by the uncovered share, rounded. For green: 0x20 + (128 *
    // 127 + 127) / 255 = 32 + 64 = 0x60; the whole pixel comes to 0xFF40607F.
    auto over = [](int s, int sa, int d) { return s + (d * (255 - sa) + 127) / 255; };
    const std::uint32_t expected = static_cast<std::uint32_t>(over(0x80, 0x80, 0xFF)) << 24 |
                                   static_cast<std::uint32_t>(over(0x40, 0x80, 0x00)) << 16 |
                                   static_cast<std::uint32_t>(over(0x20, 0x80, 0x80)) << 8 |
                                   static_cast<std::uint32_t>(over(0x00, 0x80, 0xFF));
    EXPECT_EQ(dest.at(0, 0), expected);
    EXPECT_EQ(dest.at(1, 0), 0xFF0080FFu);
    // A constant alpha scales the whole source; an opaque source at 255 replaces.
    const BLENDFUNCTION constant{AC_SRC_OVER, 0, 255, 0};
    ASSERT_TRUE(AlphaBlend(dest.dc, 0, 0, 2, 1, source.dc, 0, 0, 2, 1, constant));
    // Without AC_SRC_ALPHA the pixel's own alpha of 0x80 plays no part: the colours arrive
    // unchanged and the top byte reads 0xFF.
    EXPECT_EQ(dest.at(0, 0), 0xFF402000u);
    // Unlike StretchBlt, AlphaBlend does not mirror: a negative width is refused.
    EXPECT_FALSE(AlphaBlend(dest.dc, 0, 0, -2, 1, source.dc, 0, 0, 2, 1, perPixel));
}

TEST(Blit, DibBitsToTheDeviceKeepTheMasksAndThePaletteAfterTheHeader)
{
    TestDib dest(2, 1);
    // Masks that put red in the low byte, as the paint core's words do.
    struct {
        // The masks must directly follow the header, since the struct is passed as a BITMAPINFO.
        BITMAPINFOHEADER header;
        DWORD masks[3];
    } masked{{sizeof(BITMAPINFOHEADER), 2, 1, 1, 32, BI_BITFIELDS, 0, 0, 0, 0, 0}, {0xFF, 0xFF00, 0xFF0000}};
    // Read through the masks, 0x000011FF has red 0xFF, green 0x11 and blue 0, which the surface
    // stores as 0xFF1100.
    const std::uint32_t words[2] = {0x000011FF, 0x00FF2200};
    ASSERT_EQ(SetDIBitsToDevice(dest.dc, 0, 0, 2, 1, 0, 0, 0, 1, words, reinterpret_cast<BITMAPINFO*>(&masked),
                                DIB_RGB_COLORS),
              1);
    EXPECT_EQ(dest.at(0, 0) & 0xFFFFFF, 0xFF1100u) << std::hex << dest.at(0, 0);
    EXPECT_EQ(dest.at(1, 0) & 0xFFFFFF, 0x0022FFu) << std::hex << dest.at(1, 0);
    // An 8-bit picture's colours come from entries past the first.
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colors[4];
    } paletted{{sizeof(BITMAPINFOHEADER), 2, 1, 1, 8, BI_RGB, 0, 0, 0, 4, 0},
               {{0, 0, 0, 0}, {0x10, 0x20, 0x30, 0}, {0x40, 0x50, 0x60, 0}, {0x70, 0x80, 0x90, 0}}};
    // Two pixels and two bytes of padding, as DIB rows are multiples of 4 bytes. Index 3 picks
    // {0x70, 0x80, 0x90}, stored blue first, hence 0x908070.
    const unsigned char indices[4] = {3, 2, 0, 0};
    ASSERT_EQ(SetDIBitsToDevice(dest.dc, 0, 0, 2, 1, 0, 0, 0, 1, indices, reinterpret_cast<BITMAPINFO*>(&paletted),
                                DIB_RGB_COLORS),
              1);
    EXPECT_EQ(dest.at(0, 0) & 0xFFFFFF, 0x908070u) << std::hex << dest.at(0, 0);
    EXPECT_EQ(dest.at(1, 0) & 0xFFFFFF, 0x605040u) << std::hex << dest.at(1, 0);
}

TEST(Blit, DibBitsDrawnFromCallerMemory)
{
    // Bottom-up 2x2 caller image: the first row in memory is the bottom one.
    const std::uint32_t bits[4] = {0x000000B0, 0x000000B1, 0x000000A0, 0x000000A1};
    BITMAPINFO info{};
    info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 2, 2, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    TestDib dest(4, 4);
    dest.fill(kBackground);
    // The return value is the number of rows drawn. The upper row, 0xA0 and 0xA1, lands on
    // destination row 1 although it comes second in memory.
    ASSERT_EQ(SetDIBitsToDevice(dest.dc, 1, 1, 2, 2, 0, 0, 0, 2, bits, &info, DIB_RGB_COLORS), 2);
    EXPECT_EQ(dest.at(1, 1), 0xA0u);
    EXPECT_EQ(dest.at(2, 2), 0xB1u);
    EXPECT_EQ(dest.at(0, 0), kBackground);
    SetStretchBltMode(dest.dc, COLORONCOLOR);
    ASSERT_EQ(StretchDIBits(dest.dc, 0, 0, 4, 4, 0, 0, 2, 2, bits, &info, DIB_RGB_COLORS, SRCCOPY), 2);
    EXPECT_EQ(dest.at(0, 0), 0xA0u);
    EXPECT_EQ(dest.at(3, 3), 0xB1u);
    // Doubled in size, destination (1, 2) falls in the lower left source pixel.
    EXPECT_EQ(dest.at(1, 2), 0xB0u);
}

TEST(Blit, SameSizeDibBitsWithOtherMasksArriveAsTheMasksSay)
{
    // Every place red, green and blue may take in the caller's words (the
    // usual one too); alpha takes the byte left over.
    struct Masks {
        DWORD red, green, blue;
    };
    // Ends up with the 24 ways to place three colours in four bytes.
    std::vector<Masks> orders;
    for (int r = 0; r < 4; ++r)
        for (int g = 0; g < 4; ++g)
            for (int b = 0; b < 4; ++b)
                if (r != g && g != b && r != b)
                    orders.push_back({0xFFu << (8 * r), 0xFFu << (8 * g), 0xFFu << (8 * b)});
    struct Case {
        int x, y, w, h, sx, sy;
    };
    // Inside, at the source's far corner, hanging off the destination and
    // off the source, odd widths for loop tails.
    const Case cases[] = {{0, 0, 7, 5, 0, 0},  {2, 1, 5, 4, 2, 1},  {6, 4, 1, 1, 6, 4},
                          {-2, 3, 9, 5, 0, 0}, {4, -1, 6, 3, 3, 2}, {1, 1, 7, 6, -1, 0}};
    constexpr int kWidth = 7, kHeight = 5;
    std::uint32_t words[kWidth * kHeight];
    for (int i = 0; i < kWidth * kHeight; ++i)
        words[i] = 0x9E3779B9u * static_cast<std::uint32_t>(i + 1);
    // `mask` must be one of the four whole-byte masks, or the loop never finds it. For 0xFF00 it
    // stops at a shift of 8.
    const auto byteOf = [](std::uint32_t word, DWORD mask) {
        int shift = 0;
        while ((0xFFu << shift) != mask)
            shift += 8;
        return (word >> shift) & 0xFF;
    };
    for (const Masks& m : orders)
        for (const bool topDown : {false, true})
            for (const bool drawDib : {false, true})
                for (const Case& c : cases) {
                    struct {
                        BITMAPINFOHEADER header;
                        DWORD masks[3];
                    } info{{sizeof(BITMAPINFOHEADER), kWidth, topDown ? -kHeight : kHeight, 1, 32, BI_BITFIELDS, 0, 0,
                            0, 0, 0},
                           {m.red, m.green, m.blue}};
                    // The colour masks fill three whole bytes, so the complement is exactly the
                    // fourth.
                    const DWORD alpha = ~(m.red | m.green | m.blue);
                    TestDib dest(9, 7);
                    dest.fill(kBackground);
                    // Two overlapping boxes: a clip of several rectangles.
                    const HRGN clip = CreateRectRgn(0, 0, 5, 4), more = CreateRectRgn(3, 2, 9, 7);
                    // The regions are deleted before anything is drawn, so the test relies on
                    // SelectClipRgn keeping its own copy.
                    CombineRgn(clip, clip, more, RGN_OR);
                    SelectClipRgn(dest.dc, clip);
                    DeleteObject(more);
                    DeleteObject(clip);
                    const auto* header = reinterpret_cast<const BITMAPINFO*>(&info);
                    // Both routes must give the same pixels. DrawDibDraw takes the source row from
                    // the top, so c.sy goes in unchanged.
                    if (drawDib) {
                        const HDRAWDIB handle = DrawDibOpen();
                        ASSERT_TRUE(DrawDibDraw(handle, dest.dc, c.x, c.y, c.w, c.h, &info.header, words, c.sx, c.sy,
                                                c.w, c.h, DDF_SAME_HDC));
                        DrawDibClose(handle);
                    } else {
                        // HALFTONE must make no difference at equal sizes: the result is still
                        // compared as an exact copy.
                        SetStretchBltMode(dest.dc, HALFTONE);
                        // StretchDIBits counts source rows from the bottom.
                        ASSERT_NE(StretchDIBits(dest.dc, c.x, c.y, c.w, c.h, c.sx, kHeight - (c.sy + c.h), c.w, c.h,
                                                words, header, DIB_RGB_COLORS, SRCCOPY),
                                  0);
                    }
                    for (int y = 0; y < 7; ++y)
                        for (int x = 0; x < 9; ++x) {
                            const int sx = x - c.x + c.sx, sy = y - c.y + c.sy;
                            // The union of the two boxes; a pixel such as (8, 0) lies in neither
                            // and must keep the background.
                            const bool inClip = (x < 5 && y < 4) || (x >= 3 && y >= 2);
                            const bool inside = inClip && x >= c.x && x < c.x + c.w && y >= c.y && y < c.y + c.h &&
                                                sx >= 0 && sx < kWidth && sy >= 0 && sy < kHeight;
                            std::uint32_t expected = kBackground;
                            if (inside) {
                                // In a bottom-up image the top row is the last in memory. With
                                // red, green and blue in the three lowest bytes, in that order,
                                // the word 0x9E3779B9 must arrive as 0x9EB97937.
                                const std::uint32_t word = words[(topDown ? sy : kHeight - 1 - sy) * kWidth + sx];
                                expected = byteOf(word, m.blue) | byteOf(word, m.green) << 8 |
                                           byteOf(word, m.red) << 16 | byteOf(word, alpha) << 24;
                            }
                            ASSERT_EQ(dest.at(x, y), expected)
                                << std::hex << m.red << " " << topDown << drawDib << " case " << c.x << "," << c.y
                                << " at " << std::dec << x << "," << y;
                        }
                }
}
