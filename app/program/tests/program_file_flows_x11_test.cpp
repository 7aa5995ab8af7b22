// The file flows of the running program on a private Xvfb, driven as a
// person would with xdotool: a stroke saved with Ctrl+S through the file
// dialog is the TIFF tifffile reads; Ctrl+N on a changed canvas asks to
// save, and No gives a white canvas; File > Open Recent > its first entry
// opens the saved file again with its stroke; a stroke recorded with Record
// > Start Recording and saved with Record > Save Recording As replays with
// /TESTRECORDING to the picture the program saved (PIL). Skipped without
// Xvfb and xdotool.
#include "app/program/tests/program_process.h"
#include "foundation/files/tests/file_test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// Last: Xlib's macros would rename words in the headers above.
#include "app/program/tests/painting_program_x11.h"

using namespace x11_session;

namespace {

class ProgramFileFlowsX11 : public PaintingProgramX11 {
protected:
    // The first and last column of paint on the screen row y, or -1.
    static void darkSpan(const ScreenPart& shown, int y, int left, int right, int& x0, int& x1)
    {
        x0 = x1 = -1;
        for (int x = left; x < right; ++x)
            if (int((shown.at(x, y) >> 16) & 0xFFu) < kDark) {
                if (x0 < 0)
                    x0 = x;
                x1 = x;
            }
    }
    // Alt and the menu's letter, then the item's letter once the menu is up.
    int menuCommand(char menu, char item)
    {
        const int opened = xdotool({"key", std::string("alt+") + menu});
        if (opened != 0 || shownPopup(m_display).x < 0)
            return -1;
        return xdotool({"key", std::string(1, item)});
    }
};

TEST_F(ProgramFileFlowsX11, ASavedStrokeIsTheTiffAndTheRecentFileOpensItAgain)
{
    const std::string path = m_env.root() + "/strokes.tif";
    const int y = middleY();
    drag(m_left + 200, m_left + 500, y, 10);
    ASSERT_TRUE(eventually([&] { return darkestNear(window(), m_left + 350, y) < kDark; })) << output();
    const ScreenPart painted = settledWindow();
    int screenX0 = -1, screenX1 = -1;
    darkSpan(painted, y, m_left, m_left + m_width, screenX0, screenX1);
    ASSERT_GE(screenX0, 0);

    // Ctrl+S on the untitled canvas asks for a file; the TIFF holds the
    // stroke where the screen shows it.
    ASSERT_EQ(xdotool({"key", "ctrl+s"}), 0);
    enterPath("Save As", path);
    ASSERT_TRUE(eventually([&] { return titled("strokes.tif"); })) << output();
    std::istringstream read(commandOutput("/usr/bin/python3 " QM_TIFF_DARK_ROW " '" + path + "' 2>/dev/null"));
    int width = 0, height = 0, row = -1, x0 = -1, x1 = -1;
    ASSERT_TRUE(read >> width >> height >> row >> x0 >> x1) << output();
    EXPECT_GT(width, 300);
    EXPECT_GT(height, 300);
    // The stroke on one row of the picture, about as long as the screen
    // shows it (the view may fit the canvas a little smaller).
    EXPECT_GE(row, 0);
    EXPECT_GT(x1 - x0, (screenX1 - screenX0) * 9 / 10);
    EXPECT_LT(x1 - x0, (screenX1 - screenX0) * 11 / 10);

    // A second stroke changes the document: Ctrl+N asks, No gives a white
    // canvas.
    const int y2 = y + 80;
    drag(m_left + 200, m_left + 500, y2, 10);
    ASSERT_TRUE(eventually([&] { return darkestNear(window(), m_left + 350, y2) < kDark; })) << output();
    ASSERT_EQ(xdotool({"key", "ctrl+n"}), 0);
    ASSERT_TRUE(eventually([&] { return saveQuestion() != 0; })) << output();
    ASSERT_EQ(xdotool({"key", "n"}), 0);
    ASSERT_TRUE(eventually([&] {
        const ScreenPart shown = window();
        return titled("Untitled") && darkestNear(shown, m_left + 350, y) > 250 &&
               darkestNear(shown, m_left + 350, y2) > 250;
    })) << output();

    // File > Open Recent > the newest entry: the saved stroke, without the
    // second one.
    ASSERT_EQ(menuCommand('f', 'r'), 0);
    ASSERT_EQ(xdotool({"key", "Return"}), 0);
    ASSERT_TRUE(eventually([&] {
        const ScreenPart shown = window();
        return titled("strokes.tif") && darkestNear(shown, m_left + 350, y) < kDark;
    })) << output();
    EXPECT_GT(darkestNear(settledWindow(), m_left + 350, y2), 250);
}

// The recording popup is on the menu bar only with QMP_ACTION set.
class ProgramRecordMenuX11 : public ProgramFileFlowsX11 {
protected:
    void SetUp() override
    {
        ::setenv("QMP_ACTION", "1", 1);
        ProgramFileFlowsX11::SetUp();
    }
};

TEST_F(ProgramRecordMenuX11, ARecordingSavedFromTheRecordMenuReplaysToTheSamePicture)
{
    const std::string recording = m_env.root() + "/stroke.zip";
    const std::string live = m_env.root() + "/live.png";
    ASSERT_EQ(menuCommand('r', 'r'), 0);
    const int y = middleY();
    drag(m_left + 200, m_left + 500, y, 10);
    ASSERT_TRUE(eventually([&] { return darkestNear(window(), m_left + 350, y) < kDark; })) << output();
    ASSERT_EQ(menuCommand('r', 'a'), 0);
    enterPath("Save As", recording);
    ASSERT_TRUE(eventually([&] { return std::ifstream(recording).good(); })) << output();
    ASSERT_EQ(menuCommand('r', 's'), 0);
    ASSERT_EQ(xdotool({"key", "ctrl+shift+s"}), 0);
    enterPath("Save As", live);
    ASSERT_TRUE(eventually([&] { return titled("live.png"); })) << output();
    quit();

    std::istringstream size(commandOutput(
        "/usr/bin/python3 -c \"import sys; from PIL import Image; print(*Image.open(sys.argv[1]).size)\" '" + live +
        "'"));
    int width = 0, height = 0;
    ASSERT_TRUE(size >> width >> height);
    const std::string played = m_env.root() + "/played.png";
    const program_process::Child child =
        program_process::start(m_env, {"/TESTRECORDING=" + recording, "/TESTSAVEIMAGE=" + played,
                                       "/CANVASX=" + std::to_string(width), "/CANVASY=" + std::to_string(height)});
    ASSERT_GT(child.pid, 0);
    EXPECT_EQ(program_process::exitCode(child), 0) << program_process::contents(child.outputPath);
    const std::string script =
        "import sys\n"
        "from PIL import Image\n"
        "a, b = (Image.open(p).convert('RGBA') for p in sys.argv[1:3])\n"
        "dark = sum(1 for p in a.getdata() if p[0] < 128)\n"
        "print(a.size == b.size, dark > 200, list(a.getdata()) == list(b.getdata()))\n";
    EXPECT_EQ(commandOutput("/usr/bin/python3 -c \"" + script + "\" '" + live + "' '" + played + "'"),
              "True True True\n");
}

}  // namespace
