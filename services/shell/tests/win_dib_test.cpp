#include "services/shell/win_dib.h"

#include "platform/w32/w32.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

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
        w32::BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(w32::BITMAPINFOHEADER);
        info.bmiHeader.biWidth = w;
        info.bmiHeader.biHeight = -h;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* memory = nullptr;
        bitmap = w32::CreateDIBSection(nullptr, &info, w32::DIB_RGB_COLORS, &memory, nullptr, 0);
        pixels = static_cast<std::uint32_t*>(memory);
        for (int i = 0; i < w * h; ++i)
            pixels[i] = clear;
        dc = w32::CreateCompatibleDC(nullptr);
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
    return 0xFF000000u | static_cast<std::uint32_t>(y) << 8 | static_cast<std::uint32_t>(x);
}

void fillWithMarkers(const kyWinDIB& dib)
{
    auto* bits = static_cast<std::uint32_t*>(dib.bits());
    for (int y = 0; y < dib.height(); ++y)
        for (int x = 0; x < dib.width(); ++x)
            bits[(dib.height() - 1 - y) * dib.width() + x] = marker(x, y);  // bottom row first
}

}  // namespace

TEST(WinDIB, HeaderIsBottomUpWithTheColourMasks)
{
    std::unique_ptr<kyDIBHeader> header;
    void* bits = nullptr;
    const w32::HBITMAP bitmap = createDIBSection(70000, 2, 32, &header, &bits);
    ASSERT_NE(bitmap, nullptr);
    ASSERT_NE(bits, nullptr);
    EXPECT_EQ(header->header.biSize, 40u);
    EXPECT_EQ(header->header.biWidth, 70000);  // not cut to 16 bits
    EXPECT_EQ(header->header.biHeight, 2);
    EXPECT_EQ(header->header.biBitCount, 32);
    EXPECT_EQ(header->header.biCompression, w32::BI_RGB);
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
        Target target(200, 120, 0x12345678);
        ASSERT_TRUE(dib.drawRect(target.dc, 10, 20, 110, 70)) << gdi;
        for (int y = 0; y < target.height; ++y)
            for (int x = 0; x < target.width; ++x) {
                const bool inside = x >= 10 && x < 110 && y >= 20 && y < 70;
                ASSERT_EQ(target.at(x, y), inside ? marker(x, y) : 0x12345678u) << gdi << " " << x << "," << y;
            }
    }
}

TEST(WinDIB, DrawMovesTheSourceBlockToTheDestination)
{
    kyWinDIB dib(32, 40, 30, nullptr);
    fillWithMarkers(dib);
    dib.setUseGdi(true);
    Target target(50, 50, 0);
    ASSERT_TRUE(dib.draw(target.dc, 1, 2, 5, 6, 3, 4));
    EXPECT_EQ(target.at(1, 2), marker(5, 6));
    EXPECT_EQ(target.at(3, 5), marker(7, 9));
    EXPECT_EQ(target.at(4, 5), 0u);
    EXPECT_EQ(w32::GetStretchBltMode(target.dc), w32::HALFTONE);
}

TEST(WinDIB, FailedSectionIsReportedOnceAndNeverDrawn)
{
    testing::internal::CaptureStderr();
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
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST(WinDIB, FailedBlitPrintsTheFailureLine)
{
    kyWinDIB dib(32, 8, 8, nullptr);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(dib.drawRect(nullptr, 0, 0, 4, 4));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Drawing pixels FAILED!\n\n");
}

TEST(WinDIB, DrawDibHandleIsClosedEvenAfterSwitchingToGdi)
{
    w32::HDRAWDIB handle = nullptr;
    {
        kyWinDIB dib(32, 8, 8, nullptr);
        dib.setUseGdi(true);
        handle = dib.drawDibHandle();
        ASSERT_NE(handle, nullptr);
    }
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
    const float corners[] = {5, 5, 30, 5, 30, 20, 5, 20};
    for (float phase : {0.0f, 6.0f}) {
        void* bits = nullptr;
        kyWinDIB dib(32, 40, 30, &bits);
        ASSERT_NE(bits, nullptr);
        marchingAntsPhase() = phase;
        ASSERT_TRUE(dib.drawSelectionOutline(nullptr, corners, 4));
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
    for (int x = 11; x <= 16; ++x)
        EXPECT_EQ(dibPixel(dib, x, 25), 0u) << x;
    for (int x = 17; x <= 22; ++x)
        EXPECT_EQ(dibPixel(dib, x, 25), 0xFF000000u) << x;
    EXPECT_FALSE(dib.drawDashedPolyline(nullptr, points, 1));
}

}  // namespace
