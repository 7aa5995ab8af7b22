// The brush library's file in the running program on a private Xvfb: a
// brush dragged from the brush pane's library panel onto a quick-access slot
// shows there (framed by the drop marker while it is held over it), is in
// the file the program writes when it ends (read by Python's xml.etree), and
// shows in that slot again after a restart; a press on the canvas closes the
// library panel; a stroke shape chosen on the tool pane while the flood fill
// is current goes back to the pencil. Skipped without Xvfb and xdotool.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>

// Last: Xlib's macros would rename words in the headers above.
#include "app/program/tests/painting_program_x11.h"
#include "app/program/tests/pane_windows_x11.h"

using namespace x11_session;

namespace {

constexpr int kPaneWidth = 83, kLibraryWidth = 777;
constexpr int kCell = 40;
// From the pane's top left: the middle of the first quick brush (below the
// title bar and the bar of toggles), of the library toggle, and of the third
// brush of the library's second set ("Marlo" in the factory library).
constexpr int kFirstSlot[2] = {1 + kCell / 2, 18 + 40 + kCell / 2};
constexpr int kLibraryToggle[2] = {46 + 15, 18 + 10 + 10};
constexpr int kSecondSetThirdBrush[2] = {204, 317};
// The first set's first brush (the pencil, brush 0) and its flood fill.
constexpr int kPencil[2] = {124, 204}, kFloodFill[2] = {604, 204};
// The current brush's name line at the top of the library panel.
constexpr int kBrushName[2] = {140, 98};
// The tool pane: a strip 44 high; its Free button after the grip of 18, the
// nine buttons and two separators before it.
constexpr int kToolPaneHeight = 44;
constexpr int kFreeButtonCentreX = 18 + 8 * 40 + 2 * 5 + 20 + 5 * 40 + 2 * 5 + 20;

class ProgramBrushLibraryFileX11 : public PaintingProgramX11 {
protected:
    void prepare(const PrivateEnvironment& env) override
    {
        writePreferences(env, "<bool name=\"Brush Palette Visible\" value=\"true\" default=\"true\"/>\n");
    }
    PaneFrame paneOfWidth(int width) const
    {
        return findPaneWindow(m_display, m_window, [width](const PaneFrame& f) { return f.width == width; });
    }
    PaneFrame dockedPane()
    {
        PaneFrame pane;
        EXPECT_TRUE(eventually([&] {
            return (pane = paneOfWidth(kPaneWidth)).found() && std::abs(pane.x - m_left) <= 1;
        })) << output();
        return pane;
    }
    // Opens the library panel and waits until it is painted: the grown
    // window first shows what lay under it (it has no background of its
    // own), so the pencil's and the flood fill's cells are read until they
    // no longer show that.
    bool openLibrary(const PaneFrame& pane)
    {
        const std::vector<std::pair<int, int>> cells = {{kPencil[0], kPencil[1]}, {kFloodFill[0], kFloodFill[1]}};
        const std::vector<std::string> under = cellColours(pane, cells);
        EXPECT_EQ(xdotool({"mousemove", std::to_string(pane.x + kLibraryToggle[0]),
                           std::to_string(pane.y + kLibraryToggle[1]), "click", "1"}),
                  0);
        return eventually([&] {
            if (!paneOfWidth(kPaneWidth + kLibraryWidth).found())
                return false;
            const std::vector<std::string> shown = cellColours(pane, cells);
            return shown[0] != under[0] && shown[1] != under[1];
        });
    }
    // The most frequent colour (as "r,g,b") of the cell's middle 24 x 24
    // pixels around each point, read by PIL from one grab: a brush's icon is
    // a plain background of its own colour under a dark stroke.
    std::vector<std::string> cellColours(const PaneFrame& pane, std::vector<std::pair<int, int>> points)
    {
        std::string command =
            "/usr/bin/python3 -c \"import sys, collections\n"
            "from PIL import ImageGrab\n"
            "im = ImageGrab.grab(xdisplay=sys.argv[1]).convert('RGB')\n"
            "a = [int(v) for v in sys.argv[2:]]\n"
            "for x, y in zip(a[0::2], a[1::2]):\n"
            "  c = collections.Counter(im.getpixel((x + i, y + j)) for i in range(-12, 12) for j in range(-12, 12))\n"
            "  print('%d,%d,%d' % c.most_common(1)[0][0])\n"
            "\" '" +
            m_xvfb->name() + "'";
        for (const auto& [x, y] : points)
            command += " " + std::to_string(pane.x + x) + " " + std::to_string(pane.y + y);
        std::istringstream read(commandOutput(command));
        std::vector<std::string> colours;
        for (std::string line; std::getline(read, line);)
            colours.push_back(line);
        colours.resize(points.size());
        return colours;
    }
    // Until the first quick slot shows the colour of the library's third
    // brush of the second set (both kept in m_slotAndBrush).
    bool slotShowsTheDraggedBrush(const PaneFrame& pane)
    {
        const bool same = eventually([&] {
            m_slotAndBrush =
                cellColours(pane, {{kFirstSlot[0], kFirstSlot[1]}, {kSecondSetThirdBrush[0], kSecondSetThirdBrush[1]}});
            return m_slotAndBrush[0] == m_slotAndBrush[1];
        });
        if (!same)
            ADD_FAILURE() << "slot " << m_slotAndBrush[0] << ", library brush " << m_slotAndBrush[1];
        return same;
    }
    std::vector<std::string> m_slotAndBrush;
    // The brush name line in the library panel: its dark (text) pixels'
    // horizontal extent as "left right" ("none" without any), and whether
    // any pixel of the edit box's border colour shows there ("box" or
    // "line"), read by PIL.
    std::string nameLine(const PaneFrame& pane) const
    {
        std::string text = commandOutput(
            "/usr/bin/python3 -c \"import sys\n"
            "from PIL import ImageGrab\n"
            "im = ImageGrab.grab(xdisplay=sys.argv[1]).convert('RGB')\n"
            "x0, y0 = int(sys.argv[2]), int(sys.argv[3])\n"
            "px = [(x, im.getpixel((x, y))) for x in range(x0, x0 + 340) for y in range(y0 - 14, y0 + 14)]\n"
            "ink = [x for x, p in px if max(p) < 100]\n"
            "box = any(p == (146, 175, 207) for x, p in px)\n"
            "extent = '%d %d' % (min(ink) - x0, max(ink) - x0) if ink else 'none'\n"
            "print(extent, 'box' if box else 'line')\n"
            "\" '" +
            m_xvfb->name() + "' " + std::to_string(pane.x + kBrushName[0] - 40) + " " +
            std::to_string(pane.y + kBrushName[1]));
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
            text.pop_back();
        return text;
    }
    // The name line once it shows a name as plain text, other than `other`:
    // while the pane repaints (the library just opened, a brush just chosen,
    // the edit box just gone) the line may show no name at all.
    std::string nameShown(const PaneFrame& pane, const std::string& other = std::string())
    {
        std::string shown;
        EXPECT_TRUE(eventually([&] {
            shown = nameLine(pane);
            return shown.rfind("none", 0) != 0 && shown.find("line") != std::string::npos && shown != other;
        })) << shown
            << " (not " << other << ")";
        return shown;
    }
    // A double click on the brush name line: the edit box opens over it.
    void editBrushName(const PaneFrame& pane)
    {
        ASSERT_EQ(xdotool({"mousemove", std::to_string(pane.x + kBrushName[0]), std::to_string(pane.y + kBrushName[1]),
                           "click", "--repeat", "2", "--delay", "60", "1"}),
                  0);
        std::string shown;
        ASSERT_TRUE(eventually([&] { return (shown = nameLine(pane)).find("box") != std::string::npos; })) << shown;
    }
    void clickInPane(const PaneFrame& pane, const int (&point)[2])
    {
        ASSERT_EQ(
            xdotool({"mousemove", std::to_string(pane.x + point[0]), std::to_string(pane.y + point[1]), "click", "1"}),
            0);
    }
    // Python's xml.etree on the library file the program wrote: which of
    // the names given are an attribute value or text somewhere in it.
    std::string namesInLibraryFile(const std::string& names) const
    {
        return commandOutput(
            "/usr/bin/python3 -c \"import sys\n"
            "import xml.etree.ElementTree as ET\n"
            "root = ET.parse(sys.argv[1]).getroot()\n"
            "values = set()\n"
            "for e in root.iter():\n"
            "  values.update(e.attrib.values())\n"
            "  values.add((e.text or '').strip())\n"
            "print(' '.join(n for n in sys.argv[2:] if n in values))\n"
            "\" '" +
            m_env.applicationFolder() + "/brushPresets.xml' " + names);
    }
    // The screen's pixel as "r,g,b", read by PIL.
    std::string pixelColour(int x, int y) const
    {
        std::string text = commandOutput(
            "/usr/bin/python3 -c \"import sys\n"
            "from PIL import ImageGrab\n"
            "im = ImageGrab.grab(xdisplay=sys.argv[1]).convert('RGB')\n"
            "print('%d,%d,%d' % im.getpixel((int(sys.argv[2]), int(sys.argv[3]))))\n"
            "\" '" +
            m_xvfb->name() + "' " + std::to_string(x) + " " + std::to_string(y));
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
            text.pop_back();
        return text;
    }
    // Python's xml.etree on the library file the program wrote: the first
    // quick brush's command id, then that of the third brush of the second
    // set, space apart.
    std::string quickBrushAndDraggedBrush() const
    {
        return commandOutput(
            "/usr/bin/python3 -c \"import sys\n"
            "import xml.etree.ElementTree as ET\n"
            "root = ET.parse(sys.argv[1]).getroot()\n"
            "quick = root.find('quickGroup').findall('cmdId')[0].get('value')\n"
            "dragged = root.find('groups').findall('group')[1].findall('brush')[2].find('mediaType').get('cmdId')\n"
            "print(quick, dragged)\n"
            "\" '" +
            m_env.applicationFolder() + "/brushPresets.xml'");
    }
};

TEST_F(ProgramBrushLibraryFileX11, ABrushDroppedOnAQuickSlotShowsThereAndAfterARestart)
{
    PaneFrame pane = dockedPane();
    ASSERT_TRUE(pane.found());
    const std::string slotBefore = cellColours(pane, {{kFirstSlot[0], kFirstSlot[1]}})[0];
    ASSERT_TRUE(openLibrary(pane)) << output();

    // Pressed on the library's brush, dragged onto the first quick slot.
    const int fromX = pane.x + kSecondSetThirdBrush[0], fromY = pane.y + kSecondSetThirdBrush[1];
    const int toX = pane.x + kFirstSlot[0], toY = pane.y + kFirstSlot[1];
    std::vector<std::string> drag = {"mousemove", std::to_string(fromX), std::to_string(fromY), "mousedown", "1"};
    for (int step = 1; step <= 10; ++step)
        drag.insert(drag.end(), {"mousemove", std::to_string(fromX + (toX - fromX) * step / 10),
                                 std::to_string(fromY + (toY - fromY) * step / 10)});
    ASSERT_EQ(xdotool(drag), 0);
    // Held over the slot: the drop marker frames it.
    std::string marker;
    EXPECT_TRUE(eventually([&] {
        marker = pixelColour(toX - kCell / 2 + 2, toY);
        return marker == "230,120,20";
    })) << marker;
    ASSERT_EQ(xdotool({"mouseup", "1"}), 0);
    parkPointer();
    // The slot shows the dragged brush's icon (both cells marked current).
    EXPECT_TRUE(slotShowsTheDraggedBrush(pane));
    EXPECT_NE(m_slotAndBrush[0], slotBefore);

    // A press on the canvas, right of the panel, closes the library.
    ASSERT_EQ(xdotool({"mousemove", std::to_string(m_left + m_width - 100), std::to_string(middleY()), "click", "1"}),
              0);
    EXPECT_TRUE(eventually([&] { return paneOfWidth(kPaneWidth).found(); })) << output();
    EXPECT_FALSE(paneOfWidth(kPaneWidth + kLibraryWidth).found());

    // The file written at the end holds the brush as the first quick brush.
    quit();
    std::istringstream file(quickBrushAndDraggedBrush());
    std::string quick, dragged;
    file >> quick >> dragged;
    EXPECT_FALSE(quick.empty());
    EXPECT_EQ(quick, dragged);

    // Read again at the next start: the slot shows the brush again.
    startProgram();
    ASSERT_FALSE(HasFatalFailure());
    pane = dockedPane();
    ASSERT_TRUE(pane.found());
    ASSERT_TRUE(openLibrary(pane)) << output();
    parkPointer();
    EXPECT_TRUE(slotShowsTheDraggedBrush(pane));
    EXPECT_NE(m_slotAndBrush[0], slotBefore);
}

// With the tool pane shown too: the tool pane's Free button (a stroke
// shape choice) while the flood fill is the current brush makes the pencil,
// brush 0, current again: the library marks its cell instead of the fill's.
class ProgramBrushPaneShapesX11 : public ProgramBrushLibraryFileX11 {
protected:
    void prepare(const PrivateEnvironment& env) override
    {
        writePreferences(env,
                         "<bool name=\"Brush Palette Visible\" value=\"true\" default=\"true\"/>\n"
                         "<bool name=\"Tool Palette Visible\" value=\"true\" default=\"true\"/>\n");
    }
};

TEST_F(ProgramBrushPaneShapesX11, AStrokeShapeChosenWithTheFloodFillGoesBackToThePencil)
{
    const PaneFrame pane = dockedPane();
    ASSERT_TRUE(pane.found());
    PaneFrame tools;
    ASSERT_TRUE(eventually([&] {
        return (tools = findPaneWindow(m_display, m_window,
                                       [](const PaneFrame& f) { return f.height == kToolPaneHeight && f.width > 600; }))
            .found();
    })) << output();
    ASSERT_TRUE(openLibrary(pane)) << output();
    parkPointer();
    const std::vector<std::pair<int, int>> cells = {{kPencil[0], kPencil[1]}, {kFloodFill[0], kFloodFill[1]}};
    const std::vector<std::string> plain = cellColours(pane, cells);

    // The flood fill chosen in the library: its cell is marked.
    ASSERT_EQ(xdotool({"mousemove", std::to_string(pane.x + kFloodFill[0]), std::to_string(pane.y + kFloodFill[1]),
                       "click", "1"}),
              0);
    parkPointer();
    std::vector<std::string> shown;
    ASSERT_TRUE(eventually([&] {
        shown = cellColours(pane, cells);
        return shown[1] != plain[1];
    })) << "the flood fill is not marked";

    // Free on the tool pane: the pencil is marked, the fill no longer.
    ASSERT_EQ(xdotool({"mousemove", std::to_string(tools.x + kFreeButtonCentreX),
                       std::to_string(tools.y + kToolPaneHeight / 2), "click", "1"}),
              0);
    parkPointer();
    EXPECT_TRUE(eventually([&] {
        shown = cellColours(pane, cells);
        return shown[0] != plain[0] && shown[1] == plain[1];
    })) << shown[0]
        << " " << shown[1] << " plain " << plain[0] << " " << plain[1];
}

// Renaming in place: a double click on the brush name line opens the edit
// box over it with the whole name selected; Return, or a press elsewhere in
// the pane, takes the typed name: the box goes, the line shows the new name,
// and the library file written at the end holds it.
TEST_F(ProgramBrushLibraryFileX11, ABrushRenamedInPlaceKeepsTheNewName)
{
    const PaneFrame pane = dockedPane();
    ASSERT_TRUE(pane.found());
    ASSERT_TRUE(openLibrary(pane)) << output();
    clickInPane(pane, kPencil);
    const std::string before = nameShown(pane);
    ASSERT_FALSE(HasFailure());

    // Return takes the name ("Graphite" is wider than "Pencil" and replaces
    // it rather than going in front of it).
    editBrushName(pane);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(xdotool({"type", "Graphite"}), 0);
    ASSERT_EQ(xdotool({"key", "Return"}), 0);
    const std::string renamed = nameShown(pane, before);
    int left = 0, right = 0, oldRight = 0;
    std::istringstream(before) >> left >> oldRight;
    std::istringstream(renamed) >> left >> right;
    EXPECT_GT(right, oldRight + 10) << "longer than the old name";
    EXPECT_LT(right, oldRight * 2) << "not the typed name before the old one";

    // A press elsewhere in the pane takes the name too.
    clickInPane(pane, kFloodFill);
    nameShown(pane, renamed);
    ASSERT_FALSE(HasFailure());
    editBrushName(pane);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(xdotool({"type", "Charcoal"}), 0);
    clickInPane(pane, kFloodFill);
    nameShown(pane);

    quit();
    EXPECT_EQ(namesInLibraryFile("Graphite Charcoal"), "Graphite Charcoal\n");
}

}  // namespace
