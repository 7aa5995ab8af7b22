/*
 * Checks the bitmap class that holds the canvas pixels: creating its section, copying blocks to a
 * device context by either of two drawing paths, and drawing dashed outlines into its own memory.
 * The DIB stores its bottom row first while the targets store the top row first, so the helpers
 * turn rows round wherever the two meet. The red/blue swapping draw is compared pixel by pixel
 * with two slower ways of getting the same picture. Failure tests capture the output streams,
 * because the messages printed are part of what is checked.
 */
#include "services/shell/win_dib.h"

#include "platform/gdiplus/pixel_words.h"
#include "platform/w32/w32.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// A top-down 32-bit target selected into a memory context, cleared to one
// colour.
struct Target {
    w32::HBITMAP bitmap = nullptr;
    w32::HDC dc = nullptr;
    w32::HGDIOBJ previous = nullptr;
    std::uint32_t* pixels = nullptr;
    int width, height;

    Target(int w, int h, std::uint32_t clear) : width(w), height(h)
    {
        // The top row comes first in memory, so at() can index by y * width without turning the
        // rows round.
        const w32::BITMAPINFO info = topDownDIBHeader(w, h);
        void* memory = nullptr;
        bitmap = w32::CreateDIBSection(nullptr, &info, w32::DIB_RGB_COLORS, &memory, nullptr, 0);
        pixels = static_cast<std::uint32_t*>(memory);
        for (int i = 0; i < w * h; ++i)
            pixels[i] = clear;
        dc = w32::CreateCompatibleDC(nullptr);
        // The context's own bitmap is kept, since ours has to be selected out again before it can
        // be deleted.
        previous = w32::SelectObject(dc, bitmap);
    }
    ~Target()
    {
        w32::SelectObject(dc, previous);
        w32::DeleteDC(dc);
        w32::DeleteObject(bitmap);
    }
    std::uint32_t at(int x, int y) const { return pixels[y * width + x]; }
};

// A colour that tells every pixel of the DIB apart by its place, counting
// rows from the top of the picture.
std::uint32_t marker(int x, int y)
{
    // The row goes into bits 8 to 15 and the column into bits 0 to 7, so places are distinct up to
    // 256 by 256: (7, 9) gives 0xFF000907.
    return 0xFF000000u | static_cast<std::uint32_t>(y) << 8 | static_cast<std::uint32_t>(x);
}

void fillWithMarkers(const kyWinDIB& dib)
{
    auto* bits = static_cast<std::uint32_t*>(dib.bits());
    // In a DIB 100 rows high, the top row y = 0 is written to row 99 of the memory.
    for (int y = 0; y < dib.height(); ++y)
        for (int x = 0; x < dib.width(); ++x)
            bits[(dib.height() - 1 - y) * dib.width() + x] = marker(x, y);  // bottom row first
}

}  // namespace

TEST(WinDIB, HeaderIsBottomUpWithTheColourMasks)
{
    std::unique_ptr<kyDIBHeader> header;
    void* bits = nullptr;
    // The width is above 65535, so a width kept in 16 bits would show up at once.
    const w32::HBITMAP bitmap = createDIBSection(70000, 2, 32, &header, &bits);
    ASSERT_NE(bitmap, nullptr);
    ASSERT_NE(bits, nullptr);
    // The size covers the header alone; the masks that follow it are not counted.
    EXPECT_EQ(header->header.biSize, 40u);
    EXPECT_EQ(header->header.biWidth, 70000);  // not cut to 16 bits
    EXPECT_EQ(header->header.biHeight, 2);
    EXPECT_EQ(header->header.biBitCount, 32);
    EXPECT_EQ(header->header.biCompression, w32::BI_RGB);
    // Rows of 32-bit pixels need no padding, so the size is plainly 70000 * 2 * 4 = 560000 bytes.
    EXPECT_EQ(header->header.biSizeImage, 70000u * 2 * 4);
    EXPECT_EQ(header->masks[0], 0xFF0000u);
    EXPECT_EQ(header->masks[1], 0xFF00u);
    EXPECT_EQ(header->masks[2], 0xFFu);
    // The whole width is there to write into.
    static_cast<std::uint32_t*>(bits)[70000 * 2 - 1] = 1;
    w32::DeleteObject(bitmap);
}

TEST(WinDIB, DrawRectCopiesTheSameBlockInBothModes)
{
    for (const bool gdi : {false, true}) {
        kyWinDIB dib(32, 160, 100, nullptr);
        ASSERT_NE(dib.bits(), nullptr);
        fillWithMarkers(dib);
        dib.setUseGdi(gdi);
        // A clear colour that no marker has, so a pixel written outside the rectangle is noticed.
        Target target(200, 120, 0x12345678);
        ASSERT_TRUE(dib.drawRect(target.dc, 10, 20, 110, 70)) << gdi;
        for (int y = 0; y < target.height; ++y)
            for (int x = 0; x < target.width; ++x) {
                const bool inside = x >= 10 && x < 110 && y >= 20 && y < 70;
                // The block keeps its place: DIB pixel (x, y) lands on target pixel (x, y). Right
                // and bottom are exclusive, so 100 by 50 pixels change.
                ASSERT_EQ(target.at(x, y), inside ? marker(x, y) : 0x12345678u) << gdi << " " << x << "," << y;
            }
    }
}

// The road the swapped draw replaces: the rectangle's words turned in the
// DIB itself, drawn, and turned back.
bool drawTurnedInPlace(kyWinDIB& dib, w32::HDC dc, int left, int top, int right, int bottom)
{
    // The rectangle must lie inside the DIB, because the words are written with no bounds check.
    auto* words = static_cast<std::uint32_t*>(dib.bits());
    auto turn = [&] {
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) {
                std::uint32_t& w = words[(dib.height() - 1 - y) * dib.width() + x];
                // Exchanges bytes 0 and 2 and keeps the others: 0xAABBCCDD becomes 0xAADDCCBB.
                // Doing it twice gives the old word back, which is why the same step undoes itself
                // after the draw.
                w = (w & 0xFF00FF00u) | (w & 0xFFu) << 16 | (w >> 16 & 0xFFu);
            }
    };
    turn();
    const bool drawn = dib.drawRect(dc, left, top, right, bottom);
    turn();
    return drawn;
}

// The road before the swap moved into the copy to the screen: the
// rectangle's words swapped into a top-down buffer of their own, which is
// then drawn as it is.
bool drawThroughSwappedBuffer(const kyWinDIB& dib, w32::HDC dc, int left, int top, int right, int bottom)
{
    const int width = right - left, height = bottom - top;
    // Holds just the rectangle, top row first. Its first row is read from DIB row height - 1 -
    // top: for a height of 29 and a top of 4, row 24.
    std::vector<std::uint32_t> swapped(std::size_t(width) * std::size_t(height));
    const auto* words = static_cast<const std::uint32_t*>(dib.bits());
    for (int y = 0; y < height; ++y)
        Gdiplus::copySwappingRedBlue(
            swapped.data() + std::size_t(y) * std::size_t(width),
            words + std::size_t(dib.height() - 1 - (top + y)) * std::size_t(dib.width()) + left, std::size_t(width));
    const w32::BITMAPINFO info = topDownDIBHeader(width, height);
    // Uses the same drawing path as the DIB is set to, so that a difference in pixels comes from
    // the swapping and not from the path.
    if (!dib.usesGdi())
        return w32::DrawDibDraw(dib.drawDibHandle(), dc, left, top, width, height, &info.bmiHeader, swapped.data(), 0,
                                0, width, height, w32::DDF_SAME_HDC) != w32::FALSE;
    w32::SetStretchBltMode(dc, w32::HALFTONE);
    return w32::StretchDIBits(dc, left, top, width, height, 0, 0, width, height, swapped.data(), &info,
                              w32::DIB_RGB_COLORS, w32::SRCCOPY) != 0;
}

// Limits drawing on the target to two overlapping boxes, so the clip is
// a region of several rectangles, as a partly covered window's is.
void clipToTwoBoxes(const Target& target)
{
    // The boxes overlap in (9, 11) to (21, 17), and their union is not a rectangle.
    const w32::HRGN first = w32::CreateRectRgn(2, 1, 21, 17), second = w32::CreateRectRgn(9, 11, 38, 30);
    w32::CombineRgn(first, first, second, w32::RGN_OR);
    // The context takes a copy of the region, so both handles can be deleted right away.
    w32::SelectClipRgn(target.dc, first);
    w32::DeleteObject(second);
    w32::DeleteObject(first);
}

TEST(WinDIB, TheSwappedDrawShowsWhatTurningTheDibInPlaceShowedAndLeavesTheDib)
{
    // A fixed seed gives the same words and rectangles on each run, so a failure can be repeated.
    std::mt19937 random(143);
    struct Size {
        int width, height;
    };
    // An odd size for the word loops' tails, one pixel, and one row-like
    // picture wider than the target.
    for (const Size size : {Size{37, 29}, Size{1, 1}, Size{67, 3}})
        for (const bool gdi : {false, true})
            for (const bool clipped : {false, true}) {
                kyWinDIB dib(32, size.width, size.height, nullptr);
                ASSERT_NE(dib.bits(), nullptr);
                auto* words = static_cast<std::uint32_t*>(dib.bits());
                for (int i = 0; i < dib.width() * dib.height(); ++i)
                    words[i] = random();
                // The swapped draw has to leave the DIB alone; this copy is what its words are
                // compared with after each rectangle.
                const std::vector<std::uint32_t> before(words, words + dib.width() * dib.height());
                dib.setUseGdi(gdi);
                const int w = size.width, h = size.height;
                // The whole DIB, single pixels and rows at its corners, then
                // random rectangles, some past its edges (clipped to it, as
                // the canvas clips them before).
                std::vector<std::array<int, 4>> rects = {{0, 0, w, h},         {0, 0, 1, 1},
                                                         {w - 1, h - 1, w, h}, {0, h - 1, w, h},
                                                         {w - 1, 0, w, h},     {w / 3, h / 2, w - w / 4, h / 2 + 1}};
                for (int i = 0; i < 40; ++i) {
                    // The corner lies between -4 and the size plus 3, and each side is 1 to 20
                    // long. For a width of 37, left runs from -4 to 40, so some rectangles miss
                    // the DIB altogether.
                    const int l = int(random() % unsigned(w + 8)) - 4, t = int(random() % unsigned(h + 8)) - 4;
                    rects.push_back({l, t, l + 1 + int(random() % 20), t + 1 + int(random() % 20)});
                }
                for (const auto& r : rects) {
                    // New targets for each rectangle, so that pixels from an earlier draw cannot
                    // hide a missing one.
                    Target swapped(40, 32, 0x12345678), turned(40, 32, 0x12345678), buffered(40, 32, 0x12345678);
                    if (clipped)
                        for (const Target* target : {&swapped, &turned, &buffered})
                            clipToTwoBoxes(*target);
                    // The two comparison draws do no clipping, and turning words past the edge
                    // would write outside the DIB. The draw under test gets the raw rectangle and
                    // has to clip it itself.
                    const int l = std::max(r[0], 0), t = std::max(r[1], 0);
                    const int right = std::min(r[2], dib.width()), bottom = std::min(r[3], dib.height());
                    ASSERT_TRUE(dib.drawRectSwappingRedBlue(swapped.dc, r[0], r[1], r[2], r[3])) << gdi;
                    // With nothing left after clipping, the other two targets stay at the clear
                    // colour; the swapped draw must still return true and leave its own untouched.
                    if (right > l && bottom > t) {
                        ASSERT_TRUE(drawTurnedInPlace(dib, turned.dc, l, t, right, bottom));
                        ASSERT_TRUE(drawThroughSwappedBuffer(dib, buffered.dc, l, t, right, bottom));
                    }
                    // Compares the whole target, so stray writes outside the rectangle or the clip
                    // count as well.
                    for (int i = 0; i < 40 * 32; ++i) {
                        ASSERT_EQ(swapped.pixels[i], turned.pixels[i])
                            << w << "x" << h << " gdi " << gdi << " clipped " << clipped << " rect " << r[0] << ","
                            << r[1] << "," << r[2] << "," << r[3] << " pixel " << i;
                        ASSERT_EQ(swapped.pixels[i], buffered.pixels[i])
                            << w << "x" << h << " gdi " << gdi << " clipped " << clipped << " rect " << r[0] << ","
                            << r[1] << "," << r[2] << "," << r[3] << " pixel " << i;
                    }
                    ASSERT_TRUE(std::equal(before.begin(), before.end(), words)) << "the DIB keeps its words";
                }
            }
}

TEST(WinDIB, TheSwappedDrawFailsAsTheDrawDoes)
{
    kyWinDIB dib(32, 8, 8, nullptr);
    testing::internal::CaptureStdout();
    for (const bool gdi : {false, true}) {
        dib.setUseGdi(gdi);
        EXPECT_FALSE(dib.drawRectSwappingRedBlue(nullptr, 0, 0, 4, 4)) << gdi;
    }
    // One failure line for each of the two modes.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Drawing pixels FAILED!\n\nDrawing pixels FAILED!\n\n");

    // Making a DIB of zero width reports an error at once; it is swallowed here to keep it out of
    // the test's output.
    testing::internal::CaptureStderr();
    kyWinDIB none(32, 0, 8, nullptr);
    testing::internal::GetCapturedStderr();
    Target target(4, 4, 0);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(none.drawRectSwappingRedBlue(target.dc, 0, 0, 2, 2)) << "never made: no pixels";
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "its failure was shown when it was made";
}

TEST(WinDIB, DrawMovesTheSourceBlockToTheDestination)
{
    kyWinDIB dib(32, 40, 30, nullptr);
    fillWithMarkers(dib);
    dib.setUseGdi(true);
    Target target(50, 50, 0);
    // The arguments are the destination (1, 2), the source (5, 6) and the size 3 by 4. The block's
    // last pixel is 2 right and 3 down from its first: target (3, 5) from source (7, 9). Target
    // (4, 5) is the first one past it.
    ASSERT_TRUE(dib.draw(target.dc, 1, 2, 5, 6, 3, 4));
    EXPECT_EQ(target.at(1, 2), marker(5, 6));
    EXPECT_EQ(target.at(3, 5), marker(7, 9));
    EXPECT_EQ(target.at(4, 5), 0u);
    EXPECT_EQ(w32::GetStretchBltMode(target.dc), w32::HALFTONE);
}

TEST(WinDIB, FailedSectionIsReportedOnceAndNeverDrawn)
{
    testing::internal::CaptureStderr();
    // Starts as a non-null pointer, so the null below shows that the constructor cleared it.
    void* bits = reinterpret_cast<void*>(1);
    kyWinDIB dib(32, 0, 10, &bits);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(bits, nullptr);
    EXPECT_EQ(dib.bitmap(), nullptr);
    EXPECT_EQ(errors, "Error " + std::to_string(w32::ERROR_INVALID_PARAMETER) + "\n");

    Target target(4, 4, 0);
    testing::internal::CaptureStdout();
    for (const bool gdi : {false, true}) {
        dib.setUseGdi(gdi);
        EXPECT_FALSE(dib.drawRect(target.dc, 0, 0, 2, 2));
    }
    // The draws return false in silence, as the failure was already reported when the section
    // could not be made.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST(WinDIB, FailedBlitPrintsTheFailureLine)
{
    kyWinDIB dib(32, 8, 8, nullptr);
    testing::internal::CaptureStdout();
    // The DIB is sound and the null device context makes the copy fail, so here the line is
    // printed.
    EXPECT_FALSE(dib.drawRect(nullptr, 0, 0, 4, 4));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Drawing pixels FAILED!\n\n");
}

TEST(WinDIB, DrawDibHandleIsClosedEvenAfterSwitchingToGdi)
{
    w32::HDRAWDIB handle = nullptr;
    {
        kyWinDIB dib(32, 8, 8, nullptr);
        dib.setUseGdi(true);
        // The handle exists although GDI drawing is selected. It is copied out because the DIB is
        // gone when it is checked.
        handle = dib.drawDibHandle();
        ASSERT_NE(handle, nullptr);
    }
    // Closing it again fails, which shows that the destructor had closed it.
    EXPECT_EQ(w32::DrawDibClose(handle), w32::FALSE);
}

namespace {

// The word at (x, y) of a bottom-up DIB, y counted from the top.
std::uint32_t dibPixel(const kyWinDIB& dib, int x, int y)
{
    return static_cast<const std::uint32_t*>(dib.bits())[(dib.height() - 1 - y) * dib.width() + x];
}

TEST(WinDIB, SelectionOutlineMarchesWithThePhase)
{
    // Four corners as x, y pairs. The outline runs round them and closes from the last to the
    // first.
    const float corners[] = {5, 5, 30, 5, 30, 20, 5, 20};
    for (float phase : {0.0f, 6.0f}) {
        void* bits = nullptr;
        kyWinDIB dib(32, 40, 30, &bits);
        ASSERT_NE(bits, nullptr);
        // The phase is shared state reached through a reference, so it is set before the draw and
        // put back to 0 at the end for later tests.
        marchingAntsPhase() = phase;
        ASSERT_TRUE(dib.drawSelectionOutline(nullptr, corners, 4));
        // Moving the phase by one dash of six pixels swaps white and black.
        const std::uint32_t first = phase == 0 ? 0xFFFFFFFFu : 0xFF000000u;
        const std::uint32_t second = phase == 0 ? 0xFF000000u : 0xFFFFFFFFu;
        // Along the top edge: dashes of six pixels from the first corner.
        for (int x = 6; x <= 10; ++x)
            EXPECT_EQ(dibPixel(dib, x, 5), first) << phase << " " << x;
        for (int x = 11; x <= 16; ++x)
            EXPECT_EQ(dibPixel(dib, x, 5), second) << phase << " " << x;
        for (int x = 17; x <= 22; ++x)
            EXPECT_EQ(dibPixel(dib, x, 5), first) << phase << " " << x;
        // Off the outline nothing changes.
        EXPECT_EQ(dibPixel(dib, 15, 12), 0u);
        EXPECT_EQ(dibPixel(dib, 2, 2), 0u);
    }
    marchingAntsPhase() = 0;
}

TEST(WinDIB, DashedPolylineIsOpenAndBlack)
{
    void* bits = nullptr;
    kyWinDIB dib(32, 40, 30, &bits);
    ASSERT_NE(bits, nullptr);
    const float points[] = {5, 25, 30, 25};
    ASSERT_TRUE(dib.drawDashedPolyline(nullptr, points, 2));
    for (int x = 5; x <= 10; ++x)
        EXPECT_EQ(dibPixel(dib, x, 25), 0xFF000000u) << x;
    // The gaps keep the pixels' old value of 0: unlike the selection outline, no second colour
    // fills them.
    for (int x = 11; x <= 16; ++x)
        EXPECT_EQ(dibPixel(dib, x, 25), 0u) << x;
    for (int x = 17; x <= 22; ++x)
        EXPECT_EQ(dibPixel(dib, x, 25), 0xFF000000u) << x;
    // A single point makes no line, so the call fails.
    EXPECT_FALSE(dib.drawDashedPolyline(nullptr, points, 1));
}

}  // namespace
