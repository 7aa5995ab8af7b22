// The shape and transform tools in the main frame: with the rectangle tool
// engaged beside the brush, a left-button drag through the canvas window's
// mouse messages paints the rectangle's outline, as PIL finds it on the
// headless screen, and one Undo takes it back; holding V spring-loads the
// transform-layer tool.
#include "actions/undo/paint_core_undo.h"
#include "app/commands/command_ids.h"
#include "app/input/hotkey_handler.h"
#include "app/program/sketch_window.h"
#include "app/program/tests/main_frame_start.h"
#include "canvas/host/paint_core_host.h"
#include "fileformats/bridge_images/gdiplus_session.h"
#include "foundation/files/tests/file_test_support.h"
#include "foundation/undo/undo.h"
#include "paintcore/manager/paint_manager.h"
#include "platform/w32/testing/w32test.h"
#include "platform/w32/w32.h"
#include "services/resources/resource_manager.h"
#include "tools/core/sketch_tool_manager.h"
#include "tools/core/tool.h"
#include "tools/core/tool_ids.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using namespace w32;

namespace {

// Runs the tools in a complete frame and judges them by what reaches the screen and the tool
// manager. A drag is injected as mouse input in screen coordinates, the headless screen is saved
// as a PNG, and a Python script samples points on and around the expected outline. The same check
// runs before the drag, after it and after Undo, so the change can be put down to the drag. The
// tool and undo managers are reached through global accessors rather than owned by the fixture.
class MainFrameShapes : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(startMainFrame(frame, 500, 500)); }
    POINT onScreen(int x, int y) const { return canvasPointOnScreen(frame, x, y); }
    void dragTo(POINT from, POINT to)
    {
        // The pointer is brought to the start before the button goes down, so the press does not
        // come with a jump.
        injectMouseInput(InjectedMouse::Move, 0, from, 0);
        injectMouseInput(InjectedMouse::Down, 0, from, 0);
        // Ten moves by whole tenths of the way: from (100, 100) to (300, 200) each adds 20 and 10.
        // The division comes last, so the tenth lands exactly on the end point.
        for (int i = 1; i <= 10; ++i)
            injectMouseInput(InjectedMouse::Move, 0,
                             POINT{from.x + (to.x - from.x) * i / 10, from.y + (to.y - from.y) * i / 10}, 0);
        injectMouseInput(InjectedMouse::Up, 0, to, 0);
        w32test::runUntilIdle();
    }
    // PIL's answer for the saved screen: the four sides dark, the inside
    // and the outside white.
    std::string outlineAsPilSeesIt(const char* name)
    {
        const char* tmp = std::getenv("TMPDIR");
        const std::string path = std::string(tmp ? tmp : "/tmp") + "/" + name;
        EXPECT_TRUE(w32test::savePng(w32test::screenImage(), path.c_str()));
        const POINT a = onScreen(100, 100), b = onScreen(300, 200);
        // The corners come in as arguments 2 to 5. Dark means that the brightest channel is below
        // 128 and white that the darkest is above 240, so a mid grey counts as neither. With sides
        // of 200 and 100, the offsets 100 and 50 hit the middle of each side. The first word
        // printed is for the sides, the second for the inside and outside together: "False True"
        // is an empty canvas, "True True" a drawn outline.
        const std::string script =
            "import sys\n"
            "from PIL import Image\n"
            "im = Image.open(sys.argv[1]).convert('RGB')\n"
            "l, t, r, b = [int(v) for v in sys.argv[2:6]]\n"
            "dark = lambda p: max(p) < 128\n"
            "white = lambda p: min(p) > 240\n"
            "sides = [(l + 100, t), (l + 100, b), (l, t + 50), (r, t + 50)]\n"
            "inside = [(l + 100, t + 50), (l + 20, t + 20), (r - 20, b - 20)]\n"
            "outside = [(l - 20, t + 50), (r + 20, t + 50), (l + 100, t - 20), (l + 100, b + 20)]\n"
            "print(all(dark(im.getpixel(p)) for p in sides), all(white(im.getpixel(p)) for p in inside + outside))\n";
        // The shell gets the script between double quotes, so the script itself may use single
        // quotes only.
        return commandOutput("/usr/bin/python3 -c \"" + script + "\" '" + path + "' " + std::to_string(a.x) + " " +
                             std::to_string(a.y) + " " + std::to_string(b.x) + " " + std::to_string(b.y));
    }

    ZnSketchMainWindow frame;
};

TEST_F(MainFrameShapes, ARectangleDragPaintsItsOutlineAndOneUndoTakesItBack)
{
    ZnSketchToolManager* tools = ZnSketchToolManager::instance();
    kyTool* rectangle = tools->toolById(kRectangleToolId);
    ASSERT_NE(rectangle, nullptr);
    rectangle->activate();
    // The undo database has to exist before the drag for the stroke to be recorded.
    ASSERT_TRUE(paintcore::PaintManager::Instance().CreateUndoDatabase(addPaintCoreUndoRecord));
    EXPECT_EQ(outlineAsPilSeesIt("before.png"), "False True\n");
    dragTo(onScreen(100, 100), onScreen(300, 200));
    EXPECT_EQ(outlineAsPilSeesIt("after.png"), "True True\n");
    kyUndo::Manager* undo = kyUndo::Manager::global();
    ASSERT_NE(undo, nullptr);
    // An ASSERT, since groupAt(0) needs a group to be there. One group holding one command is what
    // lets a single Undo remove the whole outline.
    ASSERT_EQ(undo->groupCount(false), 1);
    EXPECT_EQ(undo->groupAt(0)->commandCount(), 1);
    SendMessageW(frame.handle(), WM_COMMAND, static_cast<WPARAM>(kCmdUndo), 0);
    w32test::runUntilIdle();
    EXPECT_EQ(outlineAsPilSeesIt("undone.png"), "False True\n");
    // The tool manager is shared, so the rectangle tool is not left engaged for the next test.
    rectangle->deactivate();
}

TEST_F(MainFrameShapes, HoldingVSpringLoadsTheTransformLayerTool)
{
    ZnSketchToolManager* tools = ZnSketchToolManager::instance();
    ASSERT_NE(tools->toolById(kTransformLayerToolId), nullptr);
    ZnWinHotkeyHandler* hotkeys = ZnWinHotkeyHandler::instance();
    // Goes straight to the hotkey handler, without a keyboard message.
    hotkeys->heldKeyDown(3);
    EXPECT_TRUE(tools->isTemporaryTool(kTransformLayerToolId));
    // Its mode indicator is among the program's pictures.
    auto* transform = dynamic_cast<ZnTool*>(tools->toolById(kTransformLayerToolId));
    const std::string name = transform->modeIndicatorImage().asUTF8();
    for (const std::string& file : {name, name.substr(0, name.size() - 4) + "@2x.png"}) {
        ilImageRef picture(
            kyResourceManager::instance()->loadImage(kyString::IString(file.c_str(), kyString::UTF8Encoding).c_str()));
        EXPECT_NE(picture.get(), nullptr) << file;
    }
    hotkeys->heldKeyUp(3);
    // Letting go ends the temporary tool and the brush is current again.
    EXPECT_FALSE(tools->isToolActive(kTransformLayerToolId));
    EXPECT_EQ(tools->currentTool()->id(), kBrushToolId);
}

}  // namespace
