// The main frame's canvas area as a person uses it: a drag with the left
// button paints along its path and nowhere else, and Undo and Redo take a
// stroke back and bring it again.
#include "actions/undo/paint_core_undo.h"
#include "app/commands/application_commands.h"
#include "app/commands/command_ids.h"
#include "app/commands/command_targets.h"
#include "app/program/sketch_window.h"
#include "canvas/document/canvas_operations.h"
#include "canvas/document/sketch_document.h"
#include "canvas/document/threaded_task.h"
#include "canvas/host/paint_core_host.h"
#include "dialogs/small/progress_dialog.h"
#include "foundation/threads/idle_tasks.h"
#include "foundation/undo/undo.h"
#include "paintcore/layers/view_transform.h"
#include "paintcore/manager/paint_manager.h"
#include "platform/w32/testing/w32test.h"
#include "platform/w32/w32.h"
#include "platform/w32/window/scroll_bars.h"
#include "services/actions/action_manager.h"
#include "services/resources/resource_manager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>

using namespace w32;

namespace {

class MainFrameCanvas : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!kyResourceManager::instance())
            kyResourceManager::createInstance();
        installPaintCoreHostCallbacks();
        paintcore::PaintManager::Instance().Startup();
        ASSERT_TRUE(frame.createFrame(400, 300));
        ASSERT_NE(frame.canvas(), nullptr);
        w32test::runUntilIdle();
    }

    POINT onScreen(int x, int y) const
    {
        POINT point{x, y};
        ClientToScreen(frame.canvas()->window().handle(), &point);
        return point;
    }
    std::uint32_t shown(const PixelImage& screen, int x, int y) const
    {
        const POINT point = onScreen(x, y);
        return screen.pixels[static_cast<std::size_t>(point.y) * screen.width + point.x] & 0xFFFFFFu;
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

}  // namespace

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
        EXPECT_EQ(w32test::screenImage().pixels, blank.pixels) << round;
        EXPECT_FALSE(queries.canUndo()) << round;
        EXPECT_TRUE(queries.canRedo()) << round;
        command(kCmdRedo);
        EXPECT_EQ(w32test::screenImage().pixels, painted.pixels) << round;
        EXPECT_TRUE(queries.canUndo()) << round;
        EXPECT_FALSE(queries.canRedo()) << round;
    }

    // A second Redo has nothing to bring; a new stroke after an Undo ends
    // the way forward.
    command(kCmdRedo);
    EXPECT_EQ(w32test::screenImage().pixels, painted.pixels);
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
    for (int id : {kToolRectangleSelection, kToolSecondSelection, kToolCrop, kToolLine}) {
        EXPECT_FALSE(tools->toolExists(id)) << id;
        EXPECT_FALSE(tools->isToolActive(id)) << id;
        EXPECT_FALSE(tools->hasSelection(id)) << id;
    }
    tools->setCurrentTool(kToolRectangleSelection);
    EXPECT_EQ(tools->currentToolId(), 0);
    tools->finishPendingOperations();
    tools->afterUndo();
}
