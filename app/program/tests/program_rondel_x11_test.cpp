// The Rondel in the running program on a private Xvfb, read back through
// PIL's grab of the X display: it sits in the canvas's lower-left corner (the
// lower-right one when left-handed) with the canvas white around it; its undo
// and redo buttons take a stroke back and bring it again; a brush chosen from
// its brushes menu by press, move and release paints the next stroke at that
// brush's width; and a Rondel menu file edited by hand is what the next start
// puts on the buttons. A first start writes that file with the defaults.
#include "foundation/files/tests/file_test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// Last: Xlib's macros would rename words in the headers above.
#include "app/program/tests/painting_program_x11.h"
#include "app/program/tests/rondel_menu_x11.h"

using namespace x11_session;

namespace {

struct Rgb {
    int r = -1, g = -1, b = -1;
};

class ProgramRondelX11 : public PaintingProgramX11 {
protected:
    // The canvas view ends at the window's lower edge (no scroll bars).
    int viewBottom() const { return m_top + m_height; }
    // A widget point of a right-handed Rondel (y up from its lower-left
    // corner) on the screen.
    int screenX(int x) const { return m_left + x; }
    int screenY(int y) const { return viewBottom() - 1 - y; }

    // The screen's colours at the points, as PIL grabs them.
    std::vector<Rgb> grab(const std::vector<std::pair<int, int>>& points)
    {
        std::string arguments;
        for (const auto& p : points)
            arguments += " " + std::to_string(p.first) + " " + std::to_string(p.second);
        const std::string output = commandOutput(
            "/usr/bin/python3 -c \"import sys\n"
            "from PIL import ImageGrab\n"
            "im = ImageGrab.grab(xdisplay=sys.argv[1]).convert('RGB')\n"
            "v = [int(a) for a in sys.argv[2:]]\n"
            "for i in range(0, len(v), 2): print(*im.getpixel((v[i], v[i + 1])))\n"
            "\" '" +
            m_xvfb->name() + "'" + arguments);
        std::vector<Rgb> colours;
        std::istringstream lines(output);
        for (Rgb c; lines >> c.r >> c.g >> c.b;)
            colours.push_back(c);
        return colours;
    }
    // How many pixels of the column at x, within 60 pixels of y, are painted
    // (red below 200), as PIL grabs them.
    int strokeWidth(int x, int y)
    {
        const std::string output = commandOutput(
            "/usr/bin/python3 -c \"import sys\n"
            "from PIL import ImageGrab\n"
            "im = ImageGrab.grab(xdisplay=sys.argv[1]).convert('RGB')\n"
            "x, y = int(sys.argv[2]), int(sys.argv[3])\n"
            "print(sum(1 for j in range(y - 60, y + 61) if im.getpixel((x, j))[0] < 200))\n"
            "\" '" +
            m_xvfb->name() + "' " + std::to_string(x) + " " + std::to_string(y));
        return std::atoi(output.c_str());
    }
    void click(int x, int y)
    {
        ASSERT_EQ(xdotool({"mousemove", std::to_string(x), std::to_string(y), "click", "1"}), 0);
    }
    // Press on a marking-menu button, move in the item's direction and
    // release there.
    void chooseFromMenu(int x, int y, int dx, int dy)
    {
        ASSERT_TRUE(chooseMarkingMenuItem(m_display, [&](std::vector<std::string> arguments) { return xdotool(arguments); }, x, y, dx, dy)) << output();
    }
    static bool isRondel(const Rgb& c) { return c.r < 120 && c.b > c.r && c.b > 60; }
    static bool isWhite(const Rgb& c) { return c.r == 255 && c.g == 255 && c.b == 255; }
};

TEST_F(ProgramRondelX11, TheRondelSitsInTheLowerLeftCornerOverAWhiteCanvas)
{
    // Its quarter disc between the buttons, and white beyond its edge and
    // in the canvas's other corners.
    const std::vector<Rgb> c = grab({{screenX(200), screenY(60)},
                                     {screenX(120), screenY(150)},
                                     {screenX(250), screenY(199)},
                                     {screenX(260), screenY(10)},
                                     {m_left + m_width - 1 - 200, screenY(60)}});
    ASSERT_EQ(c.size(), 5u) << output();
    EXPECT_TRUE(isRondel(c[0])) << c[0].r << " " << c[0].g << " " << c[0].b;
    EXPECT_TRUE(isRondel(c[1]));
    EXPECT_TRUE(isWhite(c[2]));
    EXPECT_TRUE(isWhite(c[3]));
    EXPECT_TRUE(isWhite(c[4]));
    // A first start wrote the menu file with the seven default menus.
    const std::string file = m_env.applicationFolder() + "/RondelMMDefinition.xml";
    EXPECT_EQ(commandOutput("xmllint --noout '" + file + "' 2>&1"), "");
    EXPECT_EQ(commandOutput("/usr/bin/python3 -c \"import sys, xml.etree.ElementTree as E\n"
                            "r = E.parse(sys.argv[1]).getroot()\n"
                            "print(r.attrib['version'], [m.attrib['name'] for m in r])\n"
                            "\" '" +
                            file + "'"),
              "1.1 ['MM0', 'MM1', 'MM2', 'MM3', 'MM4', 'MM5', 'MM6']\n");
}

class LeftHandedRondelX11 : public ProgramRondelX11 {
protected:
    void prepare(const PrivateEnvironment& env) override
    {
        writePreferences(env, "<bool name=\"Left Handed\" value=\"true\" default=\"false\"/>\n");
    }
};

TEST_F(LeftHandedRondelX11, TheRondelSitsInTheLowerRightCorner)
{
    const int right = m_left + m_width - 1;
    const std::vector<Rgb> c = grab({{right - 200, screenY(60)},
                                     {right - 120, screenY(150)},
                                     {screenX(200), screenY(60)},
                                     {right - 250, screenY(199)}});
    ASSERT_EQ(c.size(), 4u) << output();
    EXPECT_TRUE(isRondel(c[0])) << c[0].r << " " << c[0].g << " " << c[0].b;
    EXPECT_TRUE(isRondel(c[1]));
    EXPECT_TRUE(isWhite(c[2]));
    EXPECT_TRUE(isWhite(c[3]));
}

TEST_F(ProgramRondelX11, ItsUndoAndRedoButtonsTakeAStrokeBackAndBringItAgain)
{
    const int y = middleY();
    drag(m_left + 300, m_left + 800, y, 10);
    ASSERT_TRUE(eventually([&] { return darkestNear(window(), m_left + 600, y) < kDark; }));
    const ScreenPart painted = settledWindow();
    click(screenX(94), screenY(16));
    EXPECT_TRUE(eventually([&] { return window() == m_blank; })) << "the undo button left the stroke";
    ASSERT_EQ(grab({{m_left + 600, y}}).front().r, 255);
    click(screenX(128), screenY(16));
    EXPECT_TRUE(eventually([&] { return window() == painted; })) << "the redo button did not bring it back";
    EXPECT_LT(grab({{m_left + 600, y}}).front().r, kDark);
}

TEST_F(ProgramRondelX11, ABrushFromItsMenuPaintsTheNextStrokeAtItsWidth)
{
    const int y = middleY() - 80;
    drag(m_left + 300, m_left + 800, y, 10);
    ASSERT_TRUE(eventually([&] { return darkestNear(window(), m_left + 550, y) < kDark; }));
    const int pencil = strokeWidth(m_left + 550, y);
    EXPECT_LE(pencil, 5);
    // The brushes button; to its right, Paintbrush, whose size 24 is its
    // dabs' radius: 48 pixels across, a little less where the edges fade.
    chooseFromMenu(screenX(96), screenY(111), 120, 0);
    const int y2 = middleY() + 60;
    settledWindow();
    drag(m_left + 300, m_left + 800, y2, 10);
    ASSERT_TRUE(eventually([&] { return darkestNear(window(), m_left + 550, y2) < kDark; })) << output();
    settledWindow();
    const int paintbrush = strokeWidth(m_left + 550, y2);
    EXPECT_GE(paintbrush, 40) << "pencil " << pencil;
    EXPECT_LE(paintbrush, 50);
}

class EditedMenusRondelX11 : public ProgramRondelX11 {
protected:
    // Button 0's upper item is Red.
    void prepare(const PrivateEnvironment& env) override { writeRondelMenuWithUpperItem(env, 558); }
};

TEST_F(EditedMenusRondelX11, AHandEditedMenuFileIsReadAtTheNextStart)
{
    chooseFromMenu(screenX(kRondelButton0X), screenY(kRondelButton0Y), 0, -120);
    settledWindow();
    const int y = middleY();
    drag(m_left + 300, m_left + 800, y, 10);
    // The stroke is red: the file's command, not the default's.
    Rgb c;
    EXPECT_TRUE(eventually([&] {
        c = grab({{m_left + 550, y}}).front();
        return c.g < 120;
    })) << output();
    EXPECT_GT(c.r, 200) << c.r << " " << c.g << " " << c.b;
    EXPECT_LT(c.b, 120);
}

}  // namespace
