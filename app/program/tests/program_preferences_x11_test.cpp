// The Preferences sheet of the running program on a private Xvfb: Ctrl+,
// opens it; 0 typed into "Maximum undos:" and a change of page shows the
// balloon (its colour on the screen), keeps the page and puts 1 into the
// field, which OK stores at once; 5 and OK, and after Ctrl+Q the preference
// file holds 5 (xmllint). Skipped without Xvfb and xdotool.
#include "platform/w32/w32.h"

#include <gtest/gtest.h>

#include <string>

// Last: Xlib's macros would rename words in the headers above.
#include "app/program/tests/running_program_x11.h"

using namespace x11_session;

namespace {

class ProgramPreferencesX11 : public RunningProgramX11 {
protected:
    // Opens the sheet with its accelerator; the pointer rests on it so that
    // keys go there.
    Window openPreferences()
    {
        EXPECT_EQ(xdotool({"key", "ctrl+comma"}), 0);
        Window sheet = 0;
        eventually([&] { return (sheet = findViewableWindow(m_display, "Preferences")) != 0; });
        if (!sheet)
            return 0;
        const ScreenPart shown = windowImage(sheet);
        EXPECT_EQ(xdotool({"mousemove", std::to_string(shown.x + shown.width / 2),
                           std::to_string(shown.y + shown.height / 2)}),
                  0);
        return sheet;
    }
    // Clicks into "Maximum undos:" and types the value over its text.
    void typeUndoSize(Window sheet, const char* value)
    {
        int x = -1, y = -1;
        ASSERT_TRUE(eventually([&] { return shortField(windowImage(sheet), x, y); })) << output();
        ASSERT_EQ(xdotool({"mousemove", std::to_string(x), std::to_string(y), "click", "1"}), 0);
        ASSERT_EQ(xdotool({"key", "End", "shift+Home"}), 0);
        ASSERT_EQ(xdotool({"type", value}), 0);
    }
    // The middle of the topmost bordered white box 25 to 70 pixels wide and
    // at least 8 rows high, white along its inside edges (the General page's one short field; the language
    // list is wider), in screen coordinates.
    static bool shortField(const ScreenPart& shown, int& x, int& y)
    {
        const auto white = [&](int column, int row) { return shown.at(shown.x + column, shown.y + row) == 0xFFFFFFu; };
        // Inside edges white, borders not, whatever the text between.
        const auto boxRow = [&](int start, int length, int row) {
            return !white(start - 1, row) && white(start, row) && white(start + length - 1, row) &&
                   !white(start + length, row);
        };
        for (int row = 0; row + 8 < shown.height; ++row)
            for (int start = 1; start < shown.width; ++start) {
                if (!white(start, row) || white(start - 1, row))
                    continue;
                int length = 0;
                while (start + length < shown.width && white(start + length, row))
                    ++length;
                bool box = length >= 25 && length <= 70 && start + length < shown.width;
                for (int down = 1; box && down < 8; ++down)
                    box = boxRow(start, length, row + down);
                if (box) {
                    x = shown.x + start + length / 2;
                    y = shown.y + row + 4;
                    return true;
                }
                start += length;
            }
        return false;
    }
    // Pixels of the balloon's background (the tooltip colour) on the screen.
    int balloonPixels() const
    {
        const w32::COLORREF colour = w32::GetSysColor(w32::COLOR_INFOBK);
        const std::uint32_t wanted = (colour & 0xFFu) << 16 | (colour & 0xFF00u) | (colour >> 16 & 0xFFu);
        const ScreenPart screen = readScreen(m_display, 0, 0, 1280, 1024);
        int count = 0;
        for (std::uint32_t pixel : screen.pixels)
            count += pixel == wanted;
        return count;
    }
    void waitUntilClosed()
    {
        ASSERT_TRUE(eventually([&] { return findViewableWindow(m_display, "Preferences") == 0; })) << output();
    }
    std::string storedUndoSize()
    {
        const std::string file = m_env.applicationFolder() + "/userPreferences.xml";
        std::string value;
        if (FILE* pipe = ::popen(
                ("xmllint --xpath 'string(//*[@name=\"Undo Queue Size\"]/@value)' '" + file + "' 2>&1").c_str(), "r")) {
            char buffer[64] = {};
            if (std::fgets(buffer, sizeof buffer, pipe))
                value = buffer;
            while (!value.empty() && value.back() == '\n')
                value.pop_back();
            ::pclose(pipe);
        }
        return value;
    }
};

TEST_F(ProgramPreferencesX11, ARejectedUndoSizeShowsTheBalloonAndOkStoresTheAcceptedOne)
{
    const Window sheet = openPreferences();
    ASSERT_NE(sheet, 0u) << output();
    EXPECT_EQ(balloonPixels(), 0);
    typeUndoSize(sheet, "0");
    ASSERT_EQ(xdotool({"key", "ctrl+Tab"}), 0);
    EXPECT_TRUE(eventually([&] { return balloonPixels() > 400; })) << output();
    // The page stayed, with 1 in the field: OK stores it at once.
    ASSERT_EQ(xdotool({"key", "Return"}), 0);
    waitUntilClosed();
    EXPECT_TRUE(eventually([&] { return storedUndoSize() == "1"; })) << storedUndoSize();

    const Window again = openPreferences();
    ASSERT_NE(again, 0u) << output();
    typeUndoSize(again, "5");
    ASSERT_EQ(xdotool({"key", "Return"}), 0);
    waitUntilClosed();
    quit();
    EXPECT_EQ(storedUndoSize(), "5");
}

}  // namespace
