// The Marlo library window of the running program on a real X server (a
// private Xvfb), driven with xdotool: opened from the Window menu, a click
// on a colour makes the pen paint exactly that colour of the built-in data,
// a drag puts a copy into the custom set, Ctrl+Q writes the presets file
// and the next start shows the copy again. Skipped without Xvfb and xdotool.
#include "colour/marlo/marlo_color_readers.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <thread>

// Last: Xlib's macros would rename words in the headers above.
#include "app/program/tests/rondel_menu_x11.h"
#include "app/program/tests/running_program_x11.h"

using namespace x11_session;

namespace {

std::string fileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The first colour of the first "Illustration" set, 0xRRGGBB, as the
// built-in data has it.
std::uint32_t firstColour()
{
    const std::string folder = QM_MARLO_DATA_DIR;
    const auto utf8 = [](const std::string& text) { return kyString::IString(text.c_str(), kyString::UTF8Encoding); };
    const ZnMarloColorList colours = readMarloColorList(utf8(fileText(folder + "/MarloColors.xml")));
    const ZnMarloGroupList groups = readMarloGroupList(utf8(fileText(folder + "/MarloColorGroups_Plenum.xml")));
    if (groups.empty() || groups[0].colors.empty() || !colours.count(groups[0].colors[0]))
        return 0xFFFFFFFFu;
    const ZnMarloColorRecord& record = colours.at(groups[0].colors[0]);
    return std::uint32_t(record.r) << 16 | std::uint32_t(record.g) << 8 | record.b;
}

struct Point {
    int x = -1, y = -1;
    bool found() const { return x >= 0; }
};

// The centre of the first 20 x 20 block of the colour, rows from the top:
// a colour cell's inside (the set bar's segments are smaller).
Point findBlock(const ScreenPart& part, std::uint32_t colour)
{
    constexpr int kSide = 20;
    for (int y = part.y; y + kSide <= part.y + part.height; ++y)
        for (int x = part.x; x + kSide <= part.x + part.width; ++x) {
            bool all = true;
            for (int dy = 0; dy < kSide && all; dy += 3)
                for (int dx = 0; dx < kSide && all; dx += 3)
                    all = (part.at(x + dx, y + dy) & 0xFFFFFFu) == colour;
            if (all)
                return {x + kSide / 2, y + kSide / 2};
        }
    return {};
}

class ProgramMarloLibraryX11 : public RunningProgramX11 {
protected:
    // The library window opens right of the main window: where they
    // overlap, the window layer gives a click to the main window once that
    // was active, though the library window shows above it.
    void prepare(const PrivateEnvironment& env) override
    {
        writePreferences(env, "<point name=\"Marlo Library Position\" value=\"1100,60\" default=\"32767,32767\"/>\n");
    }
    // Window > Marlo Library, the eighth item.
    Window openLibrary() { return openFromWindowMenu(8, "Marlo Library"); }
    // The pick shows in the current-colour view, below the standard cells.
    bool pickShown(Window library, Point cell, std::uint32_t colour) const
    {
        const ScreenPart shown = windowImage(library);
        return findBlock(
                   readScreen(m_display, shown.x, cell.y + 200, shown.width, shown.y + shown.height - cell.y - 200),
                   colour)
            .found();
    }
    // Clicks the colour's cell until the pick shows: a window just mapped
    // may not take the pointer yet (picking the current colour again
    // changes nothing). Answers the cell.
    Point pickFirstColour(Window library, std::uint32_t colour)
    {
        Point cell;
        EXPECT_TRUE(eventually([&] { return (cell = findBlock(windowImage(library), colour)).found(); }))
            << "the first colour's cell is not shown";
        if (!cell.found())
            return cell;
        EXPECT_TRUE(eventually([&] {
            xdotool({"mousemove", std::to_string(cell.x), std::to_string(cell.y), "click", "1"});
            for (int i = 0; i < 20; ++i) {
                if (pickShown(library, cell, colour))
                    return true;
                std::this_thread::sleep_for(std::chrono::milliseconds(25));
            }
            return false;
        })) << "the picked colour is not shown as current";
        return cell;
    }
    void drag(const std::vector<Point>& points)
    {
        std::vector<std::string> arguments = {"mousemove", std::to_string(points[0].x), std::to_string(points[0].y),
                                              "mousedown", "1"};
        for (size_t i = 1; i < points.size(); ++i)
            arguments.insert(arguments.end(), {"mousemove", std::to_string(points[i].x), std::to_string(points[i].y)});
        arguments.insert(arguments.end(), {"mouseup", "1"});
        ASSERT_EQ(xdotool(arguments), 0);
    }
};

TEST_F(ProgramMarloLibraryX11, APickedColourPaintsAndACustomCopyOutlivesARestart)
{
    const std::uint32_t colour = firstColour();
    ASSERT_NE(colour, 0xFFFFFFFFu);
    Window library = openLibrary();
    ASSERT_NE(library, 0u) << output();
    const Point cell = pickFirstColour(library, colour);
    if (HasFatalFailure())
        return;

    // Strokes over one line on the canvas, left of the library window: the
    // pen's light dabs add up to the colour itself.
    const int y = m_top + m_height / 2, x0 = m_left + 120, x1 = m_left + 420;
    for (int pass = 0; pass < 8; ++pass) {
        std::vector<Point> line;
        for (int x = x0; x <= x1; x += 6)
            line.push_back({x, y});
        drag(line);
    }
    ASSERT_TRUE(eventually([&] {
        const ScreenPart shown = window();
        for (int dy = -2; dy <= 2; ++dy)
            if ((shown.at((x0 + x1) / 2, y + dy) & 0xFFFFFFu) == colour)
                return true;
        return false;
    })) << "no pixel of the stroke shows the colour "
        << std::hex << colour << ": " << [&] {
               const ScreenPart shown = window();
               std::ostringstream seen;
               for (int dy = -3; dy <= 3; ++dy)
                   seen << std::hex << (shown.at((x0 + x1) / 2, y + dy) & 0xFFFFFFu) << " ";
               return seen.str();
           }();

    // The colour dragged onto the custom panel: its empty places lie below
    // the current-colour view, 130 to 160 pixels above the window's bottom.
    const ScreenPart shown = windowImage(library);
    const Point target{shown.x + 60, shown.y + shown.height - 140};
    const auto customShown = [&] {
        const ScreenPart now = windowImage(library);
        if (now.height < 200)
            return false;
        // The custom panel's first cell, in the window's lowest 200 rows.
        return findBlock(readScreen(m_display, now.x, now.y + now.height - 200, now.width, 200), colour).found();
    };
    // The pointer goes to the cell first and the program catches up with
    // the strokes before the button goes down there.
    ASSERT_EQ(xdotool({"mousemove", std::to_string(cell.x), std::to_string(cell.y)}), 0);
    settledWindow();
    drag({cell, {cell.x, cell.y + 40}, {target.x, target.y - 60}, target});
    ASSERT_TRUE(eventually(customShown)) << "the copy is not in the custom panel";

    quit();
    const std::string presets = m_env.applicationFolder() + "/marloPresets.xml";
    EXPECT_EQ(runCommand({"xmllint", "--noout", presets}), 0);
    FILE* count = ::popen(("xmllint --xpath 'count(/marloPresets/marlo)' '" + presets + "'").c_str(), "r");
    char buffer[16] = {};
    ASSERT_TRUE(count);
    std::fgets(buffer, sizeof buffer, count);
    ::pclose(count);
    EXPECT_EQ(std::string(buffer), "1\n");

    startProgram();
    library = openLibrary();
    ASSERT_NE(library, 0u) << output();
    EXPECT_TRUE(eventually(customShown)) << "the custom copy did not come back";
}

// Stored open at the last exit: the library opens with the program.
class MarloLibraryStoredOpenX11 : public ProgramMarloLibraryX11 {
protected:
    void prepare(const PrivateEnvironment& env) override
    {
        writePreferences(env,
                         "<point name=\"Marlo Library Position\" value=\"1100,60\" default=\"32767,32767\"/>\n"
                         "<bool name=\"Marlo Library Visible\" value=\"true\" default=\"false\"/>\n");
    }
};

TEST_F(MarloLibraryStoredOpenX11, TheLibraryStoredOpenOpensAtStart)
{
    EXPECT_TRUE(eventually([&] { return findViewableWindow(m_display, "Marlo Library") != 0; })) << output();
}

// Red on the Rondel's button 0 upper item: a colour chosen there ends the
// library's pick.
class MarloPickAndRondelColourX11 : public ProgramMarloLibraryX11 {
protected:
    void prepare(const PrivateEnvironment& env) override
    {
        ProgramMarloLibraryX11::prepare(env);
        writeRondelMenuWithUpperItem(env, 558);
    }
};

TEST_F(MarloPickAndRondelColourX11, RedFromTheRondelClearsTheLibrarysPick)
{
    const std::uint32_t colour = firstColour();
    ASSERT_NE(colour, 0xFFFFFFFFu);
    const Window library = openLibrary();
    ASSERT_NE(library, 0u) << output();
    const Point cell = pickFirstColour(library, colour);
    if (HasFatalFailure())
        return;
    // The Rondel sits in the canvas's lower-left corner.
    ASSERT_TRUE(chooseRondelUpperItem(m_display, [&](std::vector<std::string> arguments) { return xdotool(arguments); }, m_left, m_top + m_height)) << output();
    EXPECT_TRUE(eventually([&] { return !pickShown(library, cell, colour); })) << "the pick still shows";
}

}  // namespace
