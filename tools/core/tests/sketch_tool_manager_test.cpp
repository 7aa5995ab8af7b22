// The sketch tool manager: the routing's signals reach the manager's, its
// answers, the cross-tool operations, and the geometry helpers every tool
// shares.
#include "tools/core/sketch_tool_manager.h"

#include "canvas/testing/test_view_controller.h"
#include "foundation/core/program_clock.h"
#include "tools/core/scroll_tool.h"
#include "tools/core/tool_ids.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Wraps a std::function in the callback type that connect takes, so a test can listen with a
// lambda. The tests create these with new inside the connect call and keep no pointer of their
// own.
struct PenListener : kyRTB::FunctionArg<const ZnPenEvent&> {
    explicit PenListener(std::function<void(const ZnPenEvent&)> f) : f(std::move(f)) {}
    void call(const ZnPenEvent& e) override { f(e); }
    std::function<void(const ZnPenEvent&)> f;
};
struct VoidListener : kyRTB::FunctionVoid {
    explicit VoidListener(std::function<void()> f) : f(std::move(f)) {}
    void call() override { f(); }
    std::function<void()> f;
};
struct ScrollListener : kyRTB::FunctionArg<const ZnScrollBarMessage&> {
    explicit ScrollListener(std::function<void(const ZnScrollBarMessage&)> f) : f(std::move(f)) {}
    void call(const ZnScrollBarMessage& m) override { f(m); }
    std::function<void(const ZnScrollBarMessage&)> f;
};

// A tool that runs beside the brush: engaged while active.
class ShapeTool : public ZnTool {
public:
    // The log is held by reference. The tests declare it after the manager, so it is destroyed
    // first; that works because deleteAllTools deletes tools without deactivating them, and
    // nothing is then written to the string.
    ShapeTool(ZnSketchToolManager* m, int id, std::string& log) : ZnTool(m), m_id(id), m_log(log) {}
    bool activate() override
    {
        // The suspend test depends on this flag: the tool to bring back is picked among the
        // engaged ones.
        setEngaged();
        m_log += "+" + std::to_string(m_id) + " ";
        return true;
    }
    bool deactivate() override
    {
        clearEngaged();
        m_log += "-" + std::to_string(m_id) + " ";
        return true;
    }
    // Every id except the brush's counts as a stroke shape, so one class can play both the brush
    // and the tools beside it.
    bool isStrokeShapeMode() const override { return m_id != kBrushToolId; }
    int id() const override { return m_id; }
    kyString::CString typeName() const override { return "Shape"; }

private:
    int m_id;
    std::string& m_log;
};

// A tool that may hold an operation open across an undo.
class PendingTool : public ShapeTool {
public:
    // The base keeps its log and id private, so this class holds its own pair for the resume
    // entry.
    PendingTool(ZnSketchToolManager* m, int id, std::string& log) : ShapeTool(m, id, log), m_log(log), m_id(id) {}
    bool hasPendingOperation() const override { return pending; }
    void resumePendingOperation() override { m_log += "resume" + std::to_string(m_id) + " "; }
    bool pending = false;

private:
    std::string& m_log;
    int m_id;
};

// Each case starts from a fresh manager with the brush current and four tools that may be pending,
// so only the order of preference decides which one comes back.
TEST(SketchToolManager, AfterAnUndoTheToolOfAPendingOperationIsCurrentAgain)
{
    // Which tools hold something open, and the one that comes back: the
    // rectangle selection before the lasso, the crop and the transform.
    const struct {
        std::vector<int> pending;
        // -1 means that nothing is resumed and the brush stays current.
        int resumed;
    } cases[] = {
        {{}, -1},
        {{kTransformLayerToolId}, kTransformLayerToolId},
        {{kCropToolId, kTransformLayerToolId}, kCropToolId},
        {{kLassoToolId, kCropToolId}, kLassoToolId},
        {{kRectSelectToolId, kLassoToolId}, kRectSelectToolId},
    };
    for (const auto& c : cases) {
        ZnSketchToolManager manager;
        std::string log;
        manager.addTool(new ShapeTool(&manager, kBrushToolId, log));
        for (int id : {kRectSelectToolId, kLassoToolId, kCropToolId, kTransformLayerToolId}) {
            auto* tool = new PendingTool(&manager, id, log);
            // The flag is accumulated over the list: with crop and transform pending, the crop
            // tool matches the first entry and must not lose that when the second one differs.
            for (int pending : c.pending)
                tool->pending = tool->pending || pending == id;
            manager.addTool(tool);
        }
        manager.setCurrentTool(kBrushToolId);
        // Making the brush current has already logged its activation; without clearing, the case
        // with nothing pending could not expect an empty log.
        log.clear();
        EXPECT_EQ(manager.resumePendingOperation(), c.resumed >= 0);
        EXPECT_EQ(manager.currentTool()->id(), c.resumed >= 0 ? c.resumed : kBrushToolId);
        // The log is searched rather than compared whole, because making the tool current adds
        // activation entries around the resume entry.
        if (c.resumed >= 0)
            EXPECT_NE(log.find("resume" + std::to_string(c.resumed)), std::string::npos) << log;
        else
            EXPECT_EQ(log, "");
    }
}

TEST(SketchToolManager, StartsWithTheScrollToolActiveAndNothingCurrent)
{
    ZnSketchToolManager manager;
    auto* scroll = dynamic_cast<ZnScrollTool*>(manager.toolById(kScrollToolId));
    // A null here covers both a missing tool and one of another type, and the assertion stops the
    // test before the pointer is used.
    ASSERT_NE(scroll, nullptr);
    EXPECT_TRUE(scroll->isConnected());
    EXPECT_NE(scroll->scrollAction(), nullptr);
    EXPECT_EQ(manager.currentTool(), nullptr) << "the brush has not joined yet";
    for (int id : {0, 10, 12, 21})
        EXPECT_EQ(manager.toolById(id), nullptr);
    // The test itself has connected nothing, so the one listener on each signal was put there
    // while the manager was constructed.
    EXPECT_EQ(manager.scrollBarMoved.count(), 1);
    EXPECT_EQ(manager.canvasSizeChanged.count(), 1);
}

TEST(SketchToolManager, TheRoutingSignalsReachTheManagersSignals)
{
    ZnSketchToolManager manager;
    std::vector<std::string> heard;
    // The name is captured by value because the parameter is gone by the time the signal fires.
    // The list is captured by reference, so all listeners write to one sequence.
    auto pen = [&](const char* name) {
        return new PenListener(
            [&heard, name](const ZnPenEvent& e) { heard.push_back(std::string(name) + std::to_string(int(e.x()))); });
    };
    auto plain = [&](const char* name) { return new VoidListener([&heard, name] { heard.push_back(name); }); };
    manager.penPressed.connect(pen("pressed"));
    manager.penDragged.connect(pen("dragged"));
    manager.penHovered.connect(pen("hovered"));
    manager.penReleased.connect(pen("released"));
    manager.pointerLeftView.connect(plain("left"));
    manager.pointerHoverTimeout.connect(plain("timeout"));
    manager.eraserEndEntered.connect(plain("eraser"));
    manager.eraserEndLeft.connect(plain("tip"));
    manager.viewAboutToChange.connect(plain("aboutToChange"));
    manager.viewResized.connect(plain("resized"));
    manager.scrollBarMoved.connect(
        new ScrollListener([&](const ZnScrollBarMessage& m) { heard.push_back("scroll" + std::to_string(m.action)); }));

    ZnToolManagerPort& port = manager.port();
    // The x of 7 reappears in the expected strings: "pressed" with x 7 is heard as "pressed7",
    // which shows that the event itself arrives and not just the call.
    const ZnPenEvent e(7.0f, 8.0f, 0.5f, 0, ZnPenEvent::kPen, 1.0f);
    port.penPressed.emit(e);
    port.penDragged.emit(e);
    port.penHovered.emit(e);
    port.penReleased.emit(e);
    port.pointerLeftView.emit();
    port.pointerHoverTimeout.emit();
    port.eraserEndEntered.emit();
    port.eraserEndLeft.emit();
    port.viewAboutToChange.emit();
    port.viewResized.emit();
    // The second argument, 8, is what the listener reads back as the action, hence "scroll8".
    port.scrollBarMoved.emit(ZnScrollBarMessage(1, 8, 0.5f));
    // Comparing the whole list checks order and count too: a signal delivered twice, or under
    // another name, fails.
    EXPECT_EQ(heard, (std::vector<std::string>{"pressed7", "dragged7", "hovered7", "released7", "left", "timeout",
                                               "eraser", "tip", "aboutToChange", "resized", "scroll8"}));
}

TEST(SketchToolManager, AnswersTheRouting)
{
    ZnSketchToolManager manager;
    std::string log;
    manager.addTool(new ShapeTool(&manager, kBrushToolId, log));
    manager.addTool(new ShapeTool(&manager, kLineToolId, log));
    manager.setCurrentTool(kBrushToolId);
    ZnToolManagerPort& port = manager.port();
    EXPECT_FALSE(port.isFloodFillCurrent());
    EXPECT_FALSE(port.isStrokeShapeModeActive());
    EXPECT_TRUE(port.canOpenMarkingMenu());
    // Activated directly and not through setCurrentTool, which would deactivate the brush. The
    // line tool is then engaged beside a brush that is still current.
    manager.toolById(kLineToolId)->activate();
    EXPECT_TRUE(port.isStrokeShapeModeActive());
    // A temporary tool now exists but it is the line tool, so the answer has to depend on which
    // tool is temporary and not merely on there being one.
    manager.pushTemporaryTool(kLineToolId);
    EXPECT_FALSE(port.isBrushResizeTemporary());
}

TEST(SketchToolManager, StrokeShapeToolsAreSuspendedAndResumedBesideTheBrush)
{
    ZnSketchToolManager manager;
    std::string log;
    for (int id : {kBrushToolId, kLineToolId, kOvalToolId})
        manager.addTool(new ShapeTool(&manager, id, log));
    // With nothing engaged, suspending must leave -1 behind, and the resume that follows must find
    // nothing to activate.
    manager.suspendStrokeShapeMode();
    EXPECT_EQ(manager.suspendedStrokeShapeTool, -1);
    manager.resumeStrokeShapeMode();
    EXPECT_EQ(log, "") << "nothing suspended, nothing current";

    manager.setCurrentTool(kBrushToolId);
    manager.toolById(kLineToolId)->activate();
    manager.toolById(kOvalToolId)->activate();
    log.clear();
    manager.suspendStrokeShapeMode();
    EXPECT_EQ(manager.suspendedStrokeShapeTool, kOvalToolId) << "the highest engaged id";
    // Both shape tools are deactivated, the line (17) before the oval (19), although only the oval
    // is remembered for the resume.
    EXPECT_EQ(log, "-17 -19 ");
    manager.resumeStrokeShapeMode();
    // The first call has engaged the oval again, so this one must add no second "+19".
    manager.resumeStrokeShapeMode();
    EXPECT_EQ(log, "-17 -19 +19 ") << "only while it is not engaged";
    // The oval is disengaged first, so the check for an engaged tool cannot be what stops the next
    // resume; only the line tool being current can.
    manager.toolById(kOvalToolId)->deactivate();
    manager.setCurrentTool(kLineToolId);
    log.clear();
    manager.resumeStrokeShapeMode();
    EXPECT_EQ(log, "") << "the brush is not current";
}

TEST(SketchToolManager, AHoverAtTheCursorGoesToTheRondelOrTheTools)
{
    ZnSketchToolManager manager;
    TestViewController view;
    std::vector<std::string> heard;
    manager.penHovered.connect(new PenListener([&](const ZnPenEvent& e) {
        // An entry reads x, source, pressure: the cursor at 30.4 is cut to 30, and source 1 with
        // pressure 0 gives "hover 30 1 0".
        heard.push_back("hover " + std::to_string(int(e.x())) + " " + std::to_string(e.source()) + " " +
                        std::to_string(int(e.pressure())));
    }));
    manager.penOverRondel.connect(new PenListener([&](const ZnPenEvent&) { heard.push_back("rondel"); }));
    manager.refreshHover();
    EXPECT_TRUE(heard.empty()) << "no cursor position known";
    // The position is returned through the pointers, and true says that it is known.
    manager.cursorPosition = [](float* x, float* y) {
        *x = 30.4f;
        *y = 40.0f;
        return true;
    };
    manager.refreshHover();
    std::vector<int> asked;
    // Once this answers true, the hover goes to penOverRondel instead of penHovered, so the list
    // holds one hover and one rondel entry. The question is asked in whole pixels, 30 and 40.
    manager.rondelContains = [&](int x, int y) {
        asked.push_back(x);
        asked.push_back(y);
        return true;
    };
    manager.refreshHover();
    EXPECT_EQ(heard, (std::vector<std::string>{"hover 30 1 0", "rondel"}));
    EXPECT_EQ(asked, (std::vector<int>{30, 40}));
}

TEST(ToolGeometry, ConstrainToSquare)
{
    ZnSketchToolManager manager;
    std::string log;
    // The tool lives on the stack and is never passed to addTool, since the manager deletes the
    // tools it holds.
    ShapeTool tool(&manager, kLineToolId, log);
    struct Case {
        float ox, oy, x, y, ex, ey;
    };
    // First case: from (10, 10) to (13, 5) the offsets are 3 and -5, so the side is 5 and the
    // point becomes (15, 5). In the last, (-3, 0) from the origin becomes (-3, 3), because the
    // zero offset grows in the positive direction.
    for (const Case& c :
         {Case{10, 10, 13, 5, 15, 5}, Case{10, 10, 6, 12, 6, 14}, Case{0, 0, 0, 0, 0, 0}, Case{0, 0, -3, 0, -3, 3}}) {
        tool.strokeOrigin[0] = c.ox;
        tool.strokeOrigin[1] = c.oy;
        float x = c.x, y = c.y;
        tool.constrainToSquare(x, y);
        EXPECT_EQ(x, c.ex) << c.x << "," << c.y;
        EXPECT_EQ(y, c.ey) << c.x << "," << c.y;
    }
}

// The remembered box belongs to the process, so the first expectation needs a process in which no
// tool has called redrawDirtyRect before.
TEST(ToolGeometry, DirtyRectsRedrawTheWholeViewFirstThenTheUnion)
{
    ZnSketchToolManager manager;
    TestViewController view;
    std::vector<ilTile> boxes;
    manager.redrawViewBox = [&](const ilTile& box) { boxes.push_back(box); };
    std::string log;
    ShapeTool first(&manager, kLineToolId, log), second(&manager, kOvalToolId, log);
    first.redrawDirtyRect(ilTile(0, 0, 0, 10, 10, 1));
    EXPECT_EQ(view.redraws, 1);
    EXPECT_TRUE(boxes.empty());
    // The union of the two boxes runs from (0, 0) to (30, 15). Three pixels on each side make it
    // start at (-3, -3) with a size of 36 by 21.
    second.redrawDirtyRect(ilTile(20, 5, 0, 10, 10, 1));  // the previous box is shared
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].x, -3);
    EXPECT_EQ(boxes[0].y, -3);
    EXPECT_EQ(boxes[0].z, 0);
    EXPECT_EQ(boxes[0].nx, 36);
    EXPECT_EQ(boxes[0].ny, 21);
    EXPECT_EQ(boxes[0].nz, 1);
    // The same box again: the union is the box itself, 10 wide, plus 3 on either side, which gives
    // 16.
    first.redrawDirtyRect(ilTile(20, 5, 0, 10, 10, 1));
    EXPECT_EQ(view.redraws, 1) << "the whole view only once a process";
    EXPECT_EQ(boxes[1].nx, 16);
}

TEST(ToolGeometry, CurrentTimeFollowsTheTickCount)
{
    // Starting the manual clock at 0 keeps the tick count far from its wrap while the difference
    // is taken.
    kyOS::ScopedManualClock clock(0);
    const double start = ZnTool::currentTime();
    clock.advanceMilliseconds(1234);
    EXPECT_NEAR(ZnTool::currentTime() - start, 1.234, 1e-9);
}

}  // namespace
