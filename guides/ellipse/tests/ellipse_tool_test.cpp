/*
 * Drives ZnEllipseTool through the view's event router as a pen would, then reads back its
 * geometry, handles, pictures and overlays. The fixture centres the view on (700, 500), connects
 * the brush to the snap guides and steps a test clock by hand. That clock matters because two
 * presses on a handle within 0.4 s count as a double tap. Tests that need separate presses move it
 * on by a second.
 */
#include "guides/ellipse/ellipse_tool.h"

#include "guides/snap/snap_guide_wiring.h"
#include "guides/snap/tests/guide_fixture.h"
#include "tools/core/event_compress_helper.h"

#include <gtest/gtest.h>

#include <string>

using guide_test::GuideFixture;

namespace {

class EllipseTool : public GuideFixture {
protected:
    EllipseTool()
    {
        // Double taps count from a press at a clock above 0.
        clock.advanceMilliseconds(10000);
        resizeView(1400, 1000);
        view->clients().snapGuide = &guideClient;
        connectBrushToSnapGuides();
        tool = new ZnEllipseTool(tools);
        tools->addTool(tool);
    }
    // The client is a member of this class and is destroyed before the base class that holds the
    // view, so the view's pointer to it is cleared first. The active snap tool is static and would
    // otherwise carry over into the next test.
    ~EllipseTool() override
    {
        view->clients().snapGuide = nullptr;
        ZnSnapTool::clearActiveSnapTool();
    }

    void penDown(float x, float y) { view->router().onPenDown(at(x, y)); }
    void penDrag(float x, float y)
    {
        view->router().onPenDrag(at(x, y));
        // Moves are queued by the event compressor, so the queued one is passed on at once.
        // Without this the checks after a drag could still see the old geometry.
        tool->eventCompressor()->forwardQueuedMove();
    }
    void penUp(float x, float y) { view->router().onPenUp(at(x, y)); }
    ZnEllipseIntPoint handleAt(int index) const { return tool->handle(index)->position(); }
    bool readoutShows(const char16_t* text) const
    {
        return std::u16string(tool->readoutText().c_str()).find(text) != std::u16string::npos;
    }
    const ZnEllipseDefinition& ellipse() const { return *tool->definition(); }

    ZnSnapGuideClient guideClient;
    ZnEllipseTool* tool = nullptr;
};

TEST_F(EllipseTool, ActivationShowsTheEllipseItsHandlesAndReadout)
{
    // Activation puts the default ellipse at the middle of the 1400 x 1000 view. Its picture is
    // 1.2 times the 600 x 200 axis box, and the handles lie 42 px beyond the axis ends.
    ASSERT_TRUE(tool->activate());
    EXPECT_EQ(ZnSnapTool::activeSnapTool(), tool);
    EXPECT_EQ(ellipse().centre().x, 700);
    EXPECT_EQ(ellipse().centre().y, 500);
    ASSERT_TRUE(tool->guideImage());
    EXPECT_EQ(tool->guideImage()->getXsize(), 720);
    EXPECT_EQ(tool->guideImage()->getYsize(), 240);
    struct Place {
        int index, x, y;
    } places[] = {{ZnEllipseTool::kMove, 700, 500},
                  {ZnEllipseTool::kRotate, 1042, 500},
                  {ZnEllipseTool::kScale, 358, 500},
                  {ZnEllipseTool::kProportion, 700, 642},
                  {ZnEllipseTool::kClose, 700, 358}};
    for (const Place& p : places) {
        EXPECT_EQ(handleAt(p.index).x, p.x) << p.index;
        EXPECT_EQ(handleAt(p.index).y, p.y) << p.index;
    }
    EXPECT_TRUE(readoutShows(u"Ellipse =   20\u00b0 "));
    EXPECT_TRUE(readoutShows(u"Rotation =   0\u00b0"));
    // Five handles, the ellipse picture and the readout make seven overlays.
    EXPECT_EQ(guideOverlayView()->overlayCount(), 7);

    float x = 1000, y = 800;
    tool->snapPoint(x, y);
    EXPECT_NEAR(x, 794.87f, 0.01f);
    EXPECT_NEAR(y, 594.87f, 0.01f);

    ASSERT_TRUE(tool->deactivate());
    EXPECT_EQ(ZnSnapTool::activeSnapTool(), nullptr);
    EXPECT_EQ(guideOverlayView()->overlayCount(), 0);
    tool->activate();
    EXPECT_EQ(ellipse().leftEnd().x, 400) << "the same ellipse again";
    tool->deactivate();
}

TEST_F(EllipseTool, ReadoutTiltIsTheViewingAngleOfTheCircle)
{
    // The tilt comes from the ratio of the shorter to the longer half axis: the arcsine of 100/300
    // is 19.47 degrees, shown as 20. Which axis is longer makes no difference, a circle gives 90,
    // and zero half axes give 0 instead of dividing by zero.
    struct Case {
        int a, b, tilt;
    } cases[] = {{300, 100, 20}, {100, 300, 20}, {100, 100, 90}, {200, 0, 0}, {0, 0, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(ZnEllipseTool::readoutTilt(c.a, c.b), c.tilt) << c.a << " " << c.b;
}

TEST_F(EllipseTool, ScaleDragScalesByTheRatioOfDistancesAndStopsAtTheSizeLimit)
{
    tool->activate();
    penDown(358, 500);  // 342 px left of the centre
    EXPECT_TRUE(tool->handleDragging());
    // The pointer's distance from the centre grows from 342 to 513, a ratio of 1.5, so the half
    // axes become 450 and 150.
    penDrag(700 - 342 * 1.5f, 500);
    EXPECT_NEAR(ellipse().leftEnd().x, 250, 1e-3);
    EXPECT_NEAR(ellipse().topEnd().y, 650, 1e-3);
    // Thirty times as far: three times the box is more than the paint core
    // takes, and the step is undone.
    penDrag(700 - 342 * 30.0f, 500);
    EXPECT_NEAR(ellipse().leftEnd().x, 250, 1e-3);
    EXPECT_NEAR(ellipse().topEnd().y, 650, 1e-3);
    // The release lies at the refused distance, yet the last accepted size is what becomes the new
    // base. The picture is then 900 * 1.2 = 1080 wide.
    penUp(700 - 342 * 30.0f, 500);
    EXPECT_EQ(ellipse().baseHalfWidth(), 450) << "the next drag starts from the present size";
    EXPECT_EQ(tool->guideImage()->getXsize(), 1080);

    // The proportion handle stretches the vertical half axis alone.
    clock.advanceMilliseconds(1000);
    // The handle has moved with the ellipse to 500 + 150 + 42 = 692, so its place is read again.
    // Doubling its distance from the centre doubles the half height from 150 to 300, which puts
    // the top end at 800.
    const ZnEllipseIntPoint top = handleAt(ZnEllipseTool::kProportion);
    penDown(float(top.x), float(top.y));
    penDrag(float(top.x), 500 + (top.y - 500) * 2.0f);
    penUp(float(top.x), 500 + (top.y - 500) * 2.0f);
    EXPECT_NEAR(ellipse().topEnd().y, 800, 1e-3);
    EXPECT_NEAR(ellipse().leftEnd().x, 250, 1e-3);
    tool->deactivate();
}

TEST_F(EllipseTool, RotateDragTurnsTheRightEndTowardsThePointer)
{
    tool->activate();
    penDown(1042, 500);
    EXPECT_TRUE(tool->lineImage()) << "the rotation axis is shown";
    EXPECT_EQ(guideOverlayView()->overlayCount(), 8);
    // The pointer is 200 px right of the centre and 200 px above it. That is 45 degrees
    // counterclockwise, stored as -45 and shown in the readout with the sign turned round.
    penDrag(900, 700);
    EXPECT_NEAR(tool->definition()->rotation(), -45.0f, 1e-3);
    penUp(900, 700);
    EXPECT_FALSE(tool->lineImage());
    EXPECT_EQ(tool->guideImage()->getXsize(), 678);
    EXPECT_TRUE(readoutShows(u"Rotation =  45\u00b0"));

    // A second press within 0.4 s straightens the ellipse.
    clock.advanceMilliseconds(300);
    // The rotate handle has turned with the ellipse, so the second press must go to its new place
    // to count as a tap on the same handle.
    const ZnEllipseIntPoint rotate = handleAt(ZnEllipseTool::kRotate);
    penDown(float(rotate.x), float(rotate.y));
    penUp(float(rotate.x), float(rotate.y));
    EXPECT_EQ(tool->definition()->rotation(), 0.0f);
    tool->deactivate();
}

TEST_F(EllipseTool, CloseOnlyWhenReleasedOverTheButton)
{
    tool->activate();
    penDown(700, 358);
    // Letting go away from the button cancels the close, so a press made by mistake can be taken
    // back by sliding off. The second release, 5 px across and 2 px up from the press, still
    // counts as on the button.
    penUp(900, 200);
    EXPECT_TRUE(tool->isEngaged());
    clock.advanceMilliseconds(1000);
    penDown(700, 358);
    penUp(705, 360);
    EXPECT_FALSE(tool->isEngaged());
    EXPECT_EQ(ZnSnapTool::activeSnapTool(), nullptr);
}

TEST_F(EllipseTool, AStrokeFadesTheGuideUntilThePenIsLifted)
{
    tool->activate();
    // The pointer is kept to show that the very same picture returns after the stroke, not a newly
    // made one.
    ilImage* guide = tool->guideImage();
    // No handle lies under this point, so the press begins a brush stroke: the outline replaces
    // the picture at 0.3 opacity and the readout is hidden.
    penDown(200, 850);
    EXPECT_FALSE(tool->handleDragging());
    EXPECT_TRUE(tool->outlineOnly());
    EXPECT_NE(tool->shownGuideImage(), guide);
    EXPECT_FLOAT_EQ(overlayOpacity(tool->shownGuideImage()), 0.3f);
    EXPECT_FLOAT_EQ(overlayOpacity(tool->readoutImage()), 0.0f);
    penDrag(230, 800);
    penUp(230, 800);
    EXPECT_FALSE(tool->outlineOnly());
    EXPECT_EQ(tool->shownGuideImage(), guide);
    EXPECT_FLOAT_EQ(overlayOpacity(guide), 1.0f);
    EXPECT_FLOAT_EQ(overlayOpacity(tool->readoutImage()), 1.0f);
    tool->deactivate();
}

TEST_F(EllipseTool, AStrokeSoonAfterAHandlePressIsNotADoubleTap)
{
    tool->activate();
    penDown(700, 500);
    penUp(700, 500);
    // 200 ms is inside the double-tap time, but the second press is on no handle. Going by time
    // alone would take the stroke's press for a tap, and the guide would not fade.
    clock.advanceMilliseconds(200);
    penDown(200, 850);
    EXPECT_TRUE(tool->outlineOnly());
    penDrag(230, 800);
    penUp(230, 800);
    EXPECT_FALSE(tool->outlineOnly()) << "the guide comes back after the stroke";
    EXPECT_FLOAT_EQ(overlayOpacity(tool->shownGuideImage()), 1.0f);
    EXPECT_EQ(ellipse().centre().x, 700) << "no recentring either";
    tool->deactivate();
}

TEST_F(EllipseTool, DoubleTapsOnTheAxisHandlesMakeCircles)
{
    tool->activate();
    penDown(358, 500);
    penUp(358, 500);
    clock.advanceMilliseconds(300);
    // The second press comes 300 ms after the first on the same handle. The half height becomes
    // 300, so the top end is at 500 + 300 = 800, and equal half axes read as a tilt of 90.
    penDown(358, 500);
    penUp(358, 500);
    EXPECT_EQ(ellipse().topEnd().y, 800) << "the vertical half axis takes the horizontal one's length";
    EXPECT_TRUE(readoutShows(u"Ellipse =   90\u00b0 "));
    tool->deactivate();
}

TEST_F(EllipseTool, MoveDragCarriesTheEllipseWithThePointer)
{
    tool->activate();
    penDown(700, 500);
    penDrag(600, 450);
    EXPECT_TRUE(tool->outlineOnly());
    EXPECT_EQ(ellipse().centre().x, 600);
    EXPECT_EQ(ellipse().centre().y, 450);
    penUp(600, 450);
    EXPECT_FALSE(tool->outlineOnly());
    // With the centre at 600 the 720 px picture begins at 600 - 360 = 240, and the rotate handle
    // is at 600 + 342 = 942. Both are checked after the release, when the full picture is shown
    // again.
    EXPECT_EQ(ellipse().imagePosition().x, 240);
    EXPECT_EQ(handleAt(ZnEllipseTool::kRotate).x, 942);
    tool->deactivate();
}

}  // namespace
