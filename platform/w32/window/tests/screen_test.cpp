#include "platform/w32/core/headless_backend.h"
#include "platform/w32/testing/w32test.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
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
