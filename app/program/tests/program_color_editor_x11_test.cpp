// The colour editor of the running program on a real X server (a private
// Xvfb), driven with xdotool: Window > Color Editor opens "Colors"; a click
// on the sector that starts at 30 degrees turns the swatch yellow (read with
// PIL) and the strokes that follow paint yellow; red, green and blue typed
// into the number boxes as 255, 0 and 0 (their digits erased with Delete
// and BackSpace, which the main window's accelerators must leave to them)
// make them paint red; the swatch dragged onto the first custom slot fills
// it; Ctrl+Q writes the slot into the preferences file ("Custom 01"), and
// the next start opens the editor where it was with the slot still red.
// Skipped without Xvfb and xdotool.
#include "foundation/files/tests/file_test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <thread>

// Last: Xlib's macros would rename words in the headers above.
#include "app/program/tests/running_program_x11.h"

using namespace x11_session;

namespace {

// Places in the editor's client area: the wheel's centre, the swatch's
// right half, the number boxes, the first custom slot.
constexpr int kWheelCentreX = 7 + 66, kWheelCentreY = 21 + 66;
constexpr int kSwatchRightX = 130, kSwatchY = 248 + 27 + 17, kSwatchLeftX = 100;
constexpr int kBoxX = 7 + 115;
constexpr int kBoxY[3] = {21 + 205, 21 + 221, 21 + 237};
constexpr int kSlotX = 18, kSlotY = 248 + 34 + 33 + 1 + 18;

struct Rgb {
    int r = -1, g = -1, b = -1;
};

class ProgramColorEditorX11 : public RunningProgramX11 {
protected:
    // The editor opens right of the main window: where the two overlap, the
    // window layer gives a click to the main window once that was active.
    void prepare(const PrivateEnvironment& env) override
    {
        writePreferences(env, "<point name=\"Color Editor Position\" value=\"1100,60\" default=\"32767,32767\"/>\n");
    }
    Window openEditor()
    {
        // Window > Color Editor, the sixth item.
        const Window found = openFromWindowMenu(6, "Colors");
        if (found)
            placeOf(found);
        return found;
    }
    void placeOf(Window editor)
    {
        Window unused = 0;
        XTranslateCoordinates(m_display, editor, DefaultRootWindow(m_display), 0, 0, &m_editorX, &m_editorY, &unused);
    }
    // Screen pixels as PIL reads them from the display.
    std::vector<Rgb> pixels(const std::vector<std::pair<int, int>>& points)
    {
        std::string script =
            "import sys\n"
            "from PIL import ImageGrab\n"
            "im = ImageGrab.grab(xdisplay=sys.argv[1]).convert('RGB')\n"
            "v = [int(a) for a in sys.argv[2:]]\n"
            "print(' '.join('%d,%d,%d' % im.getpixel((v[i], v[i + 1])) for i in range(0, len(v), 2)))\n";
        std::string command = "/usr/bin/python3 -c \"" + script + "\" '" + m_xvfb->name() + "'";
        for (const auto& p : points)
            command += " " + std::to_string(p.first) + " " + std::to_string(p.second);
        std::istringstream out(commandOutput(command));
        std::vector<Rgb> read;
        std::string triple;
        while (out >> triple) {
            Rgb c;
            std::sscanf(triple.c_str(), "%d,%d,%d", &c.r, &c.g, &c.b);
            read.push_back(c);
        }
        return read;
    }
    Rgb pixel(int x, int y)
    {
        const std::vector<Rgb> read = pixels({{x, y}});
        return read.empty() ? Rgb{} : read[0];
    }
    void click(int x, int y) { xdotool({"mousemove", std::to_string(x), std::to_string(y), "click", "1"}); }
    // Strokes along one line of the canvas: the pencil's light dabs add up
    // to the colour itself.
    void strokes(int y)
    {
        for (int pass = 0; pass < 8; ++pass) {
            std::vector<std::string> arguments = {"mousemove", std::to_string(m_left + 150), std::to_string(y),
                                                  "mousedown", "1"};
            for (int x = m_left + 156; x <= m_left + 500; x += 6)
                arguments.insert(arguments.end(), {"mousemove", std::to_string(x), std::to_string(y)});
            arguments.insert(arguments.end(), {"mouseup", "1"});
            ASSERT_EQ(xdotool(arguments), 0);
        }
    }
    bool strokeIs(int y, bool (*colour)(const Rgb&))
    {
        for (const Rgb& c : pixels({{m_left + 320, y - 1}, {m_left + 320, y}, {m_left + 320, y + 1}}))
            if (colour(c))
                return true;
        return false;
    }
    // A number typed into a box: the pointer's click gives it the focus
    // (the program takes the server's events in order, so before the keys),
    // then its digits are erased, with Delete from the start or BackSpace
    // from the end (the main window's clear command elsewhere), and the new
    // ones typed.
    void typeInto(int box, const std::string& digits, bool backSpace = false)
    {
        click(m_editorX + kBoxX, m_editorY + kBoxY[box]);
        if (backSpace)
            xdotool({"key", "End", "BackSpace", "BackSpace", "BackSpace"});
        else
            xdotool({"key", "Home", "Delete", "Delete", "Delete"});
        xdotool({"type", digits});
    }
    int m_editorX = 0, m_editorY = 0;
};

bool isYellow(const Rgb& c) { return c.r >= 250 && c.g >= 250 && c.b <= 10; }
bool isRed(const Rgb& c) { return c.r >= 250 && c.g <= 10 && c.b <= 10; }

TEST_F(ProgramColorEditorX11, TheWheelTheBoxesAndASlotChooseWhatThePenPaints)
{
    Window editor = openEditor();
    ASSERT_NE(editor, 0u) << output();
    EXPECT_EQ(m_editorX, 1100 + 3) << "the stored place, inside the frame";

    // The sector from 30 to 90 degrees, at 60 and half the disc's radius.
    // A window just mapped may not take the pointer yet: the click is
    // repeated until the swatch shows the pick.
    ASSERT_TRUE(eventually([&] {
        click(m_editorX + kWheelCentreX + 10, m_editorY + kWheelCentreY - 17);
        for (int i = 0; i < 10; ++i) {
            if (isYellow(pixel(m_editorX + kSwatchRightX, m_editorY + kSwatchY)))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        return false;
    })) << "the swatch's right half is not yellow";
    EXPECT_TRUE(isYellow(pixel(m_editorX + kSwatchLeftX, m_editorY + kSwatchY))) << "nor, after the release, its left";
    const int yellowY = m_top + m_height / 2 - 60;
    strokes(yellowY);
    EXPECT_TRUE(eventually([&] { return strokeIs(yellowY, isYellow); })) << "the strokes are not yellow";

    typeInto(0, "255");
    typeInto(1, "0", true);
    typeInto(2, "0", true);
    ASSERT_TRUE(eventually([&] { return isRed(pixel(m_editorX + kSwatchLeftX, m_editorY + kSwatchY)); }))
        << "the typed numbers did not make the colour red";
    const int redY = m_top + m_height / 2 + 20;
    strokes(redY);
    EXPECT_TRUE(eventually([&] { return strokeIs(redY, isRed); })) << "the strokes are not red";

    // The swatch dragged onto the first slot, by way of the canvas.
    const int fromX = m_editorX + kSwatchRightX - 10, fromY = m_editorY + kSwatchY;
    const int toX = m_editorX + kSlotX, toY = m_editorY + kSlotY;
    ASSERT_EQ(xdotool({"mousemove", std::to_string(fromX), std::to_string(fromY), "mousedown", "1", "mousemove",
                       std::to_string(fromX - 5), std::to_string(fromY + 5), "mousemove", std::to_string(fromX - 200),
                       std::to_string(fromY + 20), "mousemove", std::to_string(toX), std::to_string(toY - 10),
                       "mousemove", std::to_string(toX), std::to_string(toY), "mouseup", "1"}),
              0);
    ASSERT_TRUE(eventually([&] { return isRed(pixel(toX, toY)); })) << "the slot is not red";

    quit();
    // The slot's colour word is kept byte by byte: blue, green, red, alpha.
    const std::string preferences = m_env.applicationFolder() + "/userPreferences.xml";
    EXPECT_EQ(runCommand({"xmllint", "--noout", preferences}), 0);
    EXPECT_EQ(commandOutput("xmllint --xpath 'string(//*[@name=\"Custom 01\"]/@value)' '" + preferences + "'"),
              "0.000000,0.000000,1.000000,1.000000\n");

    startProgram();
    // Open at the last exit, the editor opens again where it was.
    Window again = 0;
    ASSERT_TRUE(eventually([&] { return (again = findViewableWindow(m_display, "Colors")) != 0; })) << output();
    placeOf(again);
    EXPECT_EQ(m_editorX, 1100 + 3);
    EXPECT_TRUE(eventually([&] { return isRed(pixel(m_editorX + kSlotX, m_editorY + kSlotY)); }))
        << "the slot did not come back";
}

}  // namespace
