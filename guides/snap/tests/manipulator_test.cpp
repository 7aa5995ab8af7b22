// The guides' handles on the headless canvas: the inclusive hit box, the
// rounding of pen positions, drags that call nothing, clamping to the view,
// the rotate handle pushed off the midpoint, the close button's release and
// a missing picture.
#include "guides/snap/ruler_manipulator.h"
#include "guides/snap/symmetry_manipulator.h"
#include "guides/snap/tests/guide_fixture.h"

#include "canvas/view/lsv_base.h"
#include "foundation/log/testing/log_lines.h"
#include "guides/snap/guide_view.h"

#include <string>
#include <vector>

using guide_test::GuideFixture;

namespace {

// Writes each call down as text in order, so one comparison checks the arguments, the sequence and
// that nothing else was called.
class RecordingHandler : public IRulerManipulatorHandler {
public:
    void centre(float& x, float& y) const override
    {
        x = midX;
        y = midY;
    }
    void beginDrag() override { calls.push_back("begin"); }
    void endDrag() override { calls.push_back("end"); }
    void moveTo(int x, int y) override { calls.push_back("move " + std::to_string(x) + "," + std::to_string(y)); }
    void rotateTo(int x, int y) override { calls.push_back("rotate " + std::to_string(x) + "," + std::to_string(y)); }
    void close() override { calls.push_back("close"); }
    void straighten() override { calls.push_back("straighten"); }
    void recentre() override { calls.push_back("recentre"); }

    // Fractions chosen to tell truncation from rounding: truncated the midpoint is (100, 100),
    // rounded it would be (101, 101).
    float midX = 100.5f, midY = 100.9f;
    std::vector<std::string> calls;
};

// A handle of 41 x 48 (the ruler body's slice), to show the odd width.
class OddHandle : public ZnRulerManipulator {
public:
    using ZnRulerManipulator::ZnRulerManipulator;

protected:
    const char16_t* normalImageName() const override { return u"ruler_slice.png"; }
    const char16_t* overImageName() const override { return u"ruler_slice.png"; }
    const char16_t* pressedImageName() const override { return u"ruler_slice.png"; }
};

// Only the normal picture is missing; the other two names still load, so the normal one alone must
// make create fail.
class MissingHandle : public OddHandle {
public:
    using OddHandle::OddHandle;

protected:
    const char16_t* normalImageName() const override { return u"NoSuchHandle.png"; }
};

class Handles : public GuideFixture {
protected:
    // Gives the picture of the overlay at an index, so a test can see which one the view shows. It
    // starts as null in case overlayAt fills nothing in.
    ilImage* overlayImage(int index) const
    {
        ilImage* image = nullptr;
        int x = 0, y = 0, z = 0;
        ilTile box;
        float opacity = 0;
        guideOverlayView()->overlayAt(index, &image, &x, &y, &box, &opacity, &z);
        return image;
    }
};

TEST_F(Handles, TheHitBoxIsCentrePlusMinusHalfTheSizeWithBothEndsIncluded)
{
    RecordingHandler handler;
    OddHandle odd(&handler);
    // Around (100, 60) the box before create runs from 79 to 121 across and from 39 to 81 up, so
    // the next two points are opposite corners.
    odd.setPosition(100, 60);
    // Before create: 42 x 42, so +-21, and setPosition only stores.
    EXPECT_TRUE(odd.hitTest(at(79, 81)));
    EXPECT_TRUE(odd.hitTest(at(121, 39)));
    EXPECT_FALSE(odd.hitTest(at(121.01f, 60)));
    EXPECT_FALSE(odd.hitTest(at(100, 38.9f)));
    EXPECT_EQ(guideOverlayView()->overlayCount(), 0);

    ASSERT_TRUE(odd.create());
    EXPECT_EQ(odd.width(), 41);
    EXPECT_EQ(odd.height(), 48);
    EXPECT_EQ(guideOverlayView()->overlayCount(), 1);
    // Half of 41 is cut to 20, so x runs from 80 to 120; half of 48 is 24, so y runs from 36 to
    // 84.
    EXPECT_TRUE(odd.hitTest(at(80, 84)));  // 41 wide spans +-20, 48 high +-24
    EXPECT_TRUE(odd.hitTest(at(120, 36)));
    EXPECT_FALSE(odd.hitTest(at(120.5f, 60)));
    EXPECT_FALSE(odd.hitTest(at(100, 84.5f)));
    // Positions count in view pixels: the event's position times its scale.
    EXPECT_TRUE(odd.hitTest(at(60, 42, 2.0f)));
    // 39.9 times 2 is 79.8, just left of the edge at 80, while y lands on the centre.
    EXPECT_FALSE(odd.hitTest(at(39.9f, 30, 2.0f)));
}

TEST_F(Handles, PicturesComeAtBothResolutionsAndTheStatesSwapTheShownPicture)
{
    RecordingHandler handler;
    ZnRulerMoveManipulator move(&handler);
    ZnRulerRotateManipulator rotate(&handler);
    ZnRulerCloseManipulator close(&handler);
    ZnSymmetryCloseManipulator symmetryClose;
    for (IRulerManipulator* handle : std::vector<IRulerManipulator*>{&move, &rotate, &close}) {
        ASSERT_TRUE(handle->create());
        EXPECT_EQ(handle->width(), 42);
    }
    ASSERT_TRUE(symmetryClose.create());
    EXPECT_EQ(symmetryClose.look().width(), 42);
    // The double-size pictures are 84 pixels wide, yet the handles above are 42, the size used in
    // view pixels.
    for (const char16_t* name : {u"Ellipse_Drag_Handle@2x.png", u"Ruler_Handle_over@2x.png", u"CloseTool@2x.png"}) {
        ilImageRef big(kyResourceManager::instance()->loadImage(name));
        ASSERT_TRUE(big);
        EXPECT_EQ(big->getXsize(), 84);
    }

    ZnLSVBase* view = guideOverlayView();
    // The move handle was created first, so its overlay is at index 0.
    ilImage* normal = overlayImage(0);
    move.setImageState(2);
    EXPECT_EQ(move.imageState(), 2);
    EXPECT_NE(overlayImage(0), normal);
    move.destroyImages();
    // Four handles were created; destroying one must take away its own overlay and leave the other
    // three.
    EXPECT_EQ(view->overlayCount(), 3);
}

TEST_F(Handles, DragsRoundToWholePixelsAndAnUnchangedPixelCallsNothing)
{
    RecordingHandler handler;
    ZnRulerMoveManipulator move(&handler);
    move.create();
    move.setPosition(100, 100);
    move.penDown(at(99.4f, 100.6f));
    move.penDrag(at(99.2f, 100.5f));  // rounds to (99, 101), the press point
    // Rounds to (121, 80). The next drag rounds to the same pixel, so only one move is recorded,
    // and the release adds just the end.
    move.penDrag(at(120.5f, 80.49f));
    move.penDrag(at(120.7f, 80.2f));
    move.penUp(at(120.7f, 80.2f));
    EXPECT_EQ(handler.calls, (std::vector<std::string>{"begin", "move 121,80", "end"}));
}

// The limits come from the 42-pixel handle plus one: 42 + 1 = 43 at the low end and 200 - 43 = 157
// at the high end. The last point lies on both limits and must pass unchanged.
TEST_F(Handles, DraggedPointsStayAHandleSizeAndAPixelInsideTheView)
{
    RecordingHandler handler;
    ZnRulerMoveManipulator move(&handler);
    move.create();
    move.penDown(at(100, 100));
    for (const auto& p : {std::pair{-30.0f, 500.0f}, std::pair{500.0f, 5.0f}, std::pair{43.0f, 157.0f}})
        move.penDrag(at(p.first, p.second));
    // The fixture's view is 200 x 200: 43 .. 157 on both axes.
    EXPECT_EQ(handler.calls, (std::vector<std::string>{"begin", "move 43,157", "move 157,43", "move 43,157"}));
}

// A point less than a handle from the midpoint on both axes is moved to 42 pixels away on each:
// (90, 110) becomes (100 - 42, 100 + 42). One axis at the full distance is enough to leave the
// point alone, as (142, 100) shows. All results lie within 43 to 157, so the clamping to the view
// doesn't disturb them.
TEST_F(Handles, ARotateHandleNearTheMidpointLandsAHandleAwayOnItsOwnSide)
{
    struct Case {
        float x, y;
        const char* expected;
    };
    // Midpoint (100, 100) after truncation; handle 42 x 42.
    const Case cases[] = {
        {90, 110, "rotate 58,142"},    // dx 10 >= 1: left; dy -10 < 1: above
        {100, 100, "rotate 142,142"},  // on it: dx 0 < 1 goes right, up
        {130, 70, "rotate 142,58"},
        {142, 100, "rotate 142,100"},  // a full handle away already: unchanged
    };
    for (const Case& c : cases) {
        RecordingHandler handler;
        ZnRulerRotateManipulator rotate(&handler);
        rotate.create();
        // The press is recorded as "begin", which makes the rotation the second call. It lies away
        // from every case's point, so each drag counts as a change.
        rotate.penDown(at(0, 0));
        rotate.penDrag(at(c.x, c.y));
        ASSERT_EQ(handler.calls.size(), 2u);
        EXPECT_EQ(handler.calls[1], c.expected) << c.x << "," << c.y;
    }
}

TEST_F(Handles, DoubleTapsRecentreOrStraightenAndTheCloseButtonClosesOnlyWhenReleasedOnIt)
{
    RecordingHandler handler;
    ZnRulerMoveManipulator move(&handler);
    ZnRulerRotateManipulator rotate(&handler);
    move.doubleTap();
    rotate.doubleTap();
    // Straightening turns the ruler inside a begin and end pair like a drag, while recentring is a
    // single call. Neither handle was created, so double taps need no picture.
    EXPECT_EQ(handler.calls, (std::vector<std::string>{"recentre", "begin", "straighten", "end"}));

    handler.calls.clear();
    ZnRulerCloseManipulator close(&handler);
    close.create();
    close.setPosition(50, 50);
    close.penDown(at(50, 50));
    close.penDrag(at(90, 90));
    close.penUp(at(90, 90));  // slid off
    EXPECT_TRUE(handler.calls.empty());
    close.penDown(at(50, 50));
    // The box around (50, 50) reaches from 29 to 71, so this release is on its very corner and
    // still closes. The press alone calls nothing.
    close.penUp(at(71, 29));
    EXPECT_EQ(handler.calls, (std::vector<std::string>{"close"}));
}

TEST_F(Handles, AHandleWhosePictureIsMissingIsLeftOutAndLogged)
{
    // Must exist before create, so that the line logged there is caught.
    LogLines log("Guides");
    RecordingHandler handler;
    MissingHandle missing(&handler);
    missing.setPosition(100, 100);
    EXPECT_FALSE(missing.create());
    EXPECT_EQ(guideOverlayView()->overlayCount(), 0);
    // The point is the handle's exact centre, and a handle not yet created would answer there with
    // its default size; after a failed create it must take no presses.
    EXPECT_FALSE(missing.hitTest(at(100, 100)));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("NoSuchHandle.png"), std::string::npos);
}

}  // namespace
