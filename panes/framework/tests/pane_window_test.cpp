// The pane window: its corners and background by dock state, the close
// button's visibility, dragging by the grip with the position algorithms,
// placement, and the parts of an item that an update draws.

#include "grip_pane.h"
#include "pane_fixture.h"
#include "panes/framework/pane_helpers.h"
#include "ui/docking.h"
#include "ui/image.h"
#include "ui/position_algorithms.h"
#include "ui/rep.h"

using namespace panes_test;

namespace {

// Puts a pane with a grip and a close button beside a main window for it to dock to, and a
// controller that counts the closes and moves it is asked for.
class PaneWindowTest : public PaneTest {
protected:
    void SetUp() override
    {
        PaneTest::SetUp();
        makeMainFrame(100, 100, 800, 600);
        pane = new GripPane;
        controller = std::make_unique<CountingController>(pane.get());
    }
    void TearDown() override
    {
        // The controller was built on the pane's plain pointer, so it goes first, while the pane
        // still exists.
        controller.reset();
        if (pane)
            pane->close();
        pane.reset();
        PaneTest::TearDown();
    }
    // Opens the pane at a known frame by way of its saved geometry, then runs the pending work so
    // that checks see the settled state. It can be called again to put the pane back.
    void show(const kyUI::Rectangle& at)
    {
        pane->hasSaved = true;
        pane->saved = at;
        controller->showPane();
        w32test::runUntilIdle();
    }
    std::vector<int> radii() const
    {
        const int* r = pane->style()->cornerRadii;
        return {r[0], r[1], r[2], r[3]};
    }
    // Looks for exactly 198 in each colour component with full opacity, so a near shade does not
    // count as docked.
    static bool isDockedGrey(kyUI::Color* color)
    {
        int c[4];
        color->getComponents(c);
        return c[0] == 198 && c[1] == 198 && c[2] == 198 && c[3] == 255;
    }

    ky::RefPtr<GripPane> pane;
    std::unique_ptr<CountingController> controller;
};

TEST_F(PaneWindowTest, DockCodesSquareTheTouchingCornersAndTurnTheBackgroundGrey)
{
    show(kyUI::Rectangle(300, 300, 97, 60));
    // Code 1 squares the two top corners, 2 the two bottom ones, 4 the left ones and 8 the right
    // ones. Code 16 squares none, but still turns the background grey and hides the close button.
    struct Case {
        int code;
        std::vector<int> radii;  // top-left, bottom-left, top-right, bottom-right
    } cases[] = {
        {1, {0, 8, 0, 8}}, {2, {8, 0, 8, 0}}, {4, {0, 0, 8, 8}}, {8, {8, 8, 0, 0}}, {16, {8, 8, 8, 8}},
    };
    for (const Case& c : cases) {
        ky::RefPtr<kyUI::DockAttribute> attribute(new kyUI::DockAttribute(mainWindow(), 0, c.code));
        // An undock notice for a pane that is not docked comes first, and must not disturb the
        // docking that follows.
        pane->onDockChanged(attribute.get(), false);
        pane->onDockChanged(attribute.get(), true);
        EXPECT_EQ(radii(), c.radii) << "code " << c.code;
        EXPECT_TRUE(isDockedGrey(pane->rootLayout()->rep()->color())) << c.code;
        EXPECT_FALSE(pane->closeButton()->isVisible());
        pane->onDockChanged(attribute.get(), false);
        EXPECT_EQ(radii(), std::vector<int>({8, 8, 8, 8}));
        // Undocking has to bring back the pane's own colour object, not just an equal colour,
        // since the pointers are compared.
        EXPECT_EQ(pane->rootLayout()->rep()->color(), pane->backgroundColor());
        EXPECT_TRUE(pane->closeButton()->isVisible());
    }
}

TEST_F(PaneWindowTest, ADockedPaneShowsItsCloseButtonOnlyOverTheGripOrTheButton)
{
    show(kyUI::Rectangle(300, 300, 97, 60));
    // Docks through the leaders directly, without a drag, so no earlier pointer position affects
    // the hover checks.
    pane->dockLeaders()->set(mainWindow(), 0, kyUI::DockLeft);
    ASSERT_FALSE(pane->closeButton()->isVisible());
    move(pane.get(), 10, 30);  // the grip
    EXPECT_TRUE(pane->closeButton()->isVisible());
    // Hovering over the grip also gives up the docked grey, although the pane stays docked.
    EXPECT_EQ(pane->rootLayout()->rep()->color(), pane->backgroundColor());
    move(pane.get(), 28, 46);  // the close button
    EXPECT_TRUE(pane->closeButton()->isVisible());
    EXPECT_EQ(pane->closeButton()->rep()->state(), kyUI::WindowLayoutItemRep::Highlighted);
    move(pane.get(), 60, 20);  // the body
    // The button must lose its highlight as well as hide, or it would come back highlighted the
    // next time it is shown.
    EXPECT_FALSE(pane->closeButton()->isVisible());
    EXPECT_EQ(pane->closeButton()->rep()->state(), kyUI::WindowLayoutItemRep::Normal);
    // Back over the grip first, so that the leave has a visible button and a changed background to
    // undo.
    move(pane.get(), 10, 30);
    pane->handleMouseLeave();
    EXPECT_FALSE(pane->closeButton()->isVisible());
    EXPECT_TRUE(isDockedGrey(pane->rootLayout()->rep()->color()));
}

TEST_F(PaneWindowTest, PressingTheCloseButtonAsksTheControllerOnce)
{
    show(kyUI::Rectangle(300, 300, 97, 60));
    move(pane.get(), 28, 46);
    // The press alone closes the pane; no release follows.
    EXPECT_TRUE(press(pane.get(), 28, 46));
    EXPECT_EQ(controller->closes, 1);
    EXPECT_FALSE(pane->isShown());
    // The pane was hidden with the pointer still over the button, so the hover item and the
    // highlight must be dropped without a mouse leave.
    EXPECT_EQ(pane->hoverItem(), nullptr);
    EXPECT_EQ(pane->closeButton()->rep()->state(), kyUI::WindowLayoutItemRep::Normal);
}

TEST_F(PaneWindowTest, WithoutAControllerTheCloseButtonAndTheGripDoNothing)
{
    show(kyUI::Rectangle(300, 300, 97, 60));
    // Taken away only after the pane is shown, because show itself goes through the controller.
    pane->setController(nullptr);
    move(pane.get(), 28, 46);
    EXPECT_TRUE(press(pane.get(), 28, 46)) << "handled";
    EXPECT_TRUE(pane->isShown());
    // Ends the first press, so that the one on the grip starts a gesture of its own.
    release(pane.get(), 28, 46);
    move(pane.get(), 10, 30);
    press(pane.get(), 10, 30);
    drag(pane.get(), 40, 50);
    // A travel of 30 across and 20 up would have moved the pane to (330, 320).
    EXPECT_EQ(pane->frame(), kyUI::Rectangle(300, 300, 97, 60));
}

TEST_F(PaneWindowTest, TheGripDragsThePaneByThePointersTravel)
{
    show(kyUI::Rectangle(300, 300, 97, 60));
    move(pane.get(), 10, 30);
    press(pane.get(), 10, 30);
    EXPECT_FALSE(pane->isDeferEnabled()) << "every move arrives at once while dragging";
    // The events carry screen points; the pane moves with the pointer.
    drag(pane.get(), 25, 20);
    // The pointer went from (10, 30) to (25, 20), a travel of 15 and -10, so the origin goes from
    // (300, 300) to (315, 290).
    EXPECT_EQ(pane->frame(), kyUI::Rectangle(315, 290, 97, 60));
    // A second button held: consumed, nothing moves.
    EXPECT_TRUE(drag(pane.get(), 40, 40, kyUI::ButtonLeft | kyUI::ButtonRight));
    EXPECT_EQ(pane->frame(), kyUI::Rectangle(315, 290, 97, 60));
    release(pane.get(), 10, 30);
    // Deferring is off only for the length of the drag; the release has to turn it on again.
    EXPECT_TRUE(pane->isDeferEnabled());
    EXPECT_GE(controller->moves, 1);
}

TEST_F(PaneWindowTest, APaneMovedAsideDuringADragReturnsUnderThePointerFromATenthOfAPixel)
{
    show(kyUI::Rectangle(300, 300, 97, 60));
    move(pane.get(), 10, 30);
    press(pane.get(), 10, 30);
    // The frame's origin (300, 300) plus the pressed point (10, 30).
    const kyUI::Point screen(310, 330);  // where the press was
    struct Case {
        double aside;
        bool jumpsBack;
    } cases[] = {{0.05, false}, {0.1, true}};
    double pointerX = screen.x;
    for (const Case& c : cases) {
        // Read anew in each round, because the second case starts from where the first one left
        // the pane.
        const kyUI::Rectangle before = pane->frame();
        pane->setFrame(before.moved(c.aside, 0));
        // The pointer's position adds up over the rounds: 315 in the first and 320 in the second.
        pointerX += 5;
        // A move of the pointer by 5 in screen coordinates.
        kyUI::MouseEvent event(kyUI::Point(), kyUI::Point(), kyUI::Point(pointerX, screen.y), 0, kyUI::ButtonLeft, 0,
                               0);
        pane->handleMouseEvent(event);
        // In the first round the small shift survives: 300 + 0.05 + 5 = 305.05. In the second the
        // pane returns to 320 - 10 = 310, where keeping the shift would have given 310.15. The 10
        // is the distance of the pressed point from the left edge.
        const double expected = c.jumpsBack ? pointerX - 10 : before.x() + c.aside + 5;
        EXPECT_DOUBLE_EQ(pane->frame().x(), expected) << c.aside;
    }
}

TEST_F(PaneWindowTest, ADockAlgorithmHoldsTheSnappedAxisUntilThePointerTravelsOn)
{
    kyUI::Rectangle client;
    ASSERT_TRUE(kyUI::mainWindowLimits(client));
    // Only the left and right edges are targets, so y is never held during this drag.
    pane->dockStyle()->setMainTarget(0, kyUI::DockLeft | kyUI::DockRight);
    show(kyUI::Rectangle(client.x() + 40, client.y() + 100, 97, 60));
    move(pane.get(), 10, 30);
    press(pane.get(), 10, 30);
    // The press in screen coordinates: the pane's origin at (40, 100) inside the client area plus
    // the pressed point (10, 30).
    const kyUI::Point start(client.x() + 50, client.y() + 130);
    // Offsets are counted from the press, not from the previous move, so each call states the
    // whole travel so far.
    auto dragTo = [&](double dx, double dy) {
        kyUI::MouseEvent event(kyUI::Point(), kyUI::Point(), kyUI::Point(start.x + dx, start.y + dy), 0,
                               kyUI::ButtonLeft, 0, 0);
        pane->handleMouseEvent(event);
    };
    dragTo(-35, 0);  // 5 from the left edge: snaps onto it
    EXPECT_DOUBLE_EQ(pane->frame().x(), client.x());
    // Without the snap the pane would be 3 from the edge, 40 - 37. The y travel of 10 takes it
    // from 100 to 110.
    dragTo(-37, 10);  // y follows freely, x stays snapped
    EXPECT_DOUBLE_EQ(pane->frame().x(), client.x());
    EXPECT_DOUBLE_EQ(pane->frame().y(), client.y() + 110);
    dragTo(-10, 10);  // out of the zone: the pressed point is under the pointer again
    // The whole travel counts again, 40 - 10 = 30, with nothing left over from the time spent on
    // the edge.
    EXPECT_DOUBLE_EQ(pane->frame().x(), client.x() + 30);
}

TEST_F(PaneWindowTest, PlacementDocksOnlyForCodesFromOneTo255)
{
    kyUI::Rectangle client;
    ASSERT_TRUE(kyUI::mainWindowLimits(client));
    pane->dockStyle()->setMainTarget(0, kyUI::DockLeft | kyUI::DockRight);
    // 0 and 256 are the nearest values outside the accepted range, one on each side.
    struct Case {
        int code;
        bool docks;
    } cases[] = {{0, false}, {256, false}, {kyUI::DockLeft, true}};
    for (const Case& c : cases) {
        pane->code = c.code;
        // The saved frame lies 50 from the left edge, so a docked pane and one left alone cannot
        // be mistaken for each other.
        const kyUI::Rectangle saved(client.x() + 50, client.y() + 100, 97, 60);
        show(saved);
        // True means that the pane was placed, whether or not it was docked.
        EXPECT_TRUE(pane->placeWindow());
        if (c.docks) {
            EXPECT_DOUBLE_EQ(pane->frame().x(), client.x());
            EXPECT_EQ(pane->dockCodeFor(mainWindow()), kyUI::DockLeft);
        } else {
            EXPECT_EQ(pane->frame(), saved) << c.code;
            EXPECT_EQ(pane->dockCodeFor(mainWindow()), 0) << c.code;
        }
    }
}

TEST_F(PaneWindowTest, PlacementWithoutALiveWindowChangesNothing)
{
    // No window has been created yet; further down the same answer is expected after the window
    // was closed.
    EXPECT_FALSE(pane->placeWindow());
    show(kyUI::Rectangle(300, 300, 97, 60));
    pane->close();
    EXPECT_FALSE(pane->placeWindow());
    // Moving through the controller is refused for a closed pane too.
    EXPECT_FALSE(controller->movePaneBy(5, 5));
}

TEST_F(PaneWindowTest, ClippingKeepsOnlyPartsWiderAndTallerThanHalfAPixel)
{
    show(kyUI::Rectangle(300, 300, 97, 60));
    // The item spans 10 to 30 on both axes, and the parts are given relative to its origin. A
    // dirty area from 0 to 15 overlaps it from 10 to 15, which gives (0, 0, 5, 5). One starting at
    // 29.5 leaves a strip of exactly 0.5 and is dropped, while 29.4 leaves 0.6 and is kept.
    const kyUI::Rectangle item(10, 10, 20, 20);
    struct Case {
        kyUI::Rectangle dirty;
        std::vector<kyUI::Rectangle> parts;
    } cases[] = {
        {kyUI::Rectangle(0, 0, 15, 15), {kyUI::Rectangle(0, 0, 5, 5)}},
        {kyUI::Rectangle(29.5, 0, 10, 40), {}},
        {kyUI::Rectangle(29.4, 0, 10, 40), {kyUI::Rectangle(19.4, 0, 0.6, 20)}},
        {kyUI::Rectangle(0, 0, 100, 100), {kyUI::Rectangle(0, 0, 20, 20)}},
        {kyUI::Rectangle(15, 15, 2, 2), {kyUI::Rectangle(5, 5, 2, 2)}},
        {kyUI::Rectangle(50, 50, 5, 5), {}},
    };
    for (const Case& c : cases) {
        ky::RefPtr<kyUI::WindowUpdateContext> context(new kyUI::WindowUpdateContext(pane.get()));
        context->dirtyRects.push_back(c.dirty);
        std::vector<kyUI::Rectangle> parts;
        EXPECT_EQ(pane->clipToContext(*context, item, parts), !c.parts.empty());
        ASSERT_EQ(parts.size(), c.parts.size()) << c.dirty.x();
        for (size_t i = 0; i < parts.size(); ++i) {
            // Compared with a tolerance, because 30 - 29.4 is not exactly 0.6 in floating point.
            EXPECT_NEAR(parts[i].x(), c.parts[i].x(), 1e-9);
            EXPECT_NEAR(parts[i].width(), c.parts[i].width(), 1e-9);
            EXPECT_NEAR(parts[i].height(), c.parts[i].height(), 1e-9);
        }
    }
    // A context with no dirty rectangles stands for the whole window, so the item comes back as
    // one complete part.
    ky::RefPtr<kyUI::WindowUpdateContext> whole(new kyUI::WindowUpdateContext(pane.get()));
    std::vector<kyUI::Rectangle> parts;
    EXPECT_TRUE(pane->clipToContext(*whole, item, parts));
    EXPECT_EQ(parts, std::vector<kyUI::Rectangle>({kyUI::Rectangle(0, 0, 20, 20)}));
}

TEST_F(PaneWindowTest, ANewScaleFactorLoadsThePicturesAgainAtDoubleResolution)
{
    show(kyUI::Rectangle(300, 300, 97, 60));
    const auto renderedCloseWidth = [&] {
        // Rounds the factor to a whole number, so the target is 97 x 60 pixels at 1 and 194 x 120
        // at 2.
        const int n = static_cast<int>(pane->scaleFactor() + 0.5f);
        ky::RefPtr<kyUI::Image> target(kyUI::Image::createImage(97 * n, 60 * n, nullptr));
        ky::RefPtr<kyUI::WindowUpdateContext> context(new kyUI::WindowUpdateContext(pane.get(), target.get()));
        // The traversal is what loads the picture: right after the scale factor changes the rep
        // has none, and the next traversal brings in the larger one.
        pane->traverse(*context);
        kyUI::Image* image = pane->closeButton()->rep()->image();
        return image ? image->pixelWidth() : -1;
    };
    EXPECT_EQ(renderedCloseWidth(), 13);
    pane->setScaleFactor(2.0f);
    EXPECT_EQ(pane->closeButton()->rep()->image(), nullptr) << "the reps were reset";
    EXPECT_EQ(renderedCloseWidth(), 26) << "the \"@2x\" picture";
}

TEST_F(PaneWindowTest, ForgettingGeometryKeepsWhatLiesInsideAKeptItem)
{
    ky::RefPtr<kyUI::WindowLayout> outer(new kyUI::WindowLayout("outer", 0));
    ky::RefPtr<kyUI::WindowLayout> kept(new kyUI::WindowLayout("kept", 0));
    ky::RefPtr<kyUI::WindowLayoutItem> inside(new kyUI::WindowLayoutItem("inside"));
    ky::RefPtr<kyUI::WindowLayoutItem> other(new kyUI::WindowLayoutItem("other"));
    // The casts give the braced list a single pointer type, which the loop needs; inside and other
    // have that type already.
    for (kyUI::WindowLayoutItem* item : {static_cast<kyUI::WindowLayoutItem*>(outer.get()),
                                         static_cast<kyUI::WindowLayoutItem*>(kept.get()), inside.get(), other.get()})
        item->setPosition(1, 2)->setSize(3, 4);
    outer->appendItem(kept.get());
    outer->appendItem(other.get());
    kept->appendItem(inside.get());
    // The walk stops at the kept layout, so the item inside it loses neither position nor size,
    // while the other leaf loses its position.
    uninitPosAndSize(outer.get(), {kept.get()});
    EXPECT_FALSE(outer->hasPosition());
    EXPECT_FALSE(outer->hasSize()) << "a layout forgets its size";
    EXPECT_FALSE(kept->hasPosition());
    EXPECT_TRUE(kept->hasSize()) << "a kept item forgets only its position";
    EXPECT_TRUE(inside->hasPosition());
    EXPECT_TRUE(inside->hasSize());
    EXPECT_FALSE(other->hasPosition());
    EXPECT_TRUE(other->hasSize()) << "a leaf keeps its size";
}

TEST_F(PaneWindowTest, LeavingADisabledItemKeepsItDisabled)
{
    show(kyUI::Rectangle(300, 300, 97, 60));
    auto* rep = pane->closeButton()->rep();
    rep->setState(kyUI::WindowLayoutItemRep::Disabled);
    // Entering and leaving are tried with the left button up and held, as neither way may put the
    // item back to Normal.
    for (bool held : {false, true}) {
        kyUI::MouseEvent event = mouse(pane.get(), 28, 46, 0, held ? kyUI::ButtonLeft : 0);
        pane->updateHoverState(&event, pane->closeButton(), true);
        pane->updateHoverState(&event, pane->closeButton(), false);
        EXPECT_EQ(rep->state(), kyUI::WindowLayoutItemRep::Disabled) << held;
    }
}

}  // namespace
