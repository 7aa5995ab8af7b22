/*
 * Paints real windows through device contexts and checks the composed result pixel by pixel. The
 * tests go from the class brush and stacking order to layered windows with constant alpha, a
 * colour key and per-pixel alpha. Most windows come from filledWindow, which fills a frameless
 * popup directly, so window and client coordinates coincide. Screen pixels are compared with the
 * alpha byte set, while a window's own image is compared with that byte zero in the first test.
 */
#include "platform/w32/testing/dib_fixture.h"

#include "platform/w32/testing/w32test.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <pixman.h>
#include <unistd.h>

#include <cstdio>
#include <string>

using namespace w32;
using w32test::Spy;

namespace {

constexpr std::uint32_t kOpaque = 0xFF000000u;

std::uint32_t screenAt(const PixelImage& screen, int x, int y)
{
    return screen.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(screen.width) + x];
}

// A shown top-level window with no frame, filled with one colour.
HWND filledWindow(Spy& spy, RECT r, COLORREF color, DWORD exStyle = 0)
{
    const HWND hwnd =
        spy.create(WS_POPUP | WS_VISIBLE, r.left, r.top, r.right - r.left, r.bottom - r.top, nullptr, exStyle);
    // Pending messages run first, so a paint left over from creation cannot come after the fill
    // and cover it.
    w32test::runUntilIdle();
    const HDC dc = GetDC(hwnd);
    const HBRUSH brush = CreateSolidBrush(color);
    const RECT all{0, 0, r.right - r.left, r.bottom - r.top};
    FillRect(dc, &all, brush);
    ReleaseDC(hwnd, dc);
    DeleteObject(brush);
    return hwnd;
}

int channel(std::uint32_t pixel, int shift) { return static_cast<int>((pixel >> shift) & 0xFF); }

}  // namespace

TEST(Composition, DefaultEraseFillsTheClientAreaWithTheClassBrush)
{
    Spy spy;
    const HBRUSH brush = CreateSolidBrush(RGB(10, 20, 30));
    // The brush belongs to the class, so setting it through a hidden throwaway window reaches the
    // window created next.
    SetClassLongPtrW(spy.create(WS_POPUP, 0, 0, 1, 1), GCLP_HBRBACKGROUND, reinterpret_cast<LONG_PTR>(brush));
    const HWND hwnd = spy.create(WS_POPUP | WS_VISIBLE, 5, 6, 8, 4);
    // TRUE asks for the background to be erased, and UpdateWindow then paints at once without
    // waiting for the message loop.
    InvalidateRect(hwnd, nullptr, TRUE);
    UpdateWindow(hwnd);
    const PixelImage image = w32test::windowImage(hwnd);
    ASSERT_EQ(image.width, 8);
    // Image pixels hold red in the high colour byte, so RGB(10, 20, 30) reads 0x0A141E; a COLORREF
    // has red in the low byte.
    for (std::uint32_t pixel : image.pixels)
        ASSERT_EQ(pixel, 0x000A141Eu);
    // The screen context reads the composed screen in screen coordinates.
    const HDC screen = GetDC(nullptr);
    EXPECT_EQ(GetPixel(screen, 5, 6), RGB(10, 20, 30));
    // The window covers x 5 .. 12 and y 6 .. 9, so this is its last pixel and x = 13 is the first
    // one beyond it.
    EXPECT_EQ(GetPixel(screen, 12, 9), RGB(10, 20, 30));
    EXPECT_EQ(GetPixel(screen, 13, 9), RGB(0, 0, 0));  // the desktop
    EXPECT_EQ(GetDeviceCaps(screen, HORZRES), 1920);
    EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
    DestroyWindow(hwnd);
    DeleteObject(brush);
}

TEST(Composition, WindowsStackInZOrder)
{
    Spy spy;
    filledWindow(spy, RECT{0, 0, 10, 10}, RGB(255, 0, 0));
    filledWindow(spy, RECT{5, 5, 15, 15}, RGB(0, 0, 255));  // created later: on top
    const PixelImage screen = w32test::screenImage();
    EXPECT_EQ(screenAt(screen, 2, 2), kOpaque | 0xFF0000u);
    EXPECT_EQ(screenAt(screen, 7, 7), kOpaque | 0x0000FFu);
    EXPECT_EQ(screenAt(screen, 20, 20), kOpaque);
}

TEST(Composition, LayeredAlphaAndColourKey)
{
    Spy spy;
    filledWindow(spy, RECT{0, 0, 20, 10}, RGB(255, 255, 255));
    const HWND layered = filledWindow(spy, RECT{0, 0, 10, 10}, RGB(255, 0, 0), WS_EX_LAYERED);
    // Without attributes a layered window shows nothing yet.
    EXPECT_EQ(screenAt(w32test::screenImage(), 3, 3), 0xFFFFFFFFu);

    ASSERT_TRUE(SetLayeredWindowAttributes(layered, 0, 128, LWA_ALPHA));
    // Red over white at 128 of 255: red stays 255, green and blue become 255 * 127 / 255 = 127.
    // The tolerance of 1 allows for rounding.
    const std::uint32_t blended = screenAt(w32test::screenImage(), 3, 3);
    EXPECT_EQ(channel(blended, 16), 255);
    EXPECT_NEAR(channel(blended, 8), 127, 1);
    EXPECT_NEAR(channel(blended, 0), 127, 1);
    COLORREF key = 1;
    BYTE alpha = 0;
    DWORD flags = 0;
    ASSERT_TRUE(GetLayeredWindowAttributes(layered, &key, &alpha, &flags));
    EXPECT_EQ(alpha, 128);
    EXPECT_EQ(flags, LWA_ALPHA);

    // Black keyed out: the window below shows where the layered one is black.
    const HDC dc = GetDC(layered);
    const RECT hole{0, 0, 4, 10};
    FillRect(dc, &hole, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    ReleaseDC(layered, dc);
    // With LWA_COLORKEY alone the earlier alpha of 128 no longer applies, so the red at x = 6
    // comes out at full strength.
    ASSERT_TRUE(SetLayeredWindowAttributes(layered, RGB(0, 0, 0), 255, LWA_COLORKEY));
    const PixelImage screen = w32test::screenImage();
    EXPECT_EQ(screenAt(screen, 1, 1), 0xFFFFFFFFu);
    EXPECT_EQ(screenAt(screen, 6, 1), kOpaque | 0xFF0000u);

    // Only layered top-level windows take attributes.
    const HWND plain = filledWindow(spy, RECT{30, 0, 32, 2}, RGB(0, 0, 0));
    EXPECT_FALSE(SetLayeredWindowAttributes(plain, 0, 1, LWA_ALPHA));
}

TEST(Composition, PerPixelAlphaComposesAsPixmanOver)
{
    Spy spy;
    filledWindow(spy, RECT{0, 0, 16, 8}, RGB(40, 160, 220));
    const HWND layered = spy.create(WS_POPUP | WS_VISIBLE, 0, 0, 1, 1, nullptr, WS_EX_LAYERED);
    w32test::runUntilIdle();
    TestDib source(16, 8, false);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) {
            // Alpha runs 0 .. 255 over the 16 columns and c runs from 0 to alpha down the rows. No
            // channel exceeds alpha, as premultiplied pixels require: at (15, 7) alpha and red are
            // 255, green 0 and blue 127.
            const std::uint32_t a = static_cast<std::uint32_t>(x * 17), c = a * static_cast<std::uint32_t>(y) / 7;
            source.set(x, y, a << 24 | c << 16 | (a - c) << 8 | a / 2);  // premultiplied
        }
    const POINT at{0, 0}, from{0, 0};
    const SIZE size{16, 8};
    // The constant 200 scales the picture on top of its own per-pixel alpha.
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, 200, AC_SRC_ALPHA};
    // The window was created 1 x 1; this call gives it the 16 x 8 size, which the saved picture's
    // width confirms below.
    ASSERT_TRUE(UpdateLayeredWindow(layered, nullptr, &at, &size, source.dc, &from, 0, &blend, ULW_ALPHA));

    // The expected picture: pixman's OVER with the same constant alpha on the same pixels.
    std::vector<std::uint32_t> under(16 * 8, kOpaque | 0x28A0DCu), over(16 * 8);
    // The destination starts as the bottom window's colour, 0x28A0DC being RGB(40, 160, 220); the
    // source pixels are copied from the DIB.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            over[static_cast<std::size_t>(y * 16 + x)] = source.at(x, y);
    // The stride is in bytes: 16 pixels of 4 bytes make 64.
    pixman_image_t* src = pixman_image_create_bits(PIXMAN_a8r8g8b8, 16, 8, over.data(), 64);
    pixman_image_t* dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, 16, 8, under.data(), 64);
    // Pixman colours have 16 bits a channel; 257 widens a byte exactly, since 255 * 257 = 65535.
    const pixman_color_t constant{0, 0, 0, 200 * 257};
    pixman_image_t* mask = pixman_image_create_solid_fill(&constant);
    pixman_image_composite32(PIXMAN_OP_OVER, src, mask, dst, 0, 0, 0, 0, 0, 0, 16, 8);
    // The pixel memory belongs to the vectors, so the result stays readable in the destination
    // vector after the images are released.
    pixman_image_unref(src);
    pixman_image_unref(dst);
    pixman_image_unref(mask);

    const PixelImage screen = w32test::screenImage();
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(screenAt(screen, x, y), under[static_cast<std::size_t>(y * 16 + x)]) << x << "," << y;

    // The picture can be saved for a look.
    const std::string path = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/screen-" +
                             std::to_string(::getpid()) + ".png";
    // The process id in the name keeps test runs at the same time from sharing a file.
    ASSERT_TRUE(w32test::savePng(w32test::windowImage(layered), path.c_str()));
    cairo_surface_t* back = cairo_image_surface_create_from_png(path.c_str());
    EXPECT_EQ(cairo_image_surface_get_width(back), 16);
    cairo_surface_destroy(back);
    std::remove(path.c_str());
}
