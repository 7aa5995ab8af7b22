// The brush pad in the running program on a private Xvfb, driven with
// xdotool: Window > Brush Puck shows and hides it, the item's check mark
// following; and a pad that was never placed starts clear of the tool pane
// docked across the top. Skipped without Xvfb and xdotool.
#include "platform/w32/menus/menu_tracking.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

// Last: Xlib's macros would rename words in the headers above.
#include "app/program/tests/painting_program_x11.h"
#include "app/program/tests/pane_windows_x11.h"

using namespace x11_session;

namespace {

// The viewable top-level windows.
std::vector<Window> shownWindows(Display* display)
{
    std::vector<Window> shown;
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return shown;
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable)
            shown.push_back(children[i]);
    }
    if (children)
        XFree(children);
    return shown;
}

class ProgramBrushPuckMenuX11 : public PaintingProgramX11 {
protected:
    void prepare(const PrivateEnvironment& env) override
    {
        writePreferences(env,
                         "<point name=\"Brush Resize Pad Position\" value=\"400,300\" default=\"92,32767\"/>\n"
                         "<bool name=\"Brush Resize Pad Visible\" value=\"false\" default=\"true\"/>\n");
    }
    // Pixels that are not white about the pad's centre.
    int padPixels() const
    {
        const ScreenPart around = readScreen(m_display, kPadCentreX - 40, kPadCentreY - 40, 80, 80);
        return int(
            std::count_if(around.pixels.begin(), around.pixels.end(), [](std::uint32_t p) { return p != 0xFFFFFFu; }));
    }
    // Opens the Window menu with Brush Puck, its fourth item, selected and
    // answers whether its check mark shows: something in the item's check
    // column that differs from the item's own background. The menu stays
    // open for the next key.
    bool openMenuAtBrushPuck()
    {
        const std::vector<Window> before = shownWindows(m_display);
        Window popup = 0;
        for (int attempt = 0; attempt < 3 && !popup; ++attempt) {
            EXPECT_EQ(xdotool({"key", "alt+w", "Down", "Down", "Down"}), 0);
            eventually([&] {
                for (Window w : shownWindows(m_display))
                    if (w != m_window && std::find(before.begin(), before.end(), w) == before.end())
                        popup = w;
                return popup != 0;
            });
        }
        EXPECT_NE(popup, 0u) << "no Window menu";
        const int top = w32::detail::kPopupBorder + 3 * w32::detail::kPopupItemHeight;
        bool marked = false;
        // The selection's highlight reaches the item before the key is done.
        eventually([&] {
            const ScreenPart menu = windowImage(popup);
            if (menu.pixels.empty())
                return false;
            const std::uint32_t background = menu.at(menu.x + w32::detail::kPopupBorder + 1, menu.y + top + 2);
            // Drawn once the item's label shows right of the check column.
            bool labelled = false;
            marked = false;
            for (int y = top + 2; y < top + w32::detail::kPopupItemHeight - 2; ++y) {
                for (int x = w32::detail::kPopupBorder + 2; x < w32::detail::kPopupBorder + 20; ++x)
                    marked |= menu.at(menu.x + x, menu.y + y) != background;
                for (int x = w32::detail::kPopupBorder + 26; x < w32::detail::kPopupBorder + 60; ++x)
                    labelled |= menu.at(menu.x + x, menu.y + y) != background;
            }
            return labelled;
        });
        return marked;
    }

    // The pad stored at (400, 300) of the view: its centre on the screen of
    // the frame the fixture opens (as the readout test has it).
    static constexpr int kPadCentreX = 454, kPadCentreY = 364;
};

TEST_F(ProgramBrushPuckMenuX11, TheItemShowsAndHidesThePadAndItsCheckFollows)
{
    EXPECT_EQ(padPixels(), 0) << "the pad stored hidden shows";
    EXPECT_FALSE(openMenuAtBrushPuck());
    ASSERT_EQ(xdotool({"key", "Return"}), 0);
    EXPECT_TRUE(eventually([&] { return padPixels() > 2000; })) << padPixels();

    EXPECT_TRUE(openMenuAtBrushPuck());
    ASSERT_EQ(xdotool({"key", "Return"}), 0);
    EXPECT_TRUE(eventually([&] { return padPixels() == 0; })) << padPixels();

    EXPECT_FALSE(openMenuAtBrushPuck());
    ASSERT_EQ(xdotool({"key", "Escape", "Escape"}), 0);
}

class ProgramBrushPadPlaceX11 : public PaintingProgramX11 {
protected:
    void prepare(const PrivateEnvironment& env) override
    {
        writePreferences(env, "<bool name=\"Tool Palette Visible\" value=\"true\" default=\"true\"/>\n");
    }
};

TEST_F(ProgramBrushPadPlaceX11, APadNeverPlacedStartsBelowTheToolPaneAcrossTheTop)
{
    PaneFrame pane;
    ASSERT_TRUE(eventually([&] {
        return (pane = findPaneWindow(m_display, m_window,
                                      [&](const PaneFrame& f) { return f.width > f.height && f.y < m_top + 150; }))
            .found();
    })) << output();
    // The pad's columns, 92 from the canvas's left edge, lie under the pane.
    const int left = m_left + 100, right = m_left + 170;
    ASSERT_LT(pane.x, left);
    ASSERT_GT(pane.x + pane.width, right);
    const int below = pane.y + pane.height;
    // Below the pane's window its docked rim, then the first white row of
    // the pad's columns, then the pad.
    int clear = -1;
    std::vector<int> padRows;
    eventually([&] {
        const ScreenPart band = readScreen(m_display, left, below, right - left, 200);
        clear = -1;
        padRows.clear();
        for (int y = 0; y < band.height; ++y) {
            bool white = true;
            for (int x = 0; x < band.width; ++x)
                white &= band.pixels[std::size_t(y) * band.width + x] == 0xFFFFFFu;
            if (clear < 0 && white)
                clear = y;
            else if (clear >= 0 && !white)
                padRows.push_back(y);
        }
        return padRows.size() > 80;
    });
    ASSERT_GE(clear, 0) << "nothing white below the pane";
    EXPECT_LE(clear, 6) << "something hangs under the pane";
    EXPECT_GT(padRows.size(), 80u) << "the pad shows whole in " << padRows.size() << " rows below the pane";
}

}  // namespace
