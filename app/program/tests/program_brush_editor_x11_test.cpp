// The brush editor in the running program on a private Xvfb, driven with
// xdotool and read back by PIL: a double click on a brush of the brush pane
// opens "Brush Properties" with its preview painted; its size slider dragged
// to the end makes the next stroke as wide as the largest size gives, and
// Cancel brings the old width back; a custom brush's Export writes the zip
// archive that `unzip -t` and Python's zipfile accept; a colour picked on
// the Rondel repaints the open editor's preview. Skipped without Xvfb and
// xdotool.
#include "brush_editor/editor/brush_editor_dialog_model.h"
#include "brushes/brush_type_tables.h"
#include "brushes/library/brush_library.h"
#include "brushes/meta_parameters.h"
#include "foundation/files/tests/file_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <utility>

// Last: Xlib's macros would rename words in the headers above.
#include "app/program/tests/painting_program_x11.h"
#include "app/program/tests/pane_windows_x11.h"
#include "app/program/tests/rondel_menu_x11.h"

using namespace x11_session;

namespace {

constexpr int kPaneWidth = 83;
constexpr int kFirstCellTop = 18 + 40, kCell = 40;
constexpr int kEditorX = 940, kEditorY = 60;

struct Knob {
    int x = -1, y = -1;
    int previewDark = 0;  // painted pixels in the preview's band
    int face = 0;         // pixels of the dialog's face colour
};

class ProgramBrushEditorX11 : public PaintingProgramX11 {
protected:
    void prepare(const PrivateEnvironment& env) override
    {
        writePreferences(env,
                         "<bool name=\"Brush Palette Visible\" value=\"true\" default=\"true\"/>\n"
                         "<point name=\"Brush Editor Position\" value=\"" +
                             std::to_string(kEditorX) + "," + std::to_string(kEditorY) +
                             "\" default=\"32767,32767\"/>\n");
    }
    PaneFrame brushPane() const
    {
        return findPaneWindow(m_display, m_window, [](const PaneFrame& f) { return f.width == kPaneWidth; });
    }
    PaneFrame frameOf(Window window) const
    {
        PaneFrame frame;
        XWindowAttributes attributes;
        if (!window || !XGetWindowAttributes(m_display, window, &attributes))
            return frame;
        Window unused = 0;
        XTranslateCoordinates(m_display, window, DefaultRootWindow(m_display), 0, 0, &frame.x, &frame.y, &unused);
        frame.width = attributes.width;
        frame.height = attributes.height;
        return frame;
    }
    // Double clicks the pane's cell (column and row from 0) and waits for
    // the editor; 0 when it never showed.
    Window openEditorFrom(const PaneFrame& pane, int column, int row)
    {
        if (xdotool({"mousemove", std::to_string(pane.x + 1 + column * kCell + kCell / 2),
                     std::to_string(pane.y + kFirstCellTop + row * kCell + kCell / 2), "click", "--repeat", "2",
                     "--delay", "80", "1"}) != 0)
            return 0;
        Window found = 0;
        eventually([&] { return (found = findViewableWindow(m_display, "Brush Properties")) != 0; });
        return found;
    }
    // What the Python lines print, run on PIL's grab of the screen as `im`
    // with the editor's frame as x0, y0, w, h.
    std::string inEditorsGrab(const PaneFrame& editor, const std::string& lines)
    {
        return commandOutput(
            "/usr/bin/python3 -c \"import sys\n"
            "from PIL import ImageGrab\n"
            "im = ImageGrab.grab(xdisplay=sys.argv[1]).convert('RGB')\n"
            "x0, y0, w, h = (int(a) for a in sys.argv[2:6])\n" +
            lines + "\" '" + m_xvfb->name() + "' " + std::to_string(editor.x) + " " + std::to_string(editor.y) + " " +
            std::to_string(editor.width) + " " + std::to_string(editor.height));
    }
    // Within the editor's frame: the topmost slider knob (the highlight
    // colour), the painted pixels of the preview band and the face pixels.
    Knob readEditor(const PaneFrame& editor)
    {
        std::istringstream read(inEditorsGrab(
            editor,
            "px = im.load()\n"
            "knob = [(x, y) for y in range(y0 + h // 3, y0 + h) for x in range(x0, x0 + w) if px[x, y] == (0, 120, "
            "215)]\n"
            "top = min((y for x, y in knob), default=-1)\n"
            "row = [x for x, y in knob if y == top]\n"
            "ys = [y for x, y in knob if row and row[0] - 1 <= x <= row[-1] + 1 and y - top < 30]\n"
            "kx = (row[0] + row[-1]) // 2 if row else -1\n"
            "ky = (min(ys) + max(ys)) // 2 if ys else -1\n"
            "dark = sum(1 for y in range(y0, y0 + h // 4) for x in range(x0, x0 + w) if px[x, y][0] < 160)\n"
            "face = sum(1 for y in range(y0, y0 + h) for x in range(x0, x0 + w) if px[x, y] == (240, 240, 240))\n"
            "print(kx, ky, dark, face)\n"));
        Knob knob;
        read >> knob.x >> knob.y >> knob.previewDark >> knob.face;
        return knob;
    }
    // Painted pixels (red below 200) of the screen's column at x within
    // reach of y.
    int strokeWidth(int x, int y, int reach)
    {
        std::istringstream read(commandOutput(
            "/usr/bin/python3 -c \"import sys\n"
            "from PIL import ImageGrab\n"
            "im = ImageGrab.grab(xdisplay=sys.argv[1]).convert('RGB')\n"
            "x, y, r = (int(a) for a in sys.argv[2:5])\n"
            "print(sum(1 for j in range(max(0, y - r), min(im.height, y + r + 1)) if im.getpixel((x, j))[0] < 200))\n"
            "\" '" +
            m_xvfb->name() + "' " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(reach)));
        int width = -1;
        read >> width;
        return width;
    }
    int strokeAt(int y, int reach)
    {
        drag(m_left + 300, m_left + 800, y, 10);
        EXPECT_TRUE(eventually([&] { return darkestNear(window(), m_left + 550, y) < kDark; })) << output();
        settledWindow();
        return strokeWidth(m_left + 550, y, reach);
    }
};

TEST_F(ProgramBrushEditorX11, ADoubleClickedBrushOpensTheEditorWhoseSizeSliderPaintsUntilCancel)
{
    PaneFrame pane;
    ASSERT_TRUE(eventually([&] { return (pane = brushPane()).found() && std::abs(pane.x - m_left) <= 1; })) << output();

    // The second quick brush and the radius its largest size gives.
    ZnBrushLibrary& library = ZnBrushLibrary::instance();
    library.buildDefaultGroups();
    library.buildDefaultQuickGroup();
    const int second = library.quickCommandAt(1);
    ASSERT_TRUE(library.hasBrushForCommand(second));
    kyBrushPresetParameters largest = library.brushForCommand(second);
    const float radius = largest.paint.maxRadius;
    kyString::IString label;
    const char16_t* sizeKey = metaSliderLabel(largest.mediaType, 0, label);
    ASSERT_NE(sizeKey, nullptr);
    kyBrushMetaParameter& size = largest.metaParameters[kyString::IString(sizeKey)];
    const ZnMetaSliderScale scale(size.stepValue);
    size.value = std::min(size.maxValue, scale.value(scale.position(std::min(size.maxValue, 255.0f))));
    applyMetaParameters(largest);
    const float largestRadius = largest.paint.maxRadius;
    ASSERT_GT(largestRadius, radius + 5) << "the slider's end must widen the stroke";

    const Window found = openEditorFrom(pane, 0, 1);
    ASSERT_NE(found, 0u) << output();
    const PaneFrame editor = frameOf(found);
    EXPECT_NEAR(editor.x, kEditorX, 4) << "at its stored place";
    Knob knob;
    ASSERT_TRUE(eventually([&] { return (knob = readEditor(editor)).x >= 0 && knob.previewDark > 50; }))
        << "the slider and the preview's strokes: " << knob.x << " " << knob.previewDark << "\n"
        << output();
    EXPECT_GT(knob.face, editor.width * editor.height / 4) << "the dialog's face";

    // The size slider pulled past its right end.
    ASSERT_EQ(xdotool({"mousemove", std::to_string(knob.x), std::to_string(knob.y), "mousedown", "1", "mousemove",
                       std::to_string(editor.x + editor.width / 2), std::to_string(knob.y), "mousemove",
                       std::to_string(editor.x + editor.width + 150), std::to_string(knob.y), "mouseup", "1"}),
              0);
    parkPointer();
    settledWindow();
    const int reach = int(largestRadius) + 30;
    const int wide = strokeAt(middleY() - 120, reach);
    // Its dabs fade towards their soft edges.
    EXPECT_GE(wide, int(2 * largestRadius * 0.85f)) << "radius " << largestRadius;
    EXPECT_LE(wide, int(2 * largestRadius) + 4) << "radius " << largestRadius;

    // Cancel, the bottom row's right button (its template place: 147 of
    // the 170 dialog units across, 10 up from the bottom), then the old
    // width again.
    const int unit = editor.width * 1000 / 170;
    ASSERT_EQ(xdotool({"mousemove", std::to_string(editor.x + 147 * unit / 1000),
                       std::to_string(editor.y + editor.height - 10 * unit / 1000), "click", "1"}),
              0);
    ASSERT_TRUE(eventually([&] { return findViewableWindow(m_display, "Brush Properties") == 0; })) << output();
    parkPointer();
    const int back = strokeAt(middleY() + 120, reach);
    EXPECT_GE(back, int(2 * radius) - 8) << "radius " << radius;
    EXPECT_LE(back, int(2 * radius) + 2) << "radius " << radius;
    quit();
}

// The quick brushes fill the pane's columns top down, the left one first:
// the 22nd (index 21), a custom brush of the factory library, stands in the
// right column's fourth row.
constexpr int kCustomQuickBrush = 21;

using ProgramBrushEditorExportX11 = ProgramBrushEditorX11;

TEST_F(ProgramBrushEditorExportX11, ACustomBrushIsExportedAsAZipArchive)
{
    PaneFrame pane;
    ASSERT_TRUE(eventually([&] { return (pane = brushPane()).found() && std::abs(pane.x - m_left) <= 1; })) << output();
    ZnBrushLibrary& library = ZnBrushLibrary::instance();
    library.buildDefaultGroups();
    library.buildDefaultQuickGroup();
    ASSERT_EQ(library.brushForCommand(library.quickCommandAt(kCustomQuickBrush)).mediaType, CustomMedia);
    const Window found = openEditorFrom(pane, 1, 3);
    ASSERT_NE(found, 0u) << output();
    settledWindow();
    const PaneFrame editor = frameOf(found);
    // Export, the bottom row's second button: 63 of the 170 dialog units
    // across, 10 up from the bottom.
    const int unit = editor.width * 1000 / 170;
    ASSERT_EQ(xdotool({"mousemove", std::to_string(editor.x + 63 * unit / 1000),
                       std::to_string(editor.y + editor.height - 10 * unit / 1000), "click", "1"}),
              0);
    const std::string target = m_env.root() + "/My brush.zip";
    enterPath("Save As", target);
    ASSERT_FALSE(HasFatalFailure());
    // Written whole before the check reads it.
    ASSERT_TRUE(eventually([&] { return std::system(("unzip -tq '" + target + "' > /dev/null 2>&1").c_str()) == 0; }))
        << output();
    const std::string names = commandOutput(
        "/usr/bin/python3 -c \"import sys, zipfile\n"
        "print(' '.join(zipfile.ZipFile(sys.argv[1]).namelist()))\n\" '" +
        target + "'");
    EXPECT_NE(names.find("My brush.xml"), std::string::npos) << names;
    // The program ends well with the editor open.
    quit();
}

// With the editor open, Red chosen from a Rondel menu repaints its preview's
// strokes in red.
class RondelColourPickX11 : public ProgramBrushEditorX11 {
protected:
    // Button 0's upper item is Red.
    void prepare(const PrivateEnvironment& env) override
    {
        ProgramBrushEditorX11::prepare(env);
        writeRondelMenuWithUpperItem(env, 558);
    }
    // The black and the red pixels of the editor's top quarter, where its
    // preview strokes are.
    std::pair<int, int> previewBlackAndRed(const PaneFrame& editor)
    {
        std::istringstream read(
            inEditorsGrab(editor,
                          "px = [im.getpixel((x, y)) for y in range(y0, y0 + h // 4) for x in range(x0, x0 + w)]\n"
                          "print(sum(1 for p in px if max(p) < 100), sum(1 for p in px if p[0] > 180 and p[1] < 100 "
                          "and p[2] < 100))\n"));
        std::pair<int, int> counts{-1, -1};
        read >> counts.first >> counts.second;
        return counts;
    }
};

TEST_F(RondelColourPickX11, RedFromTheRondelRepaintsTheBrushEditorsPreview)
{
    PaneFrame pane;
    ASSERT_TRUE(eventually([&] { return (pane = brushPane()).found() && std::abs(pane.x - m_left) <= 1; })) << output();
    const Window found = openEditorFrom(pane, 0, 1);
    ASSERT_NE(found, 0u) << output();
    const PaneFrame editor = frameOf(found);
    std::pair<int, int> preview;
    ASSERT_TRUE(eventually([&] { return (preview = previewBlackAndRed(editor)).first > 50; }))
        << "the preview's black strokes: " << preview.first << "\n"
        << output();
    ASSERT_EQ(preview.second, 0);
    // The Rondel sits in the canvas's lower-left corner, the canvas view
    // down to the window's lower edge.
    ASSERT_TRUE(chooseRondelUpperItem(m_display, [&](std::vector<std::string> arguments) { return xdotool(arguments); }, m_left, m_top + m_height)) << output();
    EXPECT_TRUE(eventually([&] {
        preview = previewBlackAndRed(editor);
        return preview.second > 50 && preview.first < 10;
    })) << "black "
        << preview.first << ", red " << preview.second;
}

}  // namespace
