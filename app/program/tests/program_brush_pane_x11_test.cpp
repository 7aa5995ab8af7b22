// The brush pane in the running program on a private Xvfb, driven with
// xdotool and read back by PIL: on a first start it stands at the frame's
// left edge, 83 wide, a click on its second quick brush makes the next
// stroke that brush's width, and its library toggle opens the library panel
// beside the column. Skipped without Xvfb and xdotool.
#include "brushes/library/brush_library.h"
#include "foundation/files/tests/file_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>

// Last: Xlib's macros would rename words in the headers above.
#include "app/program/tests/painting_program_x11.h"
#include "app/program/tests/pane_windows_x11.h"

using namespace x11_session;

namespace {

constexpr int kPaneWidth = 83;
// From the pane's top: the title bar and the bar of toggles, then the cells
// of 40, the first quick brushes at the left.
constexpr int kFirstCellTop = 18 + 40, kCell = 40;
// The middle of the library toggle, the right one of the bar's two.
constexpr int kLibraryToggle[2] = {46 + 15, 18 + 10 + 10};

class ProgramBrushPaneX11 : public PaintingProgramX11 {
protected:
    void prepare(const PrivateEnvironment& env) override
    {
        writePreferences(env, "<bool name=\"Brush Palette Visible\" value=\"true\" default=\"true\"/>\n");
    }
    // The viewable top-level window (other than the frame) of that width.
    PaneFrame brushWindow(int width) const
    {
        return findPaneWindow(m_display, m_window, [width](const PaneFrame& f) { return f.width == width; });
    }
    PaneFrame brushPane() const { return brushWindow(kPaneWidth); }
    // Painted pixels (red below 200) of the screen's column at x within 60
    // of y, and the pane's width as PIL sees it (its row of non-white
    // pixels from the frame's left edge), from one grab.
    std::pair<int, int> strokeAndPane(int x, int y, int paneRow)
    {
        std::istringstream read(commandOutput(
            "/usr/bin/python3 -c \"import sys\n"
            "from PIL import ImageGrab\n"
            "im = ImageGrab.grab(xdisplay=sys.argv[1]).convert('RGB')\n"
            "x, y, left, row = (int(a) for a in sys.argv[2:6])\n"
            "stroke = sum(1 for j in range(y - 60, y + 61) if im.getpixel((x, j))[0] < 200)\n"
            "pane = 0\n"
            "while left + pane < im.width and im.getpixel((left + pane, row)) != (255, 255, 255): pane += 1\n"
            "print(stroke, pane)\n"
            "\" '" +
            m_xvfb->name() + "' " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(m_left) + " " +
            std::to_string(paneRow)));
        int stroke = -1, pane = -1;
        read >> stroke >> pane;
        return {stroke, pane};
    }
};

TEST_F(ProgramBrushPaneX11, ItStandsAtTheLeftEdgeAndItsSecondQuickBrushPaintsTheNextStroke)
{
    PaneFrame pane;
    // Shown, then docked at the frame's left edge.
    ASSERT_TRUE(eventually([&] { return (pane = brushPane()).found() && std::abs(pane.x - m_left) <= 1; }))
        << pane.x << " " << m_left << "\n"
        << output();
    EXPECT_EQ(pane.height, 391);

    // The second quick brush of the factory library and its size.
    ZnBrushLibrary& library = ZnBrushLibrary::instance();
    library.buildDefaultGroups();
    library.buildDefaultQuickGroup();
    const int second = library.quickCommandAt(1);
    ASSERT_TRUE(library.hasBrushForCommand(second));
    const float radius = library.brushForCommand(second).paint.maxRadius;

    // A stroke with the brush the program starts with.
    const int y0 = middleY() - 100;
    drag(m_left + 300, m_left + 800, y0, 10);
    ASSERT_TRUE(eventually([&] { return darkestNear(window(), m_left + 550, y0) < kDark; })) << output();
    settledWindow();
    const int before = strokeAndPane(m_left + 550, y0, pane.y + pane.height / 2).first;

    ASSERT_EQ(xdotool({"mousemove", std::to_string(pane.x + 1 + kCell / 2),
                       std::to_string(pane.y + kFirstCellTop + kCell + kCell / 2), "click", "1"}),
              0);
    parkPointer();
    settledWindow();
    const int y = middleY();
    drag(m_left + 300, m_left + 800, y, 10);
    ASSERT_TRUE(eventually([&] { return darkestNear(window(), m_left + 550, y) < kDark; })) << output();
    settledWindow();
    const auto [stroke, shownPane] = strokeAndPane(m_left + 550, y, pane.y + pane.height / 2);
    EXPECT_EQ(shownPane, kPaneWidth) << "the pane's width on the screen";
    // Its dabs are the radius across, a little less where the soft edges fade.
    EXPECT_GE(stroke, int(2 * radius) - 8) << "radius " << radius << ", before " << before;
    EXPECT_LE(stroke, int(2 * radius) + 2) << "radius " << radius;
    EXPECT_GT(std::abs(stroke - before), 8) << "the brush did not change";

    // The library toggle opens the panel to the right (the pane is in the
    // left half): the window widens by 777, the column stays.
    ASSERT_EQ(xdotool({"mousemove", std::to_string(pane.x + kLibraryToggle[0]),
                       std::to_string(pane.y + kLibraryToggle[1]), "click", "1"}),
              0);
    PaneFrame opened;
    EXPECT_TRUE(eventually([&] { return (opened = brushWindow(kPaneWidth + 777)).found(); })) << output();
    EXPECT_EQ(opened.x, pane.x);
}

}  // namespace
