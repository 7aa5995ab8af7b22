// The main frame's canvas area as a person uses it: a drag with the left
// button paints along its path and nowhere else, and Undo and Redo take a
// stroke back and bring it again.
#include "actions/undo/paint_core_undo.h"
#include "app/commands/application_commands.h"
#include "app/commands/command_ids.h"
#include "app/commands/command_targets.h"
#include "app/input/hotkey_handler.h"
#include "app/program/sketch_window.h"
#include "app/program/tests/main_frame_start.h"
#include "canvas/document/canvas_operations.h"
#include "canvas/document/sketch_document.h"
#include "canvas/document/threaded_task.h"
#include "canvas/host/paint_core_host.h"
#include "dialogs/small/progress_dialog.h"
#include "fileformats/bridge_images/gdiplus_session.h"
#include "foundation/threads/idle_tasks.h"
#include "foundation/undo/undo.h"
#include "marking_menus/dispatch/marking_menu_tool.h"
#include "marking_menus/dispatch/mm_services.h"
#include "marking_menus/menus/mark_items.h"
#include "marking_menus/menus/marking_menu.h"
#include "marking_menus/menus/tests/popup_script.h"
#include "marking_menus/rondel/canvas_readout.h"
#include "marking_menus/rondel/sketch_rondel.h"
#include "paintcore/layers/view_transform.h"
#include "paintcore/manager/paint_manager.h"
#include "platform/w32/testing/w32test.h"
#include "platform/w32/w32.h"
#include "platform/w32/window/scroll_bars.h"
#include "services/actions/action_manager.h"
#include "services/resources/resource_manager.h"
#include "tools/core/sketch_tool_manager.h"
#include "tools/core/tool.h"
#include "tools/core/tool_ids.h"
#include "tools/pads/canvas_readout.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

using namespace w32;

namespace {

class MainFrameCanvas : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Tall enough that the strokes pass above the Rondel in the lower-left
        // corner.
        ASSERT_TRUE(startMainFrame(frame, 400, 500));
    }

    POINT onScreen(int x, int y) const { return canvasPointOnScreen(frame, x, y); }
    std::uint32_t shown(const PixelImage& screen, int x, int y) const
    {
        const POINT point = onScreen(x, y);
        return screen.pixels[static_cast<std::size_t>(point.y) * screen.width + point.x] & 0xFFFFFFu;
    }
    // The screen with the Rondel's corner blanked: its undo and redo
    // buttons follow the undo stack.
    std::vector<std::uint32_t> withoutRondel(PixelImage screen) const
    {
        const auto* rondel = dynamic_cast<ZnSketchRondel*>(frame.canvas()->clients().rondel);
        const int bottom = frame.canvas()->clientHeight();
        const int width = rondel ? rondel->getWidth() : 0, height = rondel ? rondel->getHeight() : 0;
        for (int y = bottom - height; y < bottom; ++y)
            for (int x = 0; x < width; ++x) {
                const POINT point = onScreen(x, y);
                if (point.x >= 0 && point.y >= 0 && point.x < screen.width && point.y < screen.height)
                    screen.pixels[static_cast<std::size_t>(point.y) * screen.width + point.x] = 0;
            }
        return screen.pixels;
    }
    // A left-button drag along y from x0 to x1.
    void drag(int x0, int x1, int y)
    {
        injectMouseInput(InjectedMouse::Move, 0, onScreen(x0, y), 0);
        injectMouseInput(InjectedMouse::Down, 0, onScreen(x0, y), 0);
        for (int x = x0 + 3; x <= x1; x += 3)
            injectMouseInput(InjectedMouse::Move, 0, onScreen(x, y), 0);
        injectMouseInput(InjectedMouse::Up, 0, onScreen(x1, y), 0);
        w32test::runUntilIdle();
    }
    // A menu or accelerator command as the frame receives it.
    void command(int id)
    {
        SendMessageW(frame.handle(), WM_COMMAND, static_cast<WPARAM>(id), 0);
        w32test::runUntilIdle();
    }

    ZnSketchMainWindow frame;
};

TEST_F(MainFrameCanvas, ALeftButtonDragPaintsUnderItsPathOnly)
{
    const PixelImage before = w32test::screenImage();
    injectMouseInput(InjectedMouse::Move, 0, onScreen(40, 100), 0);
    injectMouseInput(InjectedMouse::Down, 0, onScreen(40, 100), 0);
    for (int x = 42; x <= 200; x += 3)
        injectMouseInput(InjectedMouse::Move, 0, onScreen(x, 100), 0);
    injectMouseInput(InjectedMouse::Up, 0, onScreen(200, 100), 0);
    w32test::runUntilIdle();
    EXPECT_FALSE(paintcore::PaintManager::Instance().IsStrokeActive());
    const PixelImage after = w32test::screenImage();

    for (int x = 50; x <= 190; x += 10)
        EXPECT_NE(shown(after, x, 100), shown(before, x, 100)) << x;
    EXPECT_EQ(shown(after, 100, 80), shown(before, 100, 80));
    EXPECT_EQ(shown(after, 100, 120), shown(before, 100, 120));
    EXPECT_EQ(shown(after, 250, 100), shown(before, 250, 100));
    EXPECT_EQ(shown(after, 20, 100), shown(before, 20, 100));
}

// With the undo stack of the frame's document: Edit > Undo takes the stroke
// back pixel for pixel, Edit > Redo brings it again, the canvas shows each
// step at once, and the commands' enable queries follow the stack.
TEST_F(MainFrameCanvas, UndoAndRedoTakeAStrokeBackAndBringItAgain)
{
    ASSERT_NE(kyUndo::Manager::global(), nullptr) << "the document's";
    ASSERT_TRUE(paintcore::PaintManager::Instance().CreateUndoDatabase(addPaintCoreUndoRecord));
    const ZnApplicationCommands queries;
    const PixelImage blank = w32test::screenImage();
    EXPECT_FALSE(queries.canUndo());
    EXPECT_FALSE(queries.canRedo());

    drag(40, 200, 100);
    const PixelImage painted = w32test::screenImage();
    ASSERT_NE(shown(painted, 120, 100), shown(blank, 120, 100));
    // The stroke's one paint-core record is one step of its own.
    kyUndo::Manager* undo = kyUndo::Manager::global();
    ASSERT_EQ(undo->groupCount(false), 1);
    EXPECT_STREQ(undo->groupAt(0)->name(), "GenericPaintCore");
    EXPECT_EQ(undo->groupAt(0)->commandCount(), 1);
    EXPECT_TRUE(queries.canUndo());
    EXPECT_FALSE(queries.canRedo());

    for (int round = 0; round < 2; ++round) {
        command(kCmdUndo);
        EXPECT_EQ(withoutRondel(w32test::screenImage()), withoutRondel(blank)) << round;
        EXPECT_FALSE(queries.canUndo()) << round;
        EXPECT_TRUE(queries.canRedo()) << round;
        command(kCmdRedo);
        EXPECT_EQ(withoutRondel(w32test::screenImage()), withoutRondel(painted)) << round;
        EXPECT_TRUE(queries.canUndo()) << round;
        EXPECT_FALSE(queries.canRedo()) << round;
    }

    // A second Redo has nothing to bring; a new stroke after an Undo ends
    // the way forward.
    command(kCmdRedo);
    EXPECT_EQ(withoutRondel(w32test::screenImage()), withoutRondel(painted));
    command(kCmdUndo);
    drag(40, 200, 150);
    EXPECT_FALSE(queries.canRedo());
    EXPECT_EQ(shown(w32test::screenImage(), 120, 100), shown(blank, 120, 100));
    kyUndo::Manager::setGlobal(nullptr);
}

// Image > Rotate Image CW turns the document's canvas a quarter to the
// right as one step of its undo stack; Undo turns it back.
TEST_F(MainFrameCanvas, RotateImageCWTurnsTheCanvasAndUndoTurnsItBack)
{
    ASSERT_TRUE(paintcore::PaintManager::Instance().CreateUndoDatabase(addPaintCoreUndoRecord));
    const int stack = frame.canvas()->stackId();
    auto canvasSize = [stack] {
        int x = 0, y = 0, width = 0, height = 0;
        paintcore::PaintManager::Instance().GetCanvasSize(&x, &y, &width, &height, stack);
        return std::make_pair(width, height);
    };
    setCanvasBoxWithoutUndo(ilTile(0, 0, 0, 300, 200, 1), stack);
    const auto before = canvasSize();
    ASSERT_EQ(before, std::make_pair(300, 200));
    EXPECT_FALSE(kyUndo::Manager::global()->canUndo()) << "a canvas set without undo";
    EXPECT_FALSE(ZnSketchDocumentHolder::document()->isModified());
    command(kCmdRotateCanvasRight);
    EXPECT_EQ(canvasSize(), std::make_pair(before.second, before.first));
    ASSERT_NE(ZnSketchDocumentHolder::document(), nullptr);
    EXPECT_TRUE(ZnSketchDocumentHolder::document()->isModified());
    EXPECT_STREQ(kyUndo::Manager::global()->groupAt(-1)->name(), "Rotate");
    command(kCmdUndo);
    EXPECT_EQ(canvasSize(), before);
    EXPECT_FALSE(ZnSketchDocumentHolder::document()->isModified());
}

// A large job shows the small dialogs' progress window over the frame,
// titled with the job's text, until the job has ended.
TEST_F(MainFrameCanvas, ALargeJobShowsTheProgressWindowOverTheFrame)
{
    struct LargeJob : ZnThreadedTaskWithProgress {
        void run(kyUtil::TaskStatus& status) override
        {
            kyUtil::TaskStatus sizes;
            sizes.setSize(8000, 8000, 2);
            status.start(sizes);
            while (!released.load())
                std::this_thread::yield();
            status.setState(kyUtil::TaskStatus::finishedNormally);
        }
        kyString::IString message() const override { return u"Working..."; }
        bool needsProgressUI(const kyUtil::TaskStatus& status) const override { return status.width() > 4000; }
        std::atomic<bool> released{false};
    };
    // Runs once a tick of the window: reads its title, then lets the job end.
    struct Look : kyUtil::IdleTask {
        explicit Look(LargeJob& job) : job(job) {}
        void run() override
        {
            auto* shown = dynamic_cast<ZnWinProgressController*>(ZnProgressController::current());
            // Before the window the runner's own loop runs the idle tasks;
            // a window that never comes must not hang the test.
            if (!shown && ++runs < 100)
                return;
            if (shown) {
                char16_t text[64] = {};
                GetWindowTextW(shown->dialog().hwnd(), text, 64);
                title = text;
                owner = GetParent(shown->dialog().hwnd());
            }
            job.released = true;
            finish();
        }
        int runs = 0;
        LargeJob& job;
        std::u16string title;
        HWND owner = nullptr;
    };
    // The window's template comes from this program's resources.
    static_cast<kyWinResourceManager*>(kyResourceManager::instance())->setProgramModule(GetModuleHandleW(nullptr));
    LargeJob job;
    ky::RefPtr<Look> look = new Look(job);
    kyUtil::IdleTasks::instance().add(ky::RefPtr<kyUtil::IdleTask>(look.get()));
    bool shown = false;
    EXPECT_EQ(runThreadedTask(job, &shown), kyUtil::TaskStatus::finishedNormally);
    EXPECT_TRUE(shown);
    EXPECT_EQ(look->title, u"Working...");
    EXPECT_EQ(look->owner, frame.handle());
    EXPECT_EQ(ZnProgressController::current(), nullptr) << "the window is closed";
}

// A step on the canvas's scroll bar goes through the scroll tool: it moves
// the picture at once and is kept in the recording as a "Scroll" action.
TEST_F(MainFrameCanvas, ScrollBarStepsGoThroughTheScrollTool)
{
    ZnWinSketchViewController& canvas = *frame.canvas();
    canvas.setUseScrollBars(true);
    canvas.zoomAt(4.0f, 0.0f, 0.0f);
    canvas.syncScrollBars();
    w32test::runUntilIdle();
    ASSERT_TRUE(canvas.hasScrollBars());
    const auto panY = [&] { return paintcore::PaintManager::Instance().GetViewTransform(canvas.stackId())->panY; };
    kyActionManager& actions = kyActionManager::instance();
    actions.startRecording();
    const float before = panY();
    SendMessageW(canvas.window().handle(), WM_VSCROLL, SB_LINEDOWN, 0);
    SendMessageW(canvas.window().handle(), WM_VSCROLL, SB_ENDSCROLL, 0);
    w32test::runUntilIdle();
    EXPECT_NE(panY(), before);
    actions.stopRecording();
    ASSERT_EQ(actions.recordingList().size(), 1u);
    EXPECT_STREQ(actions.recordingList()[0]->typeName().c_str(), "Scroll");
    EXPECT_EQ(actions.recordingList()[0]->events.size(), 1u) << "the end of the scroll is not a step";
    actions.clearRecording();
}

// The commands reach the tools through the tool manager; tools that have
// not joined it answer no.
TEST_F(MainFrameCanvas, TheCommandsReachTheToolManager)
{
    ZnCommandTools* tools = ZnCommandTargets::installed().tools;
    ASSERT_NE(tools, nullptr);
    EXPECT_TRUE(tools->toolExists(3)) << "the scroll tool";
    EXPECT_TRUE(tools->toolExists(0));
    EXPECT_EQ(tools->currentToolId(), 0) << "the brush is current";
    for (int id : {kToolRectangleSelection, kToolSecondSelection}) {
        EXPECT_TRUE(tools->toolExists(id)) << id;
        EXPECT_FALSE(tools->isToolActive(id)) << id;
        EXPECT_FALSE(tools->hasSelection(id)) << id;
    }
    for (int id : {kToolCrop, kToolLine}) {
        EXPECT_TRUE(tools->toolExists(id)) << id;
        EXPECT_FALSE(tools->isToolActive(id)) << id;
        EXPECT_FALSE(tools->hasSelection(id)) << id;
    }
    tools->setCurrentTool(kToolCrop);
    EXPECT_EQ(tools->currentToolId(), kToolCrop);
    tools->setCurrentTool(kToolRectangleSelection);
    EXPECT_EQ(tools->currentToolId(), kToolRectangleSelection);
    tools->selectAll(kToolRectangleSelection);
    EXPECT_TRUE(tools->hasSelection(kToolRectangleSelection));
    EXPECT_EQ(tools->selectionTransform(kToolRectangleSelection), (ZnAffine{1, 0, 0, 1, 0, 0}));
    tools->finishPendingOperations();
    tools->afterUndo();
}

// The frame installs the tools' hotkeys: Space spring-loads the pan/zoom
// tool, and a deactivated frame ends the hold, whose release would go to
// another window.
TEST_F(MainFrameCanvas, AHeldKeyEndsWhenTheFrameIsDeactivated)
{
    ZnWinHotkeyHandler* hotkeys = ZnWinHotkeyHandler::instance();
    ASSERT_NE(hotkeys, nullptr);
    ZnSketchToolManager* tools = ZnSketchToolManager::instance();
    hotkeys->heldKeyDown(2);
    ASSERT_TRUE(tools->isTemporaryTool(kPanZoomToolId));
    SendMessageW(frame.handle(), WM_ACTIVATE, WA_INACTIVE, 0);
    EXPECT_FALSE(tools->temporaryToolNow());
    EXPECT_TRUE(tools->isToolActive(kBrushToolId));
}

// The Rondel shows the current tool's mode indicator: every tool beside
// the brush names a picture the program holds, at both resolutions.
TEST_F(MainFrameCanvas, TheViewToolsModeIndicatorsAreAmongTheProgramsPictures)
{
    ZnSketchToolManager* tools = ZnSketchToolManager::instance();
    kyResourceManager* resources = kyResourceManager::instance();
    for (int id : {kPanZoomToolId, kFloodFillToolId, kFloodFillAllToolId, kEyeDropperToolId}) {
        auto* tool = dynamic_cast<ZnTool*>(tools->toolById(id));
        ASSERT_NE(tool, nullptr) << id;
        const std::string name = tool->modeIndicatorImage().asUTF8();
        ASSERT_FALSE(name.empty()) << id;
        for (const std::string& file : {name, name.substr(0, name.size() - 4) + "@2x.png"}) {
            ilImageRef picture(resources->loadImage(kyString::IString(file.c_str(), kyString::UTF8Encoding).c_str()));
            EXPECT_NE(picture.get(), nullptr) << file;
        }
    }
}

// The hotkeys' layer keys and marking-menu commands go through the
// marking menus' dispatch: the new-layer key adds a layer, the merge key
// merges it down again.
TEST_F(MainFrameCanvas, TheLayerHotkeysReachTheLayerList)
{
    paintcore::PaintManager& paint = paintcore::PaintManager::Instance();
    const int stack = frame.canvas()->stackId();
    const int layers = paint.GetLayerCount(stack);
    ZnWinHotkeyHandler::instance()->runCommand(30);
    w32test::runUntilIdle();
    EXPECT_EQ(paint.GetLayerCount(stack), layers + 1);
    ZnWinHotkeyHandler::instance()->runCommand(31);
    w32test::runUntilIdle();
    EXPECT_EQ(paint.GetLayerCount(stack), layers);
}

// The Rondel's compact-state key turns nub mode over, and back again.
TEST_F(MainFrameCanvas, TheCompactStateKeyTurnsTheRondelsNubModeOver)
{
    auto* rondel = dynamic_cast<ZnSketchRondel*>(frame.canvas()->clients().rondel);
    ASSERT_NE(rondel, nullptr);
    const bool nub = rondel->isNub();
    ZnWinHotkeyHandler::instance()->runCommand(27);
    w32test::runUntilIdle();
    EXPECT_EQ(rondel->isNub(), !nub);
    ZnWinHotkeyHandler::instance()->runCommand(27);
    w32test::runUntilIdle();
    EXPECT_EQ(rondel->isNub(), nub);
}

// Key 2 held arms the tools-and-views marking menu: a press on the canvas
// opens it there, and a stroke to its pan/zoom item selects that tool.
TEST_F(MainFrameCanvas, AMenuKeyHeldOpensItsMarkingMenuAtThePress)
{
    kyOS::ScopedManualClock clock;
    ZnMarkingMenu* menu = ZnMM::instance()->menuAt(0);
    ASSERT_NE(menu, nullptr);
    ZnWinHotkeyHandler* hotkeys = ZnWinHotkeyHandler::instance();
    hotkeys->heldKeyDown(7);
    float x = 200, y = 300;
    frame.canvas()->clientToScreen(&x, &y);
    const int sx = int(x), sy = int(y);
    POINT item{sx, sy};
    PopupScript script(clock.clock());
    script.mouseTo(sx + 2, sy).wait(150).then([&] {
        for (kyMarkItem* entry : menu->markMenu()->items)
            if (entry->getValue() == 502) {
                float dx = 0, dy = 0;
                entry->centrePoint(dx, dy);
                item = POINT{sx + int(dx), sy - int(dy)};
            }
        w32::headlessBackend()->injectMouseMove(item);
    });
    script.then([&] { w32::headlessBackend()->injectMouseButton(0, false, item); });
    frame.canvas()->router().onPenDown(ZnPenEvent(200.0f, 300.0f, 1.0f, 0, ZnPenEvent::kMouse, 1.0f));
    hotkeys->heldKeyUp(7);
    EXPECT_NE(item.x * 1000 + item.y, sx * 1000 + sy) << "no pan/zoom item in the menu";
    EXPECT_FALSE(frame.canvas()->router().markingMenuArmed());
    EXPECT_TRUE(ZnSketchToolManager::instance()->isToolActive(kPanZoomToolId));
}

// The tools' readouts are the program's one canvas readout: ] shows the
// new brush size in its badge, near the top middle of the canvas.
TEST_F(MainFrameCanvas, TheBracketKeyShowsTheSizeInTheCanvasReadout)
{
    const PixelImage before = w32test::screenImage();
    ZnWinHotkeyHandler::instance()->runCommand(21);
    w32test::runUntilIdle();
    const std::string text = canvasReadout().text().asUTF8();
    EXPECT_EQ(text.rfind("Size:", 0), 0u) << text;
    ilImage* badge = ZnCanvasReadout::instance()->badge();
    ASSERT_NE(badge, nullptr);
    const PixelImage after = w32test::screenImage();
    const int middle = frame.canvas()->clientWidth() / 2;
    int changed = 0;
    for (int y = 20; y < 20 + badge->getHeight(); ++y)
        for (int x = middle - 10; x < middle + 10; ++x)
            changed += shown(after, x, y) != shown(before, x, y);
    EXPECT_GT(changed, 0);
    canvasReadout().hide();
    EXPECT_EQ(ZnCanvasReadout::instance()->badge(), nullptr);
}

TEST_F(MainFrameCanvas, TheRondelSitsInTheCanvasCornerBesideTheMarkingMenuTool)
{
    EXPECT_NE(dynamic_cast<ZnMM*>(ZnSketchToolManager::instance()->toolById(1)), nullptr);
    auto* rondel = dynamic_cast<ZnSketchRondel*>(frame.canvas()->clients().rondel);
    ASSERT_NE(rondel, nullptr);
    const int bottom = frame.canvas()->clientHeight() - 1;
    ASSERT_EQ(rondel->getWidth(), 251) << "the pictures are among the resources";
    const PixelImage screen = w32test::screenImage();
    // Between its buttons the widget's quarter disc; beyond it the canvas.
    const std::uint32_t disc = shown(screen, 200, bottom - 60);
    EXPECT_LT(disc >> 16 & 0xFF, 120u) << std::hex << disc;
    EXPECT_EQ(shown(screen, 250, bottom - 199), 0xFFFFFFu);
    // The window's hot-spot command reaches it.
    command(kCmdToggleRondelHotspots);
    EXPECT_TRUE(rondel->hotSpotsShown());
    EXPECT_TRUE(ZnApplicationCommands().areRondelHotspotsShown());
    command(kCmdToggleRondelHotspots);
    EXPECT_FALSE(rondel->hotSpotsShown());
    // A layer command of the marking menus reaches the layer list: 590 adds
    // a layer.
    paintcore::PaintManager& paint = paintcore::PaintManager::Instance();
    const int stack = frame.canvas()->stackId();
    const int layers = paint.GetLayerCount(stack);
    ZnMM::instance()->performCommand(590);
    w32test::runUntilIdle();
    EXPECT_EQ(paint.GetLayerCount(stack), layers + 1);
    // Its file commands become the window controller's file actions.
    const std::pair<int, const char*> fileCommands[] = {
        {541, "FileNew"}, {542, "OpenFile"}, {543, "SaveFile"}, {585, "FileNext"}, {587, "FilePrev"}};
    for (const auto& [id, type] : fileCommands) {
        std::unique_ptr<kyAction> action(ZnMMServices::installed().makeFileAction(id));
        ASSERT_TRUE(action) << id;
        EXPECT_EQ(std::string(action->typeName().c_str()), type) << id;
    }
    EXPECT_EQ(ZnMMServices::installed().makeFileAction(544), nullptr);
}

}  // namespace
