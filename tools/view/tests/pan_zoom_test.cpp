// The pan/zoom tool and its puck: which gesture a press starts, the zoom's
// axis lock and limits, the rotation's snaps and wrap, the close button,
// the puck without the rotate ring, and the recorded offset in a replay.
#include "tools/view/tests/view_fixture.h"

#include "actions/core/action_properties.h"
#include "tools/pads/canvas_readout.h"

#include <cmath>

using namespace view_test;

namespace {

// Drives the pan/zoom tool with pen events and reads the results from the view transform, the puck
// and the canvas readout. A first hover places the puck, a second one moves over a region, and the
// press starts that region's gesture; drags then go straight to the tool, and the release ends the
// gesture and brings the puck back. The order matters, because a region is measured from where the
// puck was placed. The last tests cover the recorded action: a full replay and the puck offset in
// its properties.
class PanZoom : public ViewFixture {
protected:
    PanZoom()
    {
        tools->setCurrentTool(kPanZoomToolId);
        tool = panZoom();
    }
    // The drags the compressor forwards, straight to the tool.
    void compressedDrag(float x, float y)
    {
        clock.advanceMilliseconds(20);
        tool->onCompressedDrag(at(x, y));
    }
    // The puck shown at (100, 100), then the pointer moved over the region.
    void hoverFromCentre(float x, float y)
    {
        hoverAt(100, 100);
        hoverAt(x, y);
    }
    ZnPanZoomTool* tool = nullptr;
};

TEST_F(PanZoom, TheRegionUnderThePointerChoosesTheGesture)
{
    // The y axis points up, so (100, 75) is 25 below the centre and in the rotate segment, while
    // 16 below is still the inner disc. (145, 145) is about 64 pixels away, out at the close
    // button.
    struct Case {
        float x, y;
        int region;
    } const cases[] = {{110, 110, ZnPanZoomPuck::kZoom},
                       {150, 100, ZnPanZoomPuck::kPan},
                       {100, 75, ZnPanZoomPuck::kRotate},
                       {100, 84, ZnPanZoomPuck::kZoom},  // 16 below the centre: still zoom
                       {145, 145, ZnPanZoomPuck::kClose}};
    for (const Case& c : cases) {
        // A puck still on show would keep its old place. Hiding it and clearing the offset makes
        // the next first hover centre it at (100, 100) again.
        tool->puck().hide();
        tool->puck().setOffset(0, 0);
        hoverFromCentre(c.x, c.y);
        EXPECT_EQ(tool->puck().region(), c.region) << c.x << "," << c.y;
    }
}

TEST_F(PanZoom, APanDragMovesTheViewByTheDrag)
{
    hoverFromCentre(100, 150);
    press(100, 150);
    EXPECT_TRUE(tool->isEngaged());
    EXPECT_FALSE(tool->puck().isShown());
    compressedDrag(130, 170);
    // The pan runs against the pointer: a drag of +30, +20 gives -30, -20.
    EXPECT_FLOAT_EQ(transform().panX, -30);
    EXPECT_FLOAT_EQ(transform().panY, -20);
    compressedDrag(130.5f, 170.5f);  // under a pixel: nothing
    EXPECT_FLOAT_EQ(transform().panX, -30);
    release(130, 170);
    EXPECT_FALSE(tool->isEngaged());
    EXPECT_TRUE(tool->puck().isShown());
}

TEST_F(PanZoom, ElevenPixelsLockTheZoomAxis)
{
    hoverFromCentre(110, 110);
    press(110, 110);
    compressedDrag(116, 115);  // |dx| + |dy| = 11: horizontal
    EXPECT_EQ(tool->zoomAxis(), 1);
    // Each pixel along the locked axis multiplies the scale by 1.005. The 6 pixels give about
    // 1.03038, cut to 1.0303, which the readout shows as 103.0%.
    float expected = std::pow(1.005f, 6.0f);
    ZnPanZoomTool::snapZoomScale(expected);
    EXPECT_FLOAT_EQ(transform().scaleX, expected);
    // dy is now 80 but ignored, and dx is still 6 from the press, so the scale must not change.
    compressedDrag(116, 190);  // only dx counts now
    EXPECT_FLOAT_EQ(transform().scaleX, expected);
    EXPECT_EQ(canvasReadout().text().asUTF8(), std::string("103.0% (Zoom)"));
    release(116, 190);
    EXPECT_EQ(canvasReadout().text().asUTF8(), std::string(""));
}

TEST_F(PanZoom, ZoomKeepsToItsLimitsAndSnapsToOne)
{
    // The limits of the snap to 1 are exclusive: 0.9995 and 1.0009 become 1, while 0.999 stays.
    // The last case shows that further decimals are cut, not rounded: 1.23456 gives 1.2345.
    struct Case {
        float in, out;
    } const cases[] = {{31, 30}, {0.01f, 0.05f}, {0.9995f, 1}, {1.0009f, 1}, {0.999f, 0.999f}, {1.23456f, 1.2345f}};
    for (const Case& c : cases) {
        float s = c.in;
        ZnPanZoomTool::snapZoomScale(s);
        EXPECT_NEAR(s, c.out, 1e-6f) << c.in;
    }
    hoverFromCentre(110, 110);
    press(110, 110);
    // 1000 pixels would be a factor of about 147, far past the upper limit; the next drag, 1110
    // pixels left of the press, goes far past the lower one.
    compressedDrag(1110, 110);
    EXPECT_FLOAT_EQ(transform().scaleX, 30.0f);
    compressedDrag(-1000, 110);
    EXPECT_FLOAT_EQ(transform().scaleX, 0.05f);
    release(-1000, 110);
}

TEST_F(PanZoom, RotationSnapsNearRightAnglesAndWraps)
{
    // 88 / 5 = 17.6 goes to 18, so 90; 86 / 5 = 17.2 goes to 17, so 85. 407.7 is not near a right
    // angle, so it only loses its fraction and a full turn: 47. 362.7 is near 360, becomes 365 and
    // wraps to 5.
    struct Case {
        float in, out;
    } const cases[] = {{88, 90}, {86, 85}, {80, 80}, {-88, -90}, {92.4f, 90}, {407.7f, 47}, {-365, -5}, {362.7f, 5}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(ZnPanZoomTool::snapRotation(c.in), c.out) << c.in;

    // The view is 200 wide: angles are measured about (100, 100).
    hoverFromCentre(100, 75);
    press(100, 75);  // 180 degrees from +y
    const float kDeg = 3.14159265f / 180.0f;
    // A point 50 pixels from the centre at 92 degrees; sine goes with x because angles start at
    // the +y axis. The turn is the press angle minus this one, 180 - 92 = 88, which snaps to 90.
    compressedDrag(100 + 50 * std::sin(92 * kDeg), 100 + 50 * std::cos(92 * kDeg));
    EXPECT_FLOAT_EQ(transform().rotation, 90.0f);
    EXPECT_FLOAT_EQ(transform().centerX, 100.0f);
    ASSERT_NE(tool->rotationMarker(), nullptr);
    // At rotation 0 the transform's centre is cleared as well, so the view ends up exactly as it
    // was before the turn.
    compressedDrag(100, 50);  // back to 180: exactly 0
    EXPECT_FLOAT_EQ(transform().rotation, 0.0f);
    EXPECT_FLOAT_EQ(transform().centerX, 0.0f);
    EXPECT_FLOAT_EQ(transform().centerY, 0.0f);
    release(100, 50);
    EXPECT_EQ(tool->rotationMarker(), nullptr);
    // (103, 103) is about 4.2 pixels from the centre, too close for a usable direction.
    EXPECT_FLOAT_EQ(tool->angleFromCentre(103, 103), 0.0f) << "within 5 pixels of the centre";
}

TEST_F(PanZoom, TheCloseButtonGivesThePreviousToolBackOrTheBrushAfterTheTransformTool)
{
    struct TransformStandIn : ZnTool {
        using ZnTool::ZnTool;
        int id() const override { return kTransformLayerToolId; }
        kyString::CString typeName() const override { return "TransformLayerTool"; }
    };
    hoverFromCentre(145, 145);
    press(145, 145);
    EXPECT_EQ(activeId(), kBrushToolId) << "the previous tool";

    tools->addTool(new TransformStandIn(tools));
    tools->setCurrentTool(kTransformLayerToolId);
    tools->setCurrentTool(kPanZoomToolId);
    // Clears the offset so that the first hover centres the puck under the pointer and (145, 145)
    // falls on the close button.
    tool->puck().setOffset(0, 0);
    hoverFromCentre(145, 145);
    press(145, 145);
    EXPECT_EQ(activeId(), kBrushToolId) << "not the transform-layer tool";

    tools->pushTemporaryTool(kPanZoomToolId);
    EXPECT_FALSE(tool->puck().isCloseTabEnabled()) << "a spring-loaded puck has no close button";
    // Switched on by hand, because a spring-loaded puck offers no button to press. The press must
    // then end the temporary tool, not just change the selected one.
    tool->puck().setCloseTabEnabled(true);
    hoverFromCentre(145, 145);
    press(145, 145);
    EXPECT_FALSE(tools->temporaryToolNow());
    EXPECT_EQ(activeId(), kBrushToolId);
}

TEST_F(PanZoom, WithoutRotationThePuckHasTwoRingsAndNoRotateRegion)
{
    struct NoRotation : brush_test::CountingView {
        using CountingView::CountingView;
        bool canRotate() const override { return false; }
    };
    // The fixture has already activated pan/zoom for a view that can rotate. Leaving it here and
    // selecting it again below runs its activation against the new view.
    tools->setCurrentTool(kBrushToolId);
    // Destroys the old view first; a plain assignment would build the new one on the same stack
    // while the old one still existed.
    view.reset();
    view = std::make_unique<NoRotation>(stack, kSide, kSide);
    view->setToolManagerPort(&tools->port());
    tools->setCurrentTool(kPanZoomToolId);
    EXPECT_FALSE(tool->puck().isRotateEnabled());
    EXPECT_EQ(tool->puck().imageCount(), 4);
    hoverFromCentre(100, 75);
    // This point is in the rotate segment when rotation is available; here the zoom disc takes it
    // over.
    EXPECT_EQ(tool->puck().region(), ZnPanZoomPuck::kZoom);
}

TEST_F(PanZoom, AReplayRepeatsTheDragAndPutsThePuckAtTheRecordedOffset)
{
    kyActionManager& actions = kyActionManager::instance();
    // The brush is made current before the recording starts, so that pan/zoom's own activation
    // becomes part of it.
    tools->setCurrentTool(kBrushToolId);
    actions.startRecording();
    tools->setCurrentTool(kPanZoomToolId);
    hoverFromCentre(100, 150);
    press(100, 150);
    compressedDrag(120, 160);
    release(120, 160);
    tools->setCurrentTool(kBrushToolId);
    // An activation of a puck that sat beside the pointer.
    auto* offsetPuck = new ZnPanZoomAction(false);
    // The offset is set before recordActivate(), so the recorded activation carries it. It is also
    // the last activation recorded, which is why 7 and -3 are what the puck has after the replay.
    offsetPuck->puckOffsetX = 7;
    offsetPuck->puckOffsetY = -3;
    offsetPuck->recordActivate(0, 0);
    EXPECT_EQ(tool->puck().offsetX(), 0) << "live: the puck under the pointer";
    actions.submitAction(offsetPuck, false);
    actions.stopRecording();
    ASSERT_FLOAT_EQ(transform().panX, -20);

    paintcore::ViewTransform reset = transform();
    // With the pan back at 0, the -20 and -10 after play() can only come from the replayed drag.
    reset.panX = reset.panY = 0;
    paint.SetViewTransform(&reset, -2);
    kyActionPlaybackResult result;
    ASSERT_TRUE(actions.play(result));
    EXPECT_FLOAT_EQ(transform().panX, -20) << "the drag replayed";
    EXPECT_FLOAT_EQ(transform().panY, -10);
    EXPECT_EQ(tool->puck().offsetX(), 7);
    EXPECT_EQ(tool->puck().offsetY(), -3);
    EXPECT_FALSE(tool->puck().isCloseTabEnabled()) << "no close button in a replay";
}

TEST_F(PanZoom, ThePuckOffsetsTravelInTheProperties)
{
    ZnPanZoomAction action(false);
    action.puckOffsetX = -12;
    action.puckOffsetY = 40;
    kyDictionary* d = action.properties();
    ZnPanZoomAction read(false);
    read.setProperties(*d);
    d->release();
    EXPECT_EQ(read.puckOffsetX, -12);
    EXPECT_EQ(read.puckOffsetY, 40);
    // The new action belongs to the caller, hence the unique_ptr. Despite the name it is not
    // blank: it already carries the puck offset of the action that made it.
    std::unique_ptr<kyPersistentAction> part(action.createEmpty());
    EXPECT_EQ(static_cast<ZnPanZoomAction*>(part.get())->puckOffsetY, 40);
}

}  // namespace
