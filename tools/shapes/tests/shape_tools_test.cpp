// The stroke-shape tools on the headless canvas, driven through the view's
// pen routing as the canvas window drives them: what each gesture paints,
// the Shift rules, the pen's one-pixel filter, the polyline's double click,
// the oval's start under symmetry, and the steady-stroke switch.
#include "tools/shapes/shape_tools.h"
#include "paintcore/ops/stroke_canvas.h"
#include "tools/brush/tests/brush_fixture.h"
#include "tools/shapes/line_tool.h"
#include "tools/shapes/oval_tool.h"
#include "tools/shapes/polyline_tool.h"
#include "tools/shapes/rectangle_tool.h"
#include "tools/shapes/smooth_tool.h"

#include <cmath>
#include <memory>

namespace {

// The colour of an untouched layer pixel; the paint checks below count whatever differs from it as
// painted.
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
// Modifier bits: Shift is 1, and 3 adds Ctrl's bit 2 to it.
constexpr int kShift = 1, kShiftCtrl = 3;

// A base class rather than a member, so that its constructor can run ahead of the fixture's.
struct ShapeRegistrations {
    ShapeRegistrations() { registerShapeTools(); }
};

// Logs the oval's painted points instead of forgetting them.
class LoggingOval : public ZnOvalTool {
public:
    using ZnOvalTool::ZnOvalTool;
    // Copies the points before passing them on, since the array belongs to the caller; count is in
    // x, y pairs, so 181 points give 362 floats. The base call still paints the oval.
    void commitPoints(const float* points, int count, bool onVisibleCanvas) override
    {
        painted.assign(points, points + 2 * count);
        ZnOvalTool::commitPoints(points, count, onVisibleCanvas);
    }
    // Holds the last committed oval only, as assign replaces what an earlier gesture left.
    std::vector<float> painted;
};

// Bases are built in the order they are listed, so the tool makers are registered before
// BrushFixture's constructor runs. Swapping the two bases would register them after it.
class ShapeTools : private ShapeRegistrations, public brush_test::BrushFixture {
protected:
    // The fixture has built the view by now. The clients look their tool up by id at each event,
    // so they can be installed before a tool is engaged.
    ShapeTools() { installShapeToolClients(view->clients()); }
    // Runs before the fixture's own teardown, while the view still exists. The mirror flags are
    // globals of the paint core and would otherwise carry symmetry into the next test.
    ~ShapeTools() override
    {
        removeShapeToolClients(view->clients());
        paintcore::mirrorX = paintcore::mirrorY = 0;
    }

    // Returns null, with nothing activated, when the id has no tool or one of another type.
    template <class Tool>
    Tool* engage(int id)
    {
        auto* tool = dynamic_cast<Tool*>(tools->toolById(id));
        if (tool)
            tool->activate();
        return tool;
    }
    // The last argument is the event's scale; at 1 the coordinates given here are already device
    // pixels.
    static ZnPenEvent at(float x, float y, int modifiers = 0, int source = ZnPenEvent::kMouse)
    {
        return ZnPenEvent(x, y, 1.0f, modifiers, source, 1.0f);
    }
    void down(float x, float y, int modifiers = 0) { view->router().onPenDown(at(x, y, modifiers)); }
    void move(float x, float y, int modifiers = 0, int source = ZnPenEvent::kMouse)
    {
        view->router().onPenDrag(at(x, y, modifiers, source));
    }
    void up(float x, float y, int modifiers = 0) { view->router().onPenUp(at(x, y, modifiers)); }
    // Drags through the midpoint first, then to the end, and releases there, so the last drag and
    // the release agree. Tests that need them to differ call down, move and up themselves.
    void gesture(float x0, float y0, float x1, float y1, int modifiers = 0)
    {
        down(x0, y0, modifiers);
        move((x0 + x1) / 2, (y0 + y1) / 2, modifiers);
        move(x1, y1, modifiers);
        up(x1, y1, modifiers);
    }
    void click(float x, float y)
    {
        down(x, y);
        up(x, y);
    }
    // The layer's pixels are read as rows of kSide, so x and y must lie within 0 to kSide - 1.
    bool paintedAt(int x, int y) { return layerPixels()[std::size_t(y) * kSide + std::size_t(x)] != kWhite; }
    std::size_t paintedCount()
    {
        std::size_t n = 0;
        for (std::uint32_t p : layerPixels())
            n += p != kWhite;
        return n;
    }
    // The tool's preview points.
    template <class Tool>
    std::vector<float> preview(Tool* tool, bool* closed = nullptr)
    {
        int count = 0;
        bool isClosed = false;
        // shapePoints hands over a new[] array, so the pointer must be the array form, which frees
        // it with delete[]. A null array, meaning no shape, comes back as an empty vector.
        std::unique_ptr<float[]> points(tool->shapePoints(&count, &isClosed));
        if (closed)
            *closed = isClosed;
        return points ? std::vector<float>(points.get(), points.get() + 2 * count) : std::vector<float>();
    }
};

TEST_F(ShapeTools, EachToolHasItsIdAndNameAndRunsBesideTheBrush)
{
    struct Case {
        int id;
        const char* name;
    } const cases[] = {
        {17, "LineTool"}, {18, "RectangleTool"}, {19, "OvalTool"}, {20, "PolylineTool"}, {24, "SmoothTool"}};
    // The shape tools engage without replacing the current tool: the brush stays current
    // throughout, and only the stroke-shape mode follows activate and deactivate. Each tool is
    // deactivated before the next one so that the mode's false answer can be seen.
    for (const Case& c : cases) {
        auto* tool = dynamic_cast<ZnTool*>(tools->toolById(c.id));
        ASSERT_NE(tool, nullptr) << c.id;
        EXPECT_STREQ(tool->typeName().c_str(), c.name);
        EXPECT_TRUE(tool->isStrokeShapeMode());
        EXPECT_EQ(tool->commandId, 0);
        EXPECT_TRUE(tool->modeIndicatorImage().isEmpty());
        tool->activate();
        EXPECT_TRUE(tools->isStrokeShapeModeActive()) << c.name;
        EXPECT_EQ(tools->currentTool()->id(), kBrushToolId);
        tool->deactivate();
        EXPECT_FALSE(tools->isStrokeShapeModeActive()) << c.name;
    }
}

TEST_F(ShapeTools, ALinePaintsFromPressToReleaseAndTheBrushPaintsNothing)
{
    ZnLineTool* line = engage<ZnLineTool>(kLineToolId);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(ZnShapeTool::activeShape(), line);
    down(20, 50);
    move(90, 80);
    EXPECT_TRUE(tools->isStrokeShapeModeBusy());
    EXPECT_EQ(preview(line), (std::vector<float>{20, 50, 90, 80}));
    EXPECT_EQ(paintedCount(), 0u) << "nothing before the release";
    // The release lies elsewhere than the last drag, at y = 50 instead of 80, which shows that the
    // painted end comes from the release event itself.
    up(150, 50);
    // The shape client answers true for the press and drags even though the brush is the current
    // tool, so no samples may reach the brush.
    EXPECT_TRUE(brush->samples.empty());
    EXPECT_FALSE(line->busy);
    for (int x : {25, 85, 145})
        EXPECT_TRUE(paintedAt(x, 50)) << x;
    EXPECT_FALSE(paintedAt(85, 70)) << "the line goes to the release, not the last drag";
    EXPECT_FALSE(paintedAt(170, 50));
    // Deactivation must clear the process-wide active shape, or the view would go on asking this
    // tool for a preview.
    line->deactivate();
    EXPECT_EQ(ZnShapeTool::activeShape(), nullptr);
}

TEST_F(ShapeTools, ShiftHoldsALineOnAnAxisAndATieIsVertical)
{
    engage<ZnLineTool>(kLineToolId);
    // Both distances are 40, a tie, so x is held at 50 and the line runs from (50, 50) down to
    // (50, 90).
    gesture(50, 50, 90, 90, kShift);
    EXPECT_TRUE(paintedAt(50, 70));
    EXPECT_TRUE(paintedAt(50, 88));
    EXPECT_FALSE(paintedAt(70, 70));
    // The first line has to go, or its pixels would mix with those of the next gesture.
    clearLayer();
    // Here x moves 70 and y only 10, so y is held at 50 and the line ends at (120, 50).
    gesture(50, 50, 120, 60, kShift);
    EXPECT_TRUE(paintedAt(110, 50));
    EXPECT_FALSE(paintedAt(110, 59));
}

TEST_F(ShapeTools, ShiftAloneSquaresRectanglesAndOvalsButShiftCtrlOnlyLines)
{
    // The drag from (20, 20) to (60, 40) spans 40 by 20. Shift alone gives the box 40 on both
    // axes, ending at (60, 60); Shift with Ctrl leaves it at (60, 40). For a line or polyline the
    // same two keys still hold the axis, ending at (60, 20).
    struct Case {
        int id;
        int modifiers;
        float wantEndX, wantEndY;
    } const cases[] = {
        {kRectangleToolId, kShift, 60, 60},    {kRectangleToolId, kShiftCtrl, 60, 40}, {kOvalToolId, kShift, 60, 60},
        {kOvalToolId, kShiftCtrl, 60, 40},     {kLineToolId, kShiftCtrl, 60, 20},      {kLineToolId, 0, 60, 40},
        {kPolylineToolId, kShiftCtrl, 60, 20},
    };
    for (const Case& c : cases) {
        auto* tool = dynamic_cast<ZnTool*>(tools->toolById(c.id));
        tool->activate();
        // The press carries no modifiers: the constraint is taken from the drag event, so Shift
        // may go down after the shape has started.
        down(20, 20);
        move(60, 40, c.modifiers);
        EXPECT_EQ(tool->strokeEnd[0], c.wantEndX) << c.id << " modifiers " << c.modifiers;
        EXPECT_EQ(tool->strokeEnd[1], c.wantEndY) << c.id << " modifiers " << c.modifiers;
        up(60, 40, c.modifiers);
        tool->deactivate();
    }
}

TEST_F(ShapeTools, PenJitterBelowAPixelIsIgnoredButMouseJitterIsNot)
{
    ZnRectangleTool* rect = engage<ZnRectangleTool>(kRectangleToolId);
    down(20, 20);
    // Moves of 0.6 and 0.4 are both below one pixel, so neither the shape's end nor the filter's
    // point changes. Later pen events are therefore still measured from (20, 20), and slow
    // movement adds up until it passes.
    move(20.6f, 20.4f, 0, ZnPenEvent::kPen);
    EXPECT_EQ(rect->strokeEnd[0], 20.0f);
    EXPECT_EQ(rect->lastPenPoint[0], 20.0f);
    move(21.0f, 20.4f, 0, ZnPenEvent::kPen);
    EXPECT_EQ(rect->strokeEnd[0], 21.0f) << "a whole pixel on one axis passes";
    move(21.5f, 20.2f, 0, ZnPenEvent::kMouse);
    EXPECT_EQ(rect->strokeEnd[0], 21.5f);
    EXPECT_EQ(rect->lastPenPoint[0], 21.0f) << "the mouse leaves the filter's point alone";
}

TEST_F(ShapeTools, ARectanglePaintsItsOutlineOnlyAndClosesIt)
{
    ZnRectangleTool* rect = engage<ZnRectangleTool>(kRectangleToolId);
    down(40, 40);
    move(160, 120);
    bool closed = false;
    // Four corners are given without repeating the first; the closed flag stands for the last
    // edge, from (160, 40) back to (40, 40). The pixel (100, 40) checked below lies on that edge.
    EXPECT_EQ(preview(rect, &closed), (std::vector<float>{40, 40, 40, 120, 160, 120, 160, 40}));
    EXPECT_TRUE(closed);
    up(160, 120);
    for (const auto& p : {std::pair<int, int>{100, 40}, {100, 120}, {40, 80}, {160, 80}, {41, 41}})
        EXPECT_TRUE(paintedAt(p.first, p.second)) << p.first << "," << p.second;
    for (const auto& p : {std::pair<int, int>{100, 80}, {60, 60}, {140, 100}})
        EXPECT_FALSE(paintedAt(p.first, p.second)) << p.first << "," << p.second;
}

TEST_F(ShapeTools, ARectanglePartlyOffTheViewIsPaintedWithTheDisplayOffAndRedrawnAfter)
{
    std::vector<ilTile> boxes;
    tools->redrawViewBox = [&boxes](const ilTile& box) { boxes.push_back(box); };
    // The display flags are read before the gesture, because painting turns them off for a while
    // and must put back these values, whatever they were.
    const std::uint8_t present = paint.GetStackPresentFlag(stack), compose = paint.GetStackComposeFlag(stack);
    engage<ZnRectangleTool>(kRectangleToolId);
    down(150, 150);
    // There is no drag in between, so the release alone sets the far corner. Its x of 260 lies
    // beyond the 200-pixel view, which selects the painting with the display off.
    up(260, 180);
    EXPECT_TRUE(paintedAt(150, 170));
    EXPECT_EQ(paint.GetStackPresentFlag(stack), present);
    EXPECT_EQ(paint.GetStackComposeFlag(stack), compose);
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().x, 150);
    // The box counts both end pixels: 260 - 150 + 1 = 111.
    EXPECT_EQ(boxes.back().nx, 111);
}

TEST_F(ShapeTools, AnOvalIsAnEllipseAboutThePressAndAFlatOneIsNothing)
{
    ZnOvalTool* oval = engage<ZnOvalTool>(kOvalToolId);
    down(100, 100);
    move(140, 120);
    const std::vector<float> points = preview(oval);
    // 181 points in steps of 2 degrees cover 0 to 360, both ends included. The radii are 40 and
    // 20, the drag's distances from the press, so index 45 is 90 degrees, at (100, 120). Element
    // 360 is the x of the last point, which meets the first.
    ASSERT_EQ(points.size(), 2u * 181);
    EXPECT_FLOAT_EQ(points[0], 140.0f);
    EXPECT_FLOAT_EQ(points[1], 100.0f);
    EXPECT_NEAR(points[2 * 45], 100.0f, 1e-4);  // 90 degrees
    EXPECT_NEAR(points[2 * 45 + 1], 120.0f, 1e-4);
    EXPECT_EQ(points[360], points[0]);
    up(140, 120);
    EXPECT_TRUE(paintedAt(140, 100));
    EXPECT_TRUE(paintedAt(60, 100));
    EXPECT_FALSE(paintedAt(100, 100));
    clearLayer();
    down(100, 100);
    // With no horizontal distance one radius is zero, so there are no preview points and the
    // release paints nothing.
    move(100, 150);
    EXPECT_TRUE(preview(oval).empty());
    up(100, 150);
    EXPECT_EQ(paintedCount(), 0u);
}

TEST_F(ShapeTools, WithSymmetryTheOvalStartsOnThePressSideOfTheMirrorLine)
{
    auto* oval = new LoggingOval(tools);
    tools->addTool(oval);
    oval->activate();
    paintcore::mirrorX = 1;  // mirrored across the vertical centre line x = 100
    down(90, 60);
    move(120, 90);
    up(120, 90);
    // x = 90 + 30 cos t first lies left of 100 at t = 72 degrees.
    ASSERT_EQ(oval->painted.size(), 2u * 181);
    // The press at x = 90 is left of the mirror line. At 70 degrees x is 90 + 10.26 = 100.26,
    // still right of it; the next 2-degree step, 72, gives 99.27 and becomes the start.
    const double t = 72.0 * 3.14159265358979323846 / 180.0;
    EXPECT_NEAR(oval->painted[0], 90.0 + 30.0 * std::cos(t), 1e-3);
    EXPECT_NEAR(oval->painted[1], 60.0 + 30.0 * std::sin(t), 1e-3);
    EXPECT_FALSE(oval->searchStart);
    // Without symmetry it starts at angle 0.
    paintcore::mirrorX = 0;
    // The same gesture again, so only the mirror flag differs. The log still holds the first oval,
    // and a start at x = 120 shows that it has been replaced.
    down(90, 60);
    move(120, 90);
    up(120, 90);
    ASSERT_FALSE(oval->painted.empty());
    EXPECT_FLOAT_EQ(oval->painted[0], 120.0f);
}

TEST_F(ShapeTools, APolylineFinishesOnADoubleClickAfterAnEarlierClickOnly)
{
    ZnPolylineTool* poly = engage<ZnPolylineTool>(kPolylineToolId);
    click(20, 20);  // at once after the activation, but the first click
    EXPECT_TRUE(poly->hasPoints());
    // The test moves the clock by hand; 500 ms is past the 0.4 s double-click limit, so the next
    // click is a separate one.
    clock.advanceMilliseconds(500);
    click(120, 20);
    view->router().onPenHover(at(120, 90));
    EXPECT_EQ(preview(poly).back(), 90.0f) << "the rubber band follows the hover";
    EXPECT_EQ(paintedCount(), 0u);
    clock.advanceMilliseconds(200);
    // 200 ms after the last vertex and 5 pixels off on each axis, about 7.1 in all, so it finishes
    // the polyline.
    click(125, 25);  // within 0.4 s and 10 pixels of the last vertex
    EXPECT_FALSE(poly->hasPoints());
    EXPECT_FALSE(poly->busy);
    EXPECT_TRUE(paintedAt(70, 20));
    EXPECT_TRUE(paintedAt(120, 20));
}

TEST_F(ShapeTools, ASlowOrDistantSecondClickAddsAVertex)
{
    ZnPolylineTool* poly = engage<ZnPolylineTool>(kPolylineToolId);
    click(20, 20);
    clock.advanceMilliseconds(500);
    click(100, 20);
    clock.advanceMilliseconds(500);
    click(100, 25);  // near but too late
    clock.advanceMilliseconds(100);
    click(140, 20);  // soon but too far
    // All four clicks were kept as vertices, at four stored values to a click, which makes 16.
    EXPECT_EQ(poly->vertices().size(), 2u * 2 * 4);
    EXPECT_EQ(paintedCount(), 0u);
}

TEST_F(ShapeTools, LeavingAnOpenPolylinePaintsNothingButEnterFinishesIt)
{
    ZnPolylineTool* poly = engage<ZnPolylineTool>(kPolylineToolId);
    click(20, 20);
    clock.advanceMilliseconds(500);
    click(120, 20);
    // Runs the pending operation that registerShapeTools added: the open polyline is dropped
    // unpainted while the tool stays engaged, so the next click starts a new one.
    tools->finishPendingOperations(1);
    EXPECT_FALSE(poly->hasPoints());
    EXPECT_TRUE(poly->isEngaged()) << "restarted, still engaged";
    EXPECT_EQ(paintedCount(), 0u);
    click(20, 20);
    clock.advanceMilliseconds(500);
    click(120, 20);
    // This way out paints the open polyline, unlike the calls before and after it.
    tools->cancelShapeAndCrop();
    EXPECT_TRUE(paintedAt(70, 20));
    clearLayer();
    click(20, 20);
    clock.advanceMilliseconds(500);
    click(120, 20);
    tools->suspendStrokeShapeMode();
    EXPECT_FALSE(poly->isEngaged());
    EXPECT_EQ(paintedCount(), 0u);
}

TEST_F(ShapeTools, ALockedOrHiddenLayerTakesNoShape)
{
    engage<ZnLineTool>(kLineToolId);
    // Hidden comes first; the second round makes the layer visible again before locking it, so
    // that the lock alone has to stop the shape.
    for (const bool hide : {true, false}) {
        if (hide)
            paint.SetLayerVisible(0, -2, -2, 0);
        else {
            paint.SetLayerVisible(1, -2, -2, 0);
            paint.SetLayerLocked(1, -2, -2);
        }
        gesture(20, 50, 150, 50);
        EXPECT_EQ(paintedCount(), 0u) << (hide ? "hidden" : "locked");
    }
}

TEST_F(ShapeTools, TheSmoothToolSwitchesTheBrushsSteadyStroke)
{
    ZnBrush::Surroundings& around = ZnBrush::surroundings();
    // Checks that registerShapeTools has set the hook before it is called. The hook reads the
    // smooth tool's switch at each call, so the changes below show through the same reference.
    ASSERT_TRUE(around.steadyStrokeActive);
    EXPECT_FALSE(around.steadyStrokeActive());
    auto* smooth = engage<ZnSmoothTool>(kSmoothToolId);
    EXPECT_TRUE(around.steadyStrokeActive());
    EXPECT_TRUE(smooth->isEngaged());
    // The switch is a static that outlasts this fixture, so leaving the tool active would make
    // later tests start with steady stroke on.
    smooth->deactivate();
    EXPECT_FALSE(around.steadyStrokeActive());
}

}  // namespace
