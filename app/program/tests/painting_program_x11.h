#pragma once
// The running program with its white canvas shown, for tests that paint on
// it with xdotool drags and read the strokes back from the screen. Include
// after the program's own headers, as running_program_x11.h says.
#include "app/program/tests/running_program_x11.h"
#include "foundation/files/tests/file_test_support.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace x11_session {

class PaintingProgramX11 : public RunningProgramX11 {
protected:
    // A red channel below this is paint; the canvas is white.
    static constexpr int kDark = 160;

    void SetUp() override
    {
        RunningProgramX11::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The canvas fills the window below the menu bar.
        m_blank = waitForWhiteCanvas();
        ASSERT_FALSE(HasFailure());
    }

    // The window with the Rondel's corner (the canvas's lower left, with
    // room for a scroll bar) left out: its undo and redo buttons follow the
    // undo list, across which these tests compare pictures.
    ScreenPart window() const override
    {
        ScreenPart part = RunningProgramX11::window();
        for (int y = std::max(0, part.height - kRondelCorner[1]); y < part.height; ++y)
            for (int x = 0; x < std::min(part.width, kRondelCorner[0]); ++x)
                part.pixels[std::size_t(y) * std::size_t(part.width) + std::size_t(x)] = 0;
        return part;
    }
    static constexpr int kRondelCorner[2] = {270, 240};
    // Rows from a view's top to below a guide's readout badge.
    static constexpr int kBelowReadout = 50;
    // Whether a guide's readout badge shows: something not white in the
    // view's middle column within its first 100 rows (below them the guide
    // itself may cross the column).
    bool guideReadoutShown() const
    {
        const ScreenPart shown = window();
        for (int y = m_top; y < m_top + 100; ++y)
            if (shown.at(m_left + m_width / 2, y) != 0xFFFFFFu)
                return true;
        return false;
    }
    // The screen saved as a PNG at path by PIL, once it has settled.
    std::string screenshotTo(const std::string& path)
    {
        settledWindow();
        commandOutput(
            "/usr/bin/python3 -c \"import sys\nfrom PIL import ImageGrab\n"
            "ImageGrab.grab(xdisplay=sys.argv[1]).save(sys.argv[2])\n\" '" +
            m_xvfb->name() + "' '" + path + "'");
        return path;
    }
    // The pointer near the window's top-right corner, away from every
    // handle and button, so nothing shows hovered.
    void parkPointer()
    {
        ASSERT_EQ(xdotool({"mousemove", std::to_string(m_left + m_width - 5), std::to_string(m_top + 40)}), 0);
    }
    // The red channel of the darkest pixel within two pixels of the point.
    static int darkestNear(const ScreenPart& screen, int x, int y)
    {
        int darkest = 255;
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                darkest = std::min(darkest, int((screen.at(x + dx, y + dy) >> 16) & 0xFFu));
        return darkest;
    }
    void drag(int x0, int x1, int y, int step) { dragAlong(x0, x1, y, step); }
    // A wavy drag from (300, 200) to (700, 600) of the window, across the
    // direction a ruler lies in.
    void wavyDrag()
    {
        std::vector<std::string> arguments = {"mousemove", std::to_string(m_left + 300), std::to_string(m_top + 200),
                                              "mousedown", "1"};
        for (int step = 1; step <= 40; ++step) {
            const int x = 300 + step * 10, y = 200 + step * 10 + int(40 * std::sin(step * 0.7));
            arguments.insert(arguments.end(), {"mousemove", std::to_string(m_left + x), std::to_string(m_top + y)});
        }
        arguments.insert(arguments.end(), {"mouseup", "1"});
        ASSERT_EQ(xdotool(arguments), 0);
    }
    // Until the window shows something other than it did: the key or move
    // just sent was handled.
    void waitForChangeFrom(const ScreenPart& before)
    {
        ASSERT_TRUE(eventually([&] { return !(window() == before); })) << "the window did not change\n" << output();
    }
    bool shown(const char* title) const { return findViewableWindow(m_display, title) != 0; }
    // The main frame titled with the document's file name.
    bool titled(const std::string& name) const
    {
        return findViewableWindow(m_display, (std::string(kMainFrameTitle) + name + " @").c_str(), true) != 0;
    }
    // Types the text over what the focused field holds, which Home and
    // Shift+End select first.
    void typeOver(const std::string& text)
    {
        ASSERT_EQ(xdotool({"key", "Home", "shift+End"}), 0);
        ASSERT_EQ(xdotool({"type", text}), 0);
    }
    // Once the file dialog of the title shows, types a full path over the
    // name it offers and confirms it.
    void enterPath(const char* title, const std::string& path)
    {
        ASSERT_TRUE(eventually([&] { return shown(title); })) << output();
        typeOver(path);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_EQ(xdotool({"key", "Return"}), 0);
    }
    // enterPath, and the wait until the dialog is gone.
    void answerFileDialog(const char* title, const std::string& path)
    {
        enterPath(title, path);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(eventually([&] { return !shown(title); })) << output();
    }
    // File > Save As with Ctrl+Shift+S to the path (its name ends it), and
    // the wait until the main window's title names the file.
    void saveAsNamed(const std::string& path)
    {
        ASSERT_EQ(xdotool({"key", "ctrl+shift+s"}), 0);
        enterPath("Save As", path);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(eventually([&] { return titled(path.substr(path.rfind('/') + 1)); })) << output();
    }

    ScreenPart m_blank;
};

// The same with the floating palettes in place of the panes.
class PaletteUiProgramX11 : public PaintingProgramX11 {
protected:
    void SetUp() override
    {
        ::setenv("QMP_SHOW_PALETTE_UI", "1", 1);
        ::setenv("QMP_HIDE_PANE_UI", "1", 1);
        PaintingProgramX11::SetUp();
    }
    void TearDown() override
    {
        PaintingProgramX11::TearDown();
        ::unsetenv("QMP_SHOW_PALETTE_UI");
        ::unsetenv("QMP_HIDE_PANE_UI");
    }
};

}  // namespace x11_session
