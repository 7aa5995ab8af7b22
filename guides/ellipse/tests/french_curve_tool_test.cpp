/*
 * Drives ZnFrenchCurveTool with pen and hover events sent through the view's router, and checks
 * the curve, its handles, its pictures and the guide paths it hands to the brush. The curve is
 * described about its own centre, so points in the view differ from curve points by the tool's
 * centre, at first (400, 300). Handles exist while the tool is active, and their places are read
 * again after a change because they follow the curve. The last test works a scale handle alone,
 * with a recording handler in place of the tool.
 */
#include "guides/ellipse/french_curve_tool.h"

#include "guides/snap/snap_guide_wiring.h"
#include "guides/snap/tests/guide_fixture.h"
#include "paintcore/manager/stroke_guide_path.h"
#include "tools/core/event_compress_helper.h"
#include "tools/core/tool_ids.h"
#include "tools/view/pan_zoom_tool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using guide_test::GuideFixture;

namespace {

constexpr float kPi = 3.14159265f;

class FrenchCurveTool : public GuideFixture {
protected:
    FrenchCurveTool()
    {
        // Double taps count from a press at a clock above 0.
        clock.advanceMilliseconds(10000);
        resizeView(800, 600);
        view->clients().snapGuide = &guideClient;
        connectBrushToSnapGuides();
        tool = new ZnFrenchCurveTool(tools);
        tools->addTool(tool);
    }
    // The guide client is destroyed with this class, before the base class that holds the view, so
    // the view must let go of it here. Clearing the static active tool keeps one test's guide out
    // of the next.
    ~FrenchCurveTool() override
    {
        view->clients().snapGuide = nullptr;
        ZnSnapTool::clearActiveSnapTool();
    }

    void penDown(float x, float y) { view->router().onPenDown(at(x, y)); }
    void penDrag(float x, float y)
    {
        view->router().onPenDrag(at(x, y));
        // Passes on the move held by the event compressor, so that the checks after a drag see its
        // effect.
        tool->eventCompressor()->forwardQueuedMove();
    }
    void penUp(float x, float y) { view->router().onPenUp(at(x, y)); }
    // Works while the tool is active; after deactivation handle returns null.
    ZnEllipseIntPoint handleAt(int index) const { return tool->handle(index)->position(); }
    // A press and release on a handle, long after any other press.
    void tap(int index)
    {
        // A full second since the last press keeps two taps in a row from being taken for a double
        // tap.
        clock.advanceMilliseconds(1000);
        const ZnEllipseIntPoint p = handleAt(index);
        penDown(float(p.x), float(p.y));
        penUp(float(p.x), float(p.y));
    }

    ZnSnapGuideClient guideClient;
    ZnFrenchCurveTool* tool = nullptr;
};

TEST_F(FrenchCurveTool, ActivationCentresTheCurveAndPlacesItsHandles)
{
    ASSERT_TRUE(tool->activate());
    EXPECT_EQ(ZnSnapTool::activeSnapTool(), tool);
    EXPECT_EQ(tool->centre().x, 400);
    EXPECT_EQ(tool->centre().y, 300);
    ASSERT_TRUE(tool->guideImage());
    // The tool starts with the second of its templates; indices count from 0, so index 1 goes with
    // the picture numbered 2.
    EXPECT_EQ(tool->curveIndex(), 1);
    EXPECT_EQ(std::u16string(tool->curve()->textureName().c_str()), u"french_curve_2.png");

    ZnCurvePoint top, left, right, bottom;
    // The positions come back as offsets from the curve's centre. The table adds the two handles
    // that have no axis end of their own: the move handle on the centre and the switch handle 40
    // px beyond the top one.
    tool->curve()->handlePositions(20, top, left, right, bottom);
    struct Place {
        int index;
        ZnCurvePoint offset;
    } places[] = {{ZnFrenchCurveTool::kMove, {}},
                  {ZnFrenchCurveTool::kRotate, right},
                  {ZnFrenchCurveTool::kScale, left},
                  {ZnFrenchCurveTool::kFlip, top},
                  {ZnFrenchCurveTool::kSwitch, {0.0f, 40.0f + std::fabs(top.y)}},
                  {ZnFrenchCurveTool::kClose, bottom}};
    for (const Place& p : places) {
        // Handles are kept 43 px (size 42 + margin 1) or more from the edges.
        const int x = std::clamp(int(400.0f + p.offset.x + 0.5f), 43, 800 - 43);
        // Adding 0.5 before the cut to int rounds to the nearest pixel. A handle that would fall
        // at y = 590 in this 600 px view is held at 557. The checks allow one pixel for rounding.
        const int y = std::clamp(int(300.0f + p.offset.y + 0.5f), 43, 600 - 43);
        EXPECT_NEAR(handleAt(p.index).x, x, 1) << p.index;
        EXPECT_NEAR(handleAt(p.index).y, y, 1) << p.index;
    }

    // A far point snaps to the curve's nearest point about the centre.
    float x = 100, y = 50;
    // closestPoint works in place on coordinates about the curve's centre, so the view point (100,
    // 50) goes in as (-300, -250) and the centre is added back to compare with the tool's own
    // snap.
    float cx = 100 - 400.0f, cy = 50 - 300.0f;
    ASSERT_TRUE(tool->curve()->closestPoint(cx, cy, 0.0f));
    tool->snapPoint(x, y);
    EXPECT_FLOAT_EQ(x, cx + 400.0f);
    EXPECT_FLOAT_EQ(y, cy + 300.0f);

    ASSERT_TRUE(tool->deactivate());
    EXPECT_EQ(ZnSnapTool::activeSnapTool(), nullptr);
    EXPECT_EQ(tool->handle(0), nullptr);
    EXPECT_EQ(guideOverlayView()->overlayCount(), 0);
}

TEST_F(FrenchCurveTool, MoveDragCarriesTheCurveAndTheNextActivationKeepsIt)
{
    tool->activate();
    ilImage* full = tool->guideImage();
    penDown(400, 300);
    EXPECT_FALSE(tool->outlineShown()) << "the outline shows only once the handle moves";
    penDrag(450, 320);
    EXPECT_TRUE(tool->outlineShown());
    EXPECT_NE(tool->shownImage(), full);
    penUp(450, 320);
    EXPECT_FALSE(tool->outlineShown());
    EXPECT_EQ(tool->shownImage(), tool->guideImage());
    EXPECT_EQ(tool->centre().x, 450);
    EXPECT_EQ(tool->centre().y, 320);
    EXPECT_EQ(handleAt(ZnFrenchCurveTool::kMove).x, 450);
    tool->deactivate();
    // The second activation must not centre the curve in the view again, which would give (400,
    // 300).
    tool->activate();
    EXPECT_EQ(tool->centre().x, 450);
    EXPECT_EQ(tool->centre().y, 320);
    tool->deactivate();
}

TEST_F(FrenchCurveTool, ThreeTapsOnTheSwitchHandleReturnToTheFirstTemplate)
{
    tool->activate();
    // Templates differ in their own height, so the product of height and scale is what has to stay
    // the same when they are switched. The curve then keeps its size on screen while its scale may
    // change.
    const float height = tool->curve()->height() * tool->curve()->scale();
    // From index 1 the order is 2, then round to 0, then back to 1.
    const int expected[] = {2, 0, 1};
    for (int index : expected) {
        tap(ZnFrenchCurveTool::kSwitch);
        EXPECT_EQ(tool->curveIndex(), index);
        // The switch handle keeps an index of its own, which has to move in step with the tool's.
        EXPECT_EQ(static_cast<ZnFrenchCurveSwitchManipulator*>(tool->handle(ZnFrenchCurveTool::kSwitch))->curveIndex(),
                  index);
        EXPECT_NEAR(tool->curve()->height() * tool->curve()->scale(), height, 1e-2f);
    }
    EXPECT_EQ(std::u16string(tool->curve()->textureName().c_str()), u"french_curve_2.png");
    tool->deactivate();
}

TEST_F(FrenchCurveTool, RotateAndScaleDragsFollowThePenAndDoubleTapsResetThem)
{
    tool->activate();
    // Rotate: the handle turns to stay under the pen, here straight above.
    ZnEllipseIntPoint p = handleAt(ZnFrenchCurveTool::kRotate);
    clock.advanceMilliseconds(1000);
    penDown(float(p.x), float(p.y));
    // Straight above the centre is a quarter turn counterclockwise. The curve stores this as plus
    // pi / 2 in radians, whereas the ellipse tool keeps degrees with the opposite sign.
    penDrag(400, 500);
    penUp(400, 500);
    EXPECT_NEAR(tool->curve()->rotation(), kPi / 2, 1e-4f);
    EXPECT_NEAR(handleAt(ZnFrenchCurveTool::kRotate).x, 400, 2);
    EXPECT_GT(handleAt(ZnFrenchCurveTool::kRotate).y, 300);
    clock.advanceMilliseconds(100);
    // The handle has moved with the turn. The tap must land on its new place and come soon after
    // the last press to count as the second of two.
    p = handleAt(ZnFrenchCurveTool::kRotate);
    penDown(float(p.x), float(p.y));
    penUp(float(p.x), float(p.y));
    EXPECT_FLOAT_EQ(tool->curve()->rotation(), 0.0f) << "a double tap straightens the curve";

    // Scale: the ratio of the pen's distances from the centre.
    p = handleAt(ZnFrenchCurveTool::kScale);
    // The offset is taken from the handle's real place, so halving both parts halves the distance
    // whatever direction the handle lies in. The scale then falls from 12 to 6, with a small
    // tolerance because handle places are whole pixels.
    const float dx = float(p.x - 400), dy = float(p.y - 300);
    clock.advanceMilliseconds(1000);
    penDown(float(p.x), float(p.y));
    penDrag(400 + dx * 0.5f, 300 + dy * 0.5f);
    penUp(400 + dx * 0.5f, 300 + dy * 0.5f);
    EXPECT_NEAR(tool->curve()->scale(), 6.0f, 0.05f);
    clock.advanceMilliseconds(100);
    p = handleAt(ZnFrenchCurveTool::kScale);
    penDown(float(p.x), float(p.y));
    // This drag follows a double tap and must be ignored. If it were taken as a scale drag, the
    // restored scale of 12 would change again.
    penDrag(float(p.x) + 30, float(p.y));
    penUp(float(p.x) + 30, float(p.y));
    EXPECT_FLOAT_EQ(tool->curve()->scale(), 12.0f) << "a double tap restores the scale and starts no drag";
    tool->deactivate();
}

// The picture's 32-bit words, rows as stored.
std::vector<std::uint32_t> wordsOf(ilImage* picture)
{
    // The buffer holds one 32-bit word for each pixel, so the picture must have four bytes a
    // pixel. The same tile serves as the area to read and as the layout of the buffer, which
    // leaves no gaps between rows.
    const int w = picture->getXsize(), h = picture->getYsize();
    std::vector<std::uint32_t> words(std::size_t(w) * std::size_t(h));
    const ilTile all(0, 0, 0, w, h, 1);
    picture->readTile(all, words.data(), all);
    return words;
}

TEST_F(FrenchCurveTool, TheFlipHandlesPictureTurnsWithTheCurve)
{
    tool->activate();
    auto* flip = tool->handle(ZnFrenchCurveTool::kFlip);
    ASSERT_NE(flip->shownPicture(), nullptr) << "the handle pictures are in the resources";
    // The pixels are copied out before the turn, since the pointer alone would not show whether
    // the picture's content changed.
    const std::vector<std::uint32_t> upright = wordsOf(flip->shownPicture());
    const int width = flip->shownPicture()->getXsize();
    // A quarter turn of the curve with the rotate handle.
    const ZnEllipseIntPoint p = handleAt(ZnFrenchCurveTool::kRotate);
    clock.advanceMilliseconds(1000);
    penDown(float(p.x), float(p.y));
    penDrag(400, 500);
    penUp(400, 500);
    ASSERT_NEAR(tool->curve()->rotation(), kPi / 2, 1e-4f);
    // The handle's angle is in degrees with its sign opposite to the curve's rotation in radians,
    // so plus pi / 2 becomes -90.
    EXPECT_NEAR(flip->angle(), -90.0f, 0.01f);
    ASSERT_NE(flip->shownPicture(), nullptr);
    EXPECT_EQ(flip->shownPicture()->getXsize(), width) << "turned within its own square";
    EXPECT_NE(wordsOf(flip->shownPicture()), upright);
    tool->deactivate();
}

TEST_F(FrenchCurveTool, AStrokeFadesTheCurveToItsOutlineUntilThePenIsLifted)
{
    tool->activate();
    ilImage* full = tool->guideImage();
    // The press is away from the handles, so it starts a stroke. The outline appears at the press
    // itself, unlike a move drag, where it waits for the first movement.
    penDown(60, 560);
    EXPECT_TRUE(tool->outlineShown());
    EXPECT_NE(tool->shownImage(), full);
    EXPECT_FLOAT_EQ(overlayOpacity(tool->shownImage()), 0.3f);
    penDrag(80, 540);
    penUp(80, 540);
    EXPECT_FALSE(tool->outlineShown());
    EXPECT_EQ(tool->shownImage(), full);
    EXPECT_FLOAT_EQ(overlayOpacity(full), 1.0f);
    tool->deactivate();
}

TEST_F(FrenchCurveTool, TheToolOwnsTheGuidePathsItHandsOutUntilTheNextStroke)
{
    tool->activate();
    // Two calls give two separate paths, each with its own array of points. The caller does not
    // free them: the tool keeps both until a stroke begins, so they must not be used after the pen
    // press below.
    auto* first = static_cast<paintcore::StrokeGuidePath*>(tool->interpolationCurve());
    auto* second = static_cast<paintcore::StrokeGuidePath*>(tool->interpolationCurve());
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_NE(first->points, second->points);
    EXPECT_EQ(tool->heldCurveCopies(), 2u);
    // The outline about the centre, in view pixels.
    std::vector<ZnCurvePoint> outline;
    tool->curve()->sample(outline, 0.0f, false);
    // The array is flat, x then y, while pointCount counts pairs. The tool's centre has already
    // been added to each coordinate.
    ASSERT_EQ(first->pointCount, int(outline.size()));
    EXPECT_FLOAT_EQ(first->points[0], outline[0].x + 400.0f);
    EXPECT_FLOAT_EQ(first->points[1], outline[0].y + 300.0f);
    // The press drops the two earlier copies and the stroke takes a new one, which leaves one
    // held. The first two pointers are dead from here on.
    penDown(60, 560);
    EXPECT_EQ(tool->heldCurveCopies(), 1u) << "the stroke's own copy stays while it is drawn";
    penUp(60, 560);
    tool->deactivate();
    // The rest go with the tool (the sanitizer build checks nothing leaks).
}

TEST_F(FrenchCurveTool, HoveringLightsTheHandleUnderThePenExceptWhileTheViewIsPanned)
{
    tool->activate();
    const ZnEllipseIntPoint p = handleAt(ZnFrenchCurveTool::kRotate);
    auto state = [&](int i) { return tool->handle(i)->imageState(); };
    tools->addTool(new ZnPanZoomTool(tools));
    // While the temporary tool is on top, the guide handle neither lights up nor accepts a press.
    // Once it is popped, the same hover at the same place lights the handle.
    tools->pushTemporaryTool(kPanZoomToolId);
    hoverAt(float(p.x), float(p.y));
    EXPECT_EQ(state(ZnFrenchCurveTool::kRotate), 0);
    EXPECT_FALSE(tool->penDown(at(float(p.x), float(p.y)))) << "the handle is not pressed";
    tools->popTemporaryTool();
    hoverAt(float(p.x), float(p.y));
    EXPECT_EQ(state(ZnFrenchCurveTool::kRotate), 1);
    EXPECT_EQ(state(ZnFrenchCurveTool::kScale), 0);
    // Moving well away must put the handle's picture back to its normal state.
    hoverAt(float(p.x) - 150, float(p.y) + 150);
    EXPECT_EQ(state(ZnFrenchCurveTool::kRotate), 0);
    tool->deactivate();
}

// A handler that records the scale a scale handle asks for.
class ScaleRecorder : public IFrenchCurveManipulatorHandler {
public:
    // The fixed centre (300, 200) and scale 12 make the expected values below easy to work out.
    // The other callbacks do nothing, as the scale handle is tested by what it passes to scaleTo.
    ZnEllipseIntPoint centre() const override { return {300, 200}; }
    void beginDrag() override {}
    void endDrag() override {}
    void moveTo(ZnEllipseIntPoint) override {}
    void showOutline() override {}
    void showFullPicture() override {}
    float curveRotation() const override { return 0.0f; }
    float curveScale() const override { return 12.0f; }
    void rotateTo(float) override {}
    void resetRotation() override {}
    void scaleTo(float factor) override { scales.push_back(factor); }
    void resetScale() override {}
    void nextCurve() override {}
    void flipCurve() override {}
    void close() override {}
    std::vector<float> scales;
};

TEST_F(FrenchCurveTool, AScaleDragPressedOnTheCentreLeavesTheScale)
{
    // The handler is declared before the handle that points to it, so it is destroyed after it.
    ScaleRecorder handler;
    ZnFrenchCurveScaleManipulator scaleHandle(&handler);
    // A press on the centre gives a starting distance of 0, and the ratio of distances would
    // divide by it. The drag must therefore ask for no scale at all.
    scaleHandle.penDown(at(300, 200));
    scaleHandle.penDrag(at(360, 280));
    EXPECT_TRUE(handler.scales.empty());
    // The distance grows from 100 to 150, a ratio of 1.5. The handler receives the finished scale,
    // 12 * 1.5 = 18, and not the ratio.
    scaleHandle.penDown(at(400, 200));
    scaleHandle.penDrag(at(450, 200));
    ASSERT_EQ(handler.scales.size(), 1u);
    EXPECT_FLOAT_EQ(handler.scales[0], 18.0f);
}

}  // namespace
