// The floating brush palette of the running program on a private Xvfb, with
// the palette UI forced and the panes off: the "Brushes" window opens just
// inside the main window's top-left corner, a click on the Marker's icon in the Basic set makes the
// next stroke that brush's width, and a click on the set's arrow collapses
// it to its title bar, so the next set's title follows at once (pixels read
// off the screen). Skipped without Xvfb and xdotool.
#include "brushes/library/brush_library.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>

// Last: Xlib's macros would rename words in the headers above.
#include "app/program/tests/painting_program_x11.h"

using namespace x11_session;

namespace {

// Three columns of 40-pixel cells, 3 apart.
constexpr int kClientWidth = 3 * 43;
// From the client's top: the header (25 grey rows over a dark one), the
// Basic set's title bar of 17 with its centred arrow, 3 rows of page, then
// the first row of icons.
constexpr int kHeaderRows = 25;
constexpr std::uint32_t kHeaderGrey = 0x868484u, kHeaderLine = 0x370000u, kPage = 0xF0F0F0u;
constexpr int kArrow[2] = {64, 34};
constexpr int kBelowTitle = 26 + 17 + 1;
constexpr int kFirstIconTop = 26 + 20, kCell = 43;
// The Marker is the third brush of the Basic set.
constexpr int kMarker = 2;

class ProgramBrushPaletteX11 : public PaletteUiProgramX11 {
protected:
    void prepare(const PrivateEnvironment& env) override
    {
        writePreferences(env, "<bool name=\"Brush Palette Visible\" value=\"true\" default=\"true\"/>\n");
    }
    // The window as the screen shows it: its factory sets reach below the
    // screen's bottom edge.
    ScreenPart paletteShown(Window palette) const
    {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(m_display, palette, &attributes))
            return {};
        int x = 0, y = 0;
        Window unused = 0;
        XTranslateCoordinates(m_display, palette, DefaultRootWindow(m_display), 0, 0, &x, &y, &unused);
        const int screenHeight = DisplayHeight(m_display, DefaultScreen(m_display));
        return readScreen(m_display, x, y, attributes.width, std::min(attributes.height, screenHeight - y));
    }
    // The client area's top-left corner on the screen: below the frame's
    // caption, where the header's grey rows end in their dark line.
    bool findClient(Window palette, int& left, int& top) const
    {
        const ScreenPart shown = paletteShown(palette);
        if (shown.width < kClientWidth)
            return false;
        left = shown.x + (shown.width - kClientWidth) / 2;
        // Between the resize and the properties buttons.
        const int x = left + 35;
        for (int y = shown.y; y + kHeaderRows < shown.y + shown.height; ++y) {
            bool header = true;
            for (int row = 0; row < kHeaderRows && header; ++row)
                header = (shown.at(x, y + row) & 0xFFFFFFu) == kHeaderGrey;
            if (header && (shown.at(x, y + kHeaderRows) & 0xFFFFFFu) == kHeaderLine) {
                top = y;
                return true;
            }
        }
        return false;
    }
    // Painted pixels (red below 200) of the screen's column at x within 60
    // of y.
    int strokeWidth(int x, int y)
    {
        std::istringstream read(
            commandOutput("/usr/bin/python3 -c \"import sys\n"
                          "from PIL import ImageGrab\n"
                          "im = ImageGrab.grab(xdisplay=sys.argv[1]).convert('RGB')\n"
                          "x, y = int(sys.argv[2]), int(sys.argv[3])\n"
                          "print(sum(1 for j in range(y - 60, y + 61) if im.getpixel((x, j))[0] < "
                          "200))\n"
                          "\" '" +
                          m_xvfb->name() + "' " + std::to_string(x) + " " + std::to_string(y)));
        int stroke = -1;
        read >> stroke;
        return stroke;
    }
    int strokeAcross(int y)
    {
        drag(m_left + 300, m_left + 800, y, 10);
        EXPECT_TRUE(eventually([&] { return darkestNear(window(), m_left + 550, y) < kDark; })) << output();
        settledWindow();
        return strokeWidth(m_left + 550, y);
    }
};

TEST_F(ProgramBrushPaletteX11, ItOpensInsideTheMainWindowsCornerItsIconsChooseTheBrushAndItsArrowCollapsesTheSet)
{
    Window palette = 0;
    ASSERT_TRUE(eventually([&] { return (palette = findViewableWindow(m_display, "Brushes")) != 0; })) << output();
    int left = 0, top = 0;
    ASSERT_TRUE(eventually([&] { return findClient(palette, left, top); })) << "no palette header\n" << output();
    // Never placed: 4 pixels right of the client area's left edge, 16 below
    // its top (the menu bar's and the palette's own caption above).
    EXPECT_GT(left, m_left);
    EXPECT_LT(left, m_left + 20);
    EXPECT_GT(top, m_top);
    EXPECT_LT(top, m_top + 120);

    // The Marker of the factory library, and its size.
    ZnBrushLibrary& library = ZnBrushLibrary::instance();
    library.buildDefaultGroups();
    ASSERT_EQ(library.commandAt(0, kMarker), kMarker);
    const float radius = library.brushForCommand(kMarker).paint.maxRadius;

    const int before = strokeAcross(middleY() - 100);
    ASSERT_EQ(xdotool({"mousemove", std::to_string(left + kMarker * kCell + 20),
                       std::to_string(top + kFirstIconTop + 20), "click", "1"}),
              0);
    parkPointer();
    const int stroke = strokeAcross(middleY());
    // Its dabs are the radius across, a little less where the soft edges fade.
    EXPECT_GE(stroke, int(2 * radius) - 8) << "radius " << radius << ", before " << before;
    EXPECT_LE(stroke, int(2 * radius) + 2) << "radius " << radius;
    EXPECT_GT(std::abs(stroke - before), 8) << "the brush did not change";

    // Below the Basic set's title bar lies the page until the set collapses;
    // then the next set's title bar is there.
    const auto belowTitle = [&] { return paletteShown(palette).at(left + 2, top + kBelowTitle) & 0xFFFFFFu; };
    EXPECT_EQ(belowTitle(), kPage);
    ASSERT_EQ(xdotool({"mousemove", std::to_string(left + kArrow[0]), std::to_string(top + kArrow[1]), "click", "1"}),
              0);
    EXPECT_TRUE(eventually([&] { return belowTitle() != kPage; })) << output();
    EXPECT_LT((belowTitle() >> 16) & 0xFFu, 200u) << "a title bar's grey";
}

}  // namespace
