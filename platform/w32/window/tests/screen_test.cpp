#include "platform/w32/core/headless_backend.h"
#include "platform/w32/testing/w32test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

using namespace w32;

TEST(Screen, DefaultIsOneFullHdMonitorWithATaskBar)
{
    const HMONITOR m = MonitorFromPoint(POINT{5, 5}, MONITOR_DEFAULTTONULL);
    MONITORINFOEXW info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetMonitorInfoW(m, &info));
    EXPECT_EQ(info.rcMonitor.right, 1920);
    EXPECT_EQ(info.rcMonitor.bottom, 1080);
    EXPECT_EQ(info.rcWork.bottom, 1040);
    EXPECT_EQ(info.dwFlags, MONITORINFOF_PRIMARY);
    EXPECT_EQ(std::u16string(info.szDevice), u"\\\\.\\DISPLAY1");
    EXPECT_EQ(MonitorFromPoint(POINT{5000, 5}, MONITOR_DEFAULTTONULL), nullptr);
    EXPECT_EQ(MonitorFromPoint(POINT{5000, 5}, MONITOR_DEFAULTTONEAREST), m);
    RECT work;
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
    EXPECT_EQ(work.bottom, 1040);
}

TEST(Screen, ScreensVariableGivesSeveralMonitors)
{
    EXPECT_TRUE(parseScreens("1920x1080;abc").empty());
    EXPECT_TRUE(parseScreens("0x1080").empty());
    ::setenv("QM_W32_SCREENS", "1920x1080;1280x1024+1920+-200", 1);
    HeadlessBackend twoScreens;
    installBackend(&twoScreens);
    EXPECT_EQ(GetSystemMetrics(SM_CMONITORS), 2);
    EXPECT_EQ(GetSystemMetrics(SM_XVIRTUALSCREEN), 0);
    EXPECT_EQ(GetSystemMetrics(SM_YVIRTUALSCREEN), -200);
    EXPECT_EQ(GetSystemMetrics(SM_CXVIRTUALSCREEN), 3200);
    EXPECT_EQ(GetSystemMetrics(SM_CYVIRTUALSCREEN), 1280);

    w32test::Spy spy;
    const HWND w = spy.create(WS_POPUP, 2000, 100, 300, 200);
    MONITORINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetMonitorInfoW(MonitorFromWindow(w, MONITOR_DEFAULTTONULL), &info));
    EXPECT_EQ(info.rcMonitor.left, 1920);
    EXPECT_EQ(info.rcWork.bottom, 1024 - 200 - 40);
    EXPECT_EQ(info.dwFlags, 0u);
    ShowWindow(w, SW_SHOWMAXIMIZED);  // fills the work area of its monitor
    RECT r;
    GetWindowRect(w, &r);
    EXPECT_EQ(r.left, 1920);
    EXPECT_EQ(r.bottom, 1024 - 200 - 40);
    EXPECT_TRUE(IsZoomed(w));
    DestroyWindow(w);
    installBackend(nullptr);
    ::unsetenv("QM_W32_SCREENS");
}

namespace {

RECT virtualScreenMetrics()
{
    const int left = GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    return RECT{left, top, left + GetSystemMetrics(SM_CXVIRTUALSCREEN), top + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

void expectRect(const RECT& actual, const RECT& expected)
{
    EXPECT_EQ(actual.left, expected.left);
    EXPECT_EQ(actual.top, expected.top);
    EXPECT_EQ(actual.right, expected.right);
    EXPECT_EQ(actual.bottom, expected.bottom);
}

// A back end whose monitors change without its knowing, as a display
// server's may: the virtual screen must be built from them on every call.
struct ChangingScreens : HeadlessBackend {
    std::vector<MonitorDescription> current;
    std::vector<MonitorDescription> monitors() override { return current; }
    RECT virtualScreen() override { return Backend::virtualScreen(); }
};

MonitorDescription monitorAt(RECT r) { return MonitorDescription{r, r, false, {}}; }

}  // namespace

// The union of every monitor, the primary one anywhere among them, follows
// whichever back end is installed and goes back to the default after.
TEST(Screen, VirtualScreenIsTheInstalledMonitorsUnion)
{
    const struct {
        const char* screens;
        RECT bounds;
    } layouts[] = {
        {"800x600", {0, 0, 800, 600}},
        {"1920x1080;1280x1024+1920+-200", {0, -200, 3200, 1080}},
        {"1920x1080;1920x1080+-1920+300", {-1920, 0, 1920, 1380}},
        {"800x600+100+100;1024x768+-1024+-768;640x480+2000+2000", {-1024, -768, 2640, 2480}},
    };
    // The default back end is made on first use, before any layout is set.
    expectRect(virtualScreenMetrics(), RECT{0, 0, 1920, 1080});
    for (const auto& layout : layouts) {
        SCOPED_TRACE(layout.screens);
        ::setenv("QM_W32_SCREENS", layout.screens, 1);
        HeadlessBackend screens;
        installBackend(&screens);
        expectRect(virtualScreenMetrics(), layout.bounds);
        // The kept bounds against those built from the monitor list.
        expectRect(screens.virtualScreen(), boundsOfMonitors(screens.monitors()));
        installBackend(nullptr);
    }
    ::unsetenv("QM_W32_SCREENS");
    expectRect(virtualScreenMetrics(), RECT{0, 0, 1920, 1080});
}

TEST(Screen, VirtualScreenFollowsMonitorsAddedMovedAndRemoved)
{
    ChangingScreens screens;
    screens.current = {monitorAt({0, 0, 1920, 1080})};
    installBackend(&screens);
    expectRect(virtualScreenMetrics(), RECT{0, 0, 1920, 1080});
    screens.current.push_back(monitorAt({1920, -200, 3200, 824}));
    expectRect(virtualScreenMetrics(), RECT{0, -200, 3200, 1080});
    screens.current[1].monitor = RECT{-1280, 500, 0, 1524};
    expectRect(virtualScreenMetrics(), RECT{-1280, 0, 1920, 1524});
    screens.current.pop_back();
    expectRect(virtualScreenMetrics(), RECT{0, 0, 1920, 1080});
    installBackend(nullptr);
}

TEST(Screen, TitleBarSitsInsideTheFrame)
{
    w32test::Spy spy;
    const HWND w = spy.create(WS_OVERLAPPEDWINDOW, 100, 100, 400, 300);
    TITLEBARINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetTitleBarInfo(w, &info));
    EXPECT_EQ(info.rcTitleBar.left, 108);
    EXPECT_EQ(info.rcTitleBar.top, 108);
    EXPECT_EQ(info.rcTitleBar.bottom, 100 + 8 + 23);
    const HWND plain = spy.create(WS_POPUP, 0, 0, 10, 10);
    ASSERT_TRUE(GetTitleBarInfo(plain, &info));
    EXPECT_TRUE(info.rgstate[0] & STATE_SYSTEM_INVISIBLE);
}

TEST(Screen, PresentedImagesShowInTheScreenGrab)
{
    HeadlessBackend* backend = headlessBackend();
    PixelImage image;
    image.width = 2;
    image.height = 1;
    image.pixels = {0xFF0000FFu, 0xFF00FF00u};
    backend->present(nullptr, RECT{10, 20, 12, 21}, rowsOf(image));
    const PixelImage grab = backend->grabScreen(RECT{9, 20, 12, 21});
    EXPECT_EQ(grab.pixels, (std::vector<std::uint32_t>{0, 0xFF0000FFu, 0xFF00FF00u}));
}

TEST(Screen, ImagesAndGrabsOverTheScreensEdgesKeepOnlyWhatIsOnIt)
{
    ::setenv("QM_W32_SCREENS", "1920x1080", 1);
    HeadlessBackend backend;  // one screen at the origin
    ::unsetenv("QM_W32_SCREENS");
    PixelImage image;
    image.width = 3;
    image.height = 2;
    image.pixels = {1, 2, 3, 4, 5, 6};
    // Over the top-left corner: only the bottom-right pixel lands.
    backend.present(nullptr, RECT{-2, -1, 1, 1}, rowsOf(image));
    // Over the bottom-right corner: only the top-left pixel lands.
    backend.present(nullptr, RECT{1919, 1079, 1922, 1081}, rowsOf(image));
    EXPECT_EQ(backend.grabScreen(RECT{-1, -1, 2, 1}).pixels, (std::vector<std::uint32_t>{0, 0, 0, 0, 6, 0}));
    EXPECT_EQ(backend.grabScreen(RECT{1918, 1078, 1921, 1080}).pixels, (std::vector<std::uint32_t>{0, 0, 0, 0, 1, 0}));
    // Wholly off the screen: nothing lands, nothing is read.
    backend.present(nullptr, RECT{-10, -10, -7, -8}, rowsOf(image));
    EXPECT_EQ(backend.grabScreen(RECT{-10, -10, -7, -8}).pixels, std::vector<std::uint32_t>(6, 0));
}

namespace {

// The colours of a screen grab, without the alpha byte the windows' images carry.
std::vector<std::uint32_t> colours(const PixelImage& image)
{
    std::vector<std::uint32_t> result;
    for (std::uint32_t pixel : image.pixels)
        result.push_back(pixel & 0xFFFFFF);
    return result;
}

}  // namespace

// A top-level window that leaves its place (destroyed, hidden, minimised,
// moved away) gives the screen back to what it covered, from their images.
TEST(Screen, WhatAWindowCoveredShowsAgainWhenItLeaves)
{
    w32test::Spy spy;
    HWND frame = nullptr;
    spy.setHandler([&](HWND hwnd, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message != WM_PAINT)
            return std::nullopt;
        w32test::paintSolid(hwnd, hwnd == frame ? RGB(20, 120, 220) : RGB(240, 240, 0));
        return 0;
    });
    frame = spy.create(WS_POPUP | WS_VISIBLE, 40, 30, 300, 200);
    w32test::runUntilIdle();
    HeadlessBackend* backend = headlessBackend();
    constexpr RECT area{0, 0, 400, 300};
    const std::vector<std::uint32_t> before = colours(backend->grabScreen(area));
    ASSERT_EQ(before[100 * 400 + 100], 0x1478DCu);

    const std::vector<std::pair<const char*, std::function<void(HWND)>>> leaving = {
        {"destroyed", [](HWND cover) { DestroyWindow(cover); }},
        {"hidden", [](HWND cover) { ShowWindow(cover, SW_HIDE); }},
        {"minimised", [](HWND cover) { ShowWindow(cover, SW_MINIMIZE); }},
        {"moved away", [](HWND cover) { MoveWindow(cover, 600, 500, 120, 80, TRUE); }},
    };
    for (const auto& [how, leave] : leaving) {
        const HWND cover = spy.create(WS_POPUP | WS_VISIBLE, 80, 60, 120, 80);
        w32test::runUntilIdle();
        ASSERT_EQ(colours(backend->grabScreen(area))[100 * 400 + 100], 0xF0F000u) << how;
        leave(cover);
        w32test::runUntilIdle();
        EXPECT_EQ(colours(backend->grabScreen(area)), before) << how;
        DestroyWindow(cover);
        w32test::runUntilIdle();
    }
}

// Images presented with a keep are held, not copied: whatever lands later
// still lands over them in order, and what a later image wholly covers is
// let go. Keeps are let go at a present, never at a grab.
TEST(Screen, HeldImagesLandInTheOrderPresentedAndAreLetGoWhenCovered)
{
    ::setenv("QM_W32_SCREENS", "1920x1080", 1);
    HeadlessBackend backend;
    ::unsetenv("QM_W32_SCREENS");
    const auto held = [](std::vector<std::uint32_t> pixels) {
        auto memory = std::make_shared<std::vector<std::uint32_t>>(std::move(pixels));
        PixelRows rows{memory->data(), static_cast<int>(memory->size()), 1, 0, memory};
        return rows;
    };
    PixelImage nine;
    nine.width = nine.height = 1;
    nine.pixels = {9};
    const PixelRows first = held({1, 2, 3});
    backend.present(nullptr, RECT{10, 0, 13, 1}, first);
    backend.present(nullptr, RECT{11, 0, 12, 1}, rowsOf(nine));  // copied, over the held one
    backend.present(nullptr, RECT{12, 0, 13, 1}, held({7}));
    EXPECT_EQ(backend.grabScreen(RECT{9, 0, 14, 1}).pixels, (std::vector<std::uint32_t>{0, 1, 9, 7, 0}));
    EXPECT_EQ(first.keep.use_count(), 2);  // written at the grab, still held
    backend.present(nullptr, RECT{10, 0, 11, 1}, rowsOf(nine));
    EXPECT_EQ(first.keep.use_count(), 1);
    EXPECT_EQ(backend.grabScreen(RECT{9, 0, 14, 1}).pixels, (std::vector<std::uint32_t>{0, 9, 9, 7, 0}));

    const PixelRows under = held({4, 5});
    backend.present(nullptr, RECT{20, 0, 22, 1}, under);
    ASSERT_EQ(under.keep.use_count(), 2);
    backend.present(nullptr, RECT{19, 0, 23, 1}, held({6, 6, 6, 6}));
    EXPECT_EQ(under.keep.use_count(), 1);
    EXPECT_EQ(backend.grabScreen(RECT{19, 0, 23, 1}).pixels, std::vector<std::uint32_t>(4, 6));
}

namespace {

// A memory context over a 32-bit bitmap of one colour.
struct SolidPicture {
    SolidPicture(int width, int height, COLORREF colour)
    {
        dc = CreateCompatibleDC(nullptr);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        old = SelectObject(dc, bitmap);
        const HBRUSH brush = CreateSolidBrush(colour);
        const RECT all{0, 0, width, height};
        FillRect(dc, &all, brush);
        DeleteObject(brush);
    }
    ~SolidPicture()
    {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ old;
};

// Whether an image is of colour `in` inside a rectangle and `out` elsewhere.
bool showsOnly(const PixelImage& image, const RECT& inside, COLORREF inColour, COLORREF outColour)
{
    // The images' words hold red in bits 16 to 23.
    const auto word = [](COLORREF c) {
        return static_cast<std::uint32_t>(GetRValue(c)) << 16 | GetGValue(c) << 8 | GetBValue(c);
    };
    const std::uint32_t in = word(inColour), out = word(outColour);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const bool within = x >= inside.left && x < inside.right && y >= inside.top && y < inside.bottom;
            if ((image.pixels[static_cast<std::size_t>(y * image.width + x)] & 0xFFFFFF) != (within ? in : out))
                return false;
        }
    return true;
}

}  // namespace

// The screen holds a window's whole image as it was presented while the
// window draws its next frame, whole or an area of it; a resize keeps what both
// sizes share.
TEST(Screen, AWindowDrawingAgainLeavesThePresentedFrameOnTheScreen)
{
    w32test::Spy spy;
    spy.setHandler([](HWND hwnd, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_ERASEBKGND)
            return 1;
        if (message != WM_PAINT)
            return std::nullopt;
        PAINTSTRUCT ps;
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    });
    constexpr int width = 40, height = 30;
    const HWND w = spy.create(WS_POPUP | WS_VISIBLE, 100, 50, width, height);
    w32test::runUntilIdle();
    HeadlessBackend* backend = headlessBackend();
    const auto screen = [&] { return backend->grabScreen(RECT{100, 50, 100 + width, 50 + height}); };
    constexpr RECT none{0, 0, 0, 0}, area{5, 6, 25, 16};
    // Whole frames in turn: each one is drawn before the last leaves the screen.
    const COLORREF frames[] = {RGB(200, 0, 0), RGB(0, 200, 0), RGB(0, 0, 200), RGB(200, 200, 0)};
    COLORREF shown = 0;
    for (COLORREF colour : frames) {
        SolidPicture picture(width, height, colour);
        HDC dc = GetDC(w);
        ASSERT_TRUE(BitBlt(dc, 0, 0, width, height, picture.dc, 0, 0, SRCCOPY));
        if (shown) {
            EXPECT_TRUE(showsOnly(screen(), none, 0, shown)) << std::hex << colour;
        }
        EXPECT_TRUE(showsOnly(w32test::windowImage(w), none, 0, colour)) << std::hex << colour;
        ReleaseDC(w, dc);
        shown = colour;
    }
    EXPECT_TRUE(showsOnly(screen(), none, 0, shown));
    // An area of a frame, by a copy and by drawing: the rest stays as presented
    // in the window's image and on the screen.
    const COLORREF over = RGB(0, 90, 90);
    {
        SolidPicture picture(width, height, over);
        HDC dc = GetDC(w);
        ASSERT_TRUE(
            BitBlt(dc, area.left, area.top, area.right - area.left, area.bottom - area.top, picture.dc, 0, 0, SRCCOPY));
        EXPECT_TRUE(showsOnly(screen(), none, 0, shown));
        EXPECT_TRUE(showsOnly(w32test::windowImage(w), area, over, shown));
        ReleaseDC(w, dc);
        EXPECT_TRUE(showsOnly(screen(), area, over, shown));
    }
    {
        SolidPicture picture(width, height, RGB(9, 9, 9));
        HDC dc = GetDC(w);
        ASSERT_TRUE(BitBlt(dc, 0, 0, width, height, picture.dc, 0, 0, SRCCOPY));
        ReleaseDC(w, dc);
        dc = GetDC(w);
        const HBRUSH brush = CreateSolidBrush(over);
        FillRect(dc, &area, brush);
        DeleteObject(brush);
        EXPECT_TRUE(showsOnly(screen(), none, 0, RGB(9, 9, 9)));
        EXPECT_TRUE(showsOnly(w32test::windowImage(w), area, over, RGB(9, 9, 9)));
        ReleaseDC(w, dc);
        EXPECT_TRUE(showsOnly(screen(), area, over, RGB(9, 9, 9)));
    }
    // A copy that misses one column of the window keeps that column.
    {
        SolidPicture picture(width, height, RGB(50, 60, 70));
        HDC dc = GetDC(w);
        ASSERT_TRUE(BitBlt(dc, 1, 0, width, height, picture.dc, 0, 0, SRCCOPY));
        ReleaseDC(w, dc);
        const PixelImage image = w32test::windowImage(w);
        EXPECT_TRUE(showsOnly(image, RECT{1, 0, width, height}, RGB(50, 60, 70), RGB(9, 9, 9)));
        EXPECT_TRUE(showsOnly(screen(), RECT{1, 0, width, height}, RGB(50, 60, 70), RGB(9, 9, 9)));
    }
    // Presented whole, then made larger: the window's image keeps what both
    // sizes share, and the screen what was presented.
    {
        SolidPicture picture(width, height, frames[0]);
        HDC dc = GetDC(w);
        ASSERT_TRUE(BitBlt(dc, 0, 0, width, height, picture.dc, 0, 0, SRCCOPY));
        ReleaseDC(w, dc);
        SetWindowPos(w, nullptr, 0, 0, width + 10, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        w32test::runUntilIdle();
        PixelImage image = w32test::windowImage(w);
        ASSERT_EQ(image.width, width + 10);
        // What both sizes share, as an image of the old size.
        for (int y = 0; y < height; ++y)
            std::copy_n(image.pixels.begin() + y * (width + 10), width, image.pixels.begin() + y * width);
        image.width = width;
        image.pixels.resize(static_cast<std::size_t>(width * height));
        EXPECT_TRUE(showsOnly(image, none, 0, frames[0]));
        EXPECT_TRUE(showsOnly(screen(), none, 0, frames[0]));
    }
    DestroyWindow(w);
}
