/*
 * Builds one scene of layered windows twice, first on the in-memory HeadlessBackend and then on
 * the X server, and requires both to show the same colours. LayeredScene goes through the Win32
 * calls, so it lands on whichever back end is installed when it is constructed; the reference
 * scene must be gone before the back ends are switched. The reference pixels are checked against
 * fixed colours first, so two pictures that are wrong in the same way cannot pass.
 */
#include "x11_fixture.h"

#include "platform/w32/core/headless_backend.h"

#include <cstring>

using namespace w32;
using namespace w32test;

namespace x11test {
namespace {

// COLORREF keeps red in the low byte, while the captured images are compared as 0xRRGGBB: RGB(20,
// 120, 220) turns up below as 0x1478DC.
constexpr COLORREF frameColour = RGB(20, 120, 220);
constexpr COLORREF panelColour = RGB(200, 30, 40);
constexpr COLORREF keyColour = RGB(0, 255, 0);

// An opaque frame with layered panels it owns (so they stay above it): one colour-keyed with a
// key-coloured hole, one given premultiplied pixels whose left half is
// fully transparent. A third layered panel never gets a look.
struct LayeredScene {
    Spy spy;
    HWND frame = nullptr;
    HWND keyed = nullptr;
    HWND perPixel = nullptr;
    HWND unset = nullptr;

    LayeredScene()
    {
        // Installed before the windows exist so their first paints reach it. It compares with
        // members that are filled in as each create call returns, and it captures this, so the
        // scene must stay where it was built.
        spy.setHandler([this](HWND hwnd, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (message != WM_PAINT)
                return std::nullopt;
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            RECT client;
            GetClientRect(hwnd, &client);
            HBRUSH fill = CreateSolidBrush(hwnd == frame ? frameColour : panelColour);
            FillRect(dc, &client, fill);
            DeleteObject(fill);
            if (hwnd == keyed) {
                RECT hole{20, 15, 60, 45};
                HBRUSH key = CreateSolidBrush(keyColour);
                FillRect(dc, &hole, key);
                DeleteObject(key);
            }
            EndPaint(hwnd, &ps);
            return 0;
        });
        frame = spy.create(WS_POPUP | WS_VISIBLE, 30, 40, 260, 160);
        keyed = spy.create(WS_POPUP | WS_VISIBLE, 50, 60, 80, 60, frame, WS_EX_LAYERED);
        perPixel = spy.create(WS_POPUP | WS_VISIBLE, 150, 60, 80, 60, frame, WS_EX_LAYERED);
        unset = spy.create(WS_POPUP | WS_VISIBLE, 100, 140, 60, 40, frame, WS_EX_LAYERED);
        runUntilIdle();
        SetLayeredWindowAttributes(keyed, keyColour, 255, LWA_COLORKEY);

        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = 80;
        // Negative height makes the rows run from the top down, and 32-bit rows need no padding,
        // so one running index covers the bitmap.
        info.bmiHeader.biHeight = -60;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        HDC source = CreateCompatibleDC(nullptr);
        HGDIOBJ previous = SelectObject(source, bitmap);
        auto* pixels = static_cast<std::uint32_t*>(bits);
        // The column is i % 80: i = 85 is column 5 and transparent, i = 130 is column 50 and
        // opaque. With alpha 255 the premultiplied colour equals the plain one.
        for (int i = 0; i < 80 * 60; ++i)
            pixels[i] = i % 80 < 40 ? 0u : 0xFF10C050u;
        const POINT from{0, 0};
        const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        UpdateLayeredWindow(perPixel, nullptr, nullptr, nullptr, source, &from, 0, &blend, ULW_ALPHA);
        SelectObject(source, previous);
        DeleteDC(source);
        DeleteObject(bitmap);
        runUntilIdle();
    }
    ~LayeredScene()
    {
        // Owned panels go before their owner; IsWindow skips handles that are null or already
        // destroyed.
        for (HWND w : {unset, perPixel, keyed, frame})
            if (IsWindow(w))
                DestroyWindow(w);
    }
};

constexpr RECT sceneArea{30, 40, 290, 200};

// The point is in screen coordinates and must lie inside sceneArea. (90, 90) becomes (90 - 40) *
// 260 + (90 - 30) = 13060.
std::uint32_t at(const PixelImage& image, int x, int y)
{
    return image.pixels[static_cast<std::size_t>(y - sceneArea.top) * image.width + (x - sceneArea.left)] & 0xFFFFFF;
}

TEST_F(X11Test, LayeredWindowsShowTheSamePixelsAsTheHeadlessScreen)
{
    HeadlessBackend headless;
    installBackend(&headless);
    PixelImage expected;
    {
        LayeredScene scene;
        // The composed screen, layered windows by their looks.
        const PixelImage screen = screenImage();
        expected.width = sceneArea.right - sceneArea.left;
        expected.height = sceneArea.bottom - sceneArea.top;
        for (int y = sceneArea.top; y < sceneArea.bottom; ++y)
            for (int x = sceneArea.left; x < sceneArea.right; ++x)
                expected.pixels.push_back(screen.pixels[static_cast<std::size_t>(y) * screen.width + x]);
    }
    runUntilIdle();
    // Switched back before the first ASSERT, which would leave the function while the local
    // headless back end was still installed.
    installBackend(m_backend.get());
    // The reference itself: the key's hole, the transparent half and the
    // panel without a look show the frame beneath.
    ASSERT_EQ(at(expected, 50 + 40, 60 + 30), 0x1478DCu);
    ASSERT_EQ(at(expected, 50 + 5, 60 + 5), 0xC81E28u);
    ASSERT_EQ(at(expected, 150 + 10, 60 + 10), 0x1478DCu);
    ASSERT_EQ(at(expected, 150 + 60, 60 + 10), 0x10C050u);
    ASSERT_EQ(at(expected, 100 + 10, 140 + 10), 0x1478DCu);

    LayeredScene scene;
    PixelImage shown;
    EXPECT_TRUE(waitUntil([&] {
        shown = m_backend->grabScreen(sceneArea);
        return sameColours(shown, expected);
    }));
    for (auto [x, y] : {std::pair{90, 90}, {55, 65}, {160, 70}, {210, 70}, {110, 150}})
        EXPECT_EQ(at(shown, x, y), at(expected, x, y)) << x << "," << y;
}

}  // namespace
}  // namespace x11test
