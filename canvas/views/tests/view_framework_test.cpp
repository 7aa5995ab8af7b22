// The view framework: visibility, enabling and opacity, the image view's
// hit box and state pictures, and a group's routing of pen events.
#include "canvas/views/image_view.h"
#include "canvas/views/tests/view_test_support.h"
#include "canvas/views/view_group.h"

#include <gtest/gtest.h>

namespace {

// Counts the calls it gets and returns a preset answer, so a test can tell routing from the
// verdict. It is hit in a strip 10 wide from its x, whatever the y.
class CountingView : public ZnView {
public:
    explicit CountingView(ZnViewPoint p = {0, 0}, int id = 0) : ZnView(p, id) {}
    bool hitTest(const ZnPenEvent& event) override
    {
        return hit && event.x() >= position().x && event.x() < position().x + 10;
    }
    void draw() override { ++draws; }
    void onVisibilityChanged(bool) override { ++visibilityChanges; }
    void applyOpacity(float opacity) override { applied.push_back(opacity); }
    void performClick(const ZnPenEvent&) override { ++clicks; }
    bool onPress(const ZnPenEvent& event) override
    {
        ++presses;
        // The base still does its press handling, which the click on release depends on; only its
        // result is replaced by the preset answer.
        ZnView::onPress(event);
        return answer;
    }
    bool onRelease(const ZnPenEvent& event) override
    {
        ++releases;
        ZnView::onRelease(event);
        return answer;
    }
    bool onDrag(const ZnPenEvent&) override
    {
        ++drags;
        return answer;
    }
    int draws = 0, visibilityChanges = 0, clicks = 0, presses = 0, releases = 0, drags = 0;
    std::vector<float> applied;
    bool hit = true;
    bool answer = false;
};

// A group that is hit everywhere while visible and counts its own clicks, apart from those of its
// children.
class CountingGroup : public ZnViewGroup {
public:
    CountingGroup() : ZnViewGroup({0, 0}, 0) {}
    bool hitTest(const ZnPenEvent&) override { return isVisible(); }
    void performClick(const ZnPenEvent&) override { ++clicks; }
    int clicks = 0;
};

TEST(Views, SetVisibleWithTheSameValueNeitherRedrawsNorNotifies)
{
    CountingView view;
    // A new view starts hidden, so this is no change and must cost nothing.
    view.setVisible(false);
    EXPECT_EQ(view.draws + view.visibilityChanges, 0);
    view.setVisible(true);
    EXPECT_EQ(view.state(), ZnView::kNormal);
    view.setVisible(true);
    // One draw and one notification in all: the second call with true added neither.
    EXPECT_EQ(view.draws, 1);
    EXPECT_EQ(view.visibilityChanges, 1);
    view.setVisible(false);
    EXPECT_EQ(view.state(), ZnView::kHidden);
    EXPECT_EQ(view.visibilityChanges, 2);
}

TEST(Views, DisablingDimsTheOpacityOnceAndSetOpacityAlwaysApplies)
{
    CountingView view;
    view.setOpacity(0.5f);
    view.setEnabled(false);
    // The second call changes nothing, so it leaves no entry in the applied list.
    view.setEnabled(false);
    EXPECT_FLOAT_EQ(view.effectiveOpacity(), 0.15f);
    // The dimming factor is kept apart from the set opacity: 0.5 * 0.3 = 0.15 is applied again,
    // and enabling brings back 0.5.
    view.setOpacity(0.5f);  // unchanged, applied again, still dimmed
    view.setEnabled(true);
    EXPECT_EQ(view.applied, (std::vector<float>{0.5f, 0.15f, 0.15f, 0.5f}));
}

TEST(Views, LocalPointsLeaveOutTheChainUpToTheAncestor)
{
    CountingGroup outer;
    outer.setPosition({100, 200});
    auto* inner = new CountingGroup;
    inner->setPosition({10, 20});
    auto* leaf = new CountingView({1, 2});
    outer.addChild(inner);
    inner->addChild(leaf);
    // All three positions are taken off: 500 - 100 - 10 - 1 = 389 and 500 - 200 - 20 - 2 = 278.
    EXPECT_EQ(leaf->toLocal({500, 500}, nullptr), (ZnViewPoint{389, 278}));
    // The ancestor's own position is left out, so only 11 and 22 are taken off.
    EXPECT_EQ(leaf->toLocal({500, 500}, &outer), (ZnViewPoint{489, 478}));
    // The reverse direction adds the chain: 100 + 10 + 1 and 200 + 20 + 2.
    EXPECT_EQ(leaf->fromLocal({0, 0}, nullptr), (ZnViewPoint{111, 222}));
}

class ImageViews : public ::testing::Test {
protected:
    ZnImageView* shownImageView(ZnViewPoint at, std::vector<kyString::IString> names)
    {
        auto* view = new ZnImageView(at, 1);
        // The names must be set before the view is shown, because showing draws it and the draw
        // loads the pictures.
        view->setImageNames(names);
        view->setVisible(true);
        m_owner.addChild(view);
        return view;
    }
    ViewCanvas canvas;
    // Declared after the canvas and so destroyed before it.
    CountingGroup m_owner;
};

TEST_F(ImageViews, TheHitBoxHasTwoPixelsOfMarginOnTheLowXSideAndThreeElsewhere)
{
    ZnImageView* view = shownImageView({100, 100}, {u"test_view.png", u"test_view_over.png"});
    ASSERT_EQ(view->width(), 20);
    ASSERT_EQ(view->height(), 10);
    // For a picture of 20 by 10 at (100, 100) the box runs from 98 to 123 in x and from 97 to 113
    // in y, ends included. The pen is rounded first, so 97.5 is inside, 97.4 is not, and 123.4
    // counts as 123.
    struct Case {
        float x, y;
        bool hit;
    } const cases[] = {
        {98, 105, true},     {123, 105, true},       {97, 105, false},  {124, 105, false},  {110, 97, true},
        {110, 113, true},    {110, 96, false},       {110, 114, false}, {97.5f, 105, true},  // rounds to 98
        {97.4f, 105, false}, {123.4f, 113.4f, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(view->hitTest(pen(c.x, c.y)), c.hit) << c.x << ", " << c.y;
    view->setVisible(false);
    EXPECT_FALSE(view->hitTest(pen(110, 105)));
}

TEST_F(ImageViews, HoverShowsTheOverPictureInTheSameItem)
{
    ZnImageView* view = shownImageView({100, 100}, {u"test_view.png", u"test_view_over.png"});
    ASSERT_EQ(canvas.view.overlayCount(), 1);
    EXPECT_TRUE(view->onHover(pen(105, 105)));
    EXPECT_EQ(view->state(), ZnView::kOver);
    EXPECT_EQ(canvas.controller.router().cursorId(), kArrowCursor);
    // The over picture replaces the normal one; a count of 2 would mean the old item was left
    // behind.
    EXPECT_EQ(canvas.view.overlayCount(), 1);
    EXPECT_TRUE(canvas.view.hasOverlayImage(view->stateImages().images[2].get()));
    // Leaving the box is not taken, yet the view still goes back to its normal picture.
    EXPECT_FALSE(view->onHover(pen(300, 300)));
    EXPECT_TRUE(canvas.view.hasOverlayImage(view->stateImages().images[1].get()));
    view->moveTo({150, 160});
    // The item follows to the new place without a second one being added.
    view->redraw();
    EXPECT_EQ(canvas.view.overlayCount(), 1);
    EXPECT_EQ(canvas.overlayPosition(0), (ZnViewPoint{150, 160}));
    view->setVisible(false);
    EXPECT_EQ(canvas.view.overlayCount(), 0);
}

TEST_F(ImageViews, WithOnlyOneNameTheOverStateShowsNothingAndNormalComesBack)
{
    ZnImageView* view = shownImageView({100, 100}, {u"test_view.png"});
    // The hit box was measured from the normal picture, so the hover is taken although slot 2 is
    // empty and nothing is shown.
    EXPECT_TRUE(view->onHover(pen(105, 105)));
    EXPECT_EQ(canvas.view.overlayCount(), 0);
    view->onHover(pen(300, 300));
    EXPECT_EQ(canvas.view.overlayCount(), 1);
}

TEST_F(ImageViews, MissingPicturesShowNothingAndMeasureOne)
{
    ZnImageView* view = shownImageView({0, 0}, {u"no_such_picture.png"});
    EXPECT_EQ(canvas.view.overlayCount(), 0);
    // Without an image in slot 1 the size falls back to 1, not 0.
    EXPECT_EQ(view->width(), 1);
    EXPECT_EQ(view->height(), 1);
}

TEST_F(ImageViews, ReloadingAtAnotherScaleLeavesOneItemOfTheDoublePicture)
{
    ZnImageView* view = shownImageView({100, 100}, {u"test_view.png", u"test_view_over.png"});
    // Writing the scale directly does not reach the view, so the test reloads it by hand.
    canvas.controller.scale = 2.0f;
    view->reloadImages();
    // Reloading only drops the pictures; the next draw loads them at the new scale.
    EXPECT_EQ(canvas.view.overlayCount(), 0);
    view->draw();
    ASSERT_EQ(canvas.view.overlayCount(), 1);
    EXPECT_EQ(view->stateImages().images[1]->getWidth(), 40);
    // 40 device pixels at scale 2 are 20 logical ones, so the layout does not change with the
    // scale.
    EXPECT_EQ(view->width(), 20);
    EXPECT_EQ(canvas.overlayPosition(0), (ZnViewPoint{200, 200}));
}

TEST(ViewGroups, ThePressGoesToTheChildAddedLastAndItsReleaseEndsTheRouting)
{
    CountingGroup group;
    auto* below = new CountingView({0, 0}, 1);
    // The strips overlap from 5 to 10, so the pen at 7 hits both children and only their order
    // decides.
    auto* above = new CountingView({5, 0}, 2);
    group.addChild(below);
    group.addChild(above);
    EXPECT_EQ(group.childById(2), above);
    EXPECT_FALSE(group.onPress(pen(7, 0)));
    EXPECT_EQ(group.pressedChild(), above);  // kept although it answered false
    EXPECT_EQ(below->presses, 0);
    group.onDrag(pen(8, 0));
    EXPECT_EQ(above->drags, 1);
    // The answer is the child's own false, but the release has been delivered and the routing is
    // over.
    EXPECT_FALSE(group.onRelease(pen(8, 0)));
    EXPECT_EQ(group.pressedChild(), nullptr);
    // The click comes from the release on the pressed child; the group gets none of its own.
    EXPECT_EQ(above->clicks, 1);
    // With no pressed child left, the drag is not passed on even though the pen at 9 is over both.
    EXPECT_FALSE(group.onDrag(pen(9, 0)));
    EXPECT_EQ(above->drags, 1);
    EXPECT_EQ(group.clicks, 0);
}

TEST(ViewGroups, AnUnhitPressAndItsReleaseClickTheGroup)
{
    CountingGroup group;
    group.addChild(new CountingView({0, 0}));
    // The child's strip ends before 10, so the pen at 50 misses it and the group itself becomes
    // pressed.
    group.onPress(pen(50, 0));
    EXPECT_TRUE(group.isPressed());
    group.onRelease(pen(50, 0));
    EXPECT_EQ(group.clicks, 1);
    EXPECT_FALSE(group.isPressed());
}

TEST(ViewGroups, MovingAndShowingCarryTheChildrenAlong)
{
    CountingGroup group;
    group.setPosition({10, 10});
    auto* child = new CountingView({15, 30});
    group.addChild(child);
    // The group moves by (10, -5), and the same step takes the child from (15, 30) to (25, 25).
    group.moveTo({20, 5});
    EXPECT_EQ(child->position(), (ZnViewPoint{25, 25}));
    group.setVisible(true);
    EXPECT_TRUE(child->isVisible());
    // The only child has index 0, so index 1 is refused and nothing is removed.
    EXPECT_FALSE(group.removeChildAt(1));
    EXPECT_TRUE(group.removeChild(child));
    EXPECT_EQ(group.childCount(), 0);
}

TEST(ViewGroups, HoverAsksTheChildrenFromTheTopUntilOneTakesIt)
{
    // Counts how often it is asked, and takes the hover only when told to.
    struct Hovering : CountingView {
        using CountingView::CountingView;
        bool onHover(const ZnPenEvent&) override
        {
            ++hovers;
            return takes;
        }
        int hovers = 0;
        bool takes = false;
    };
    CountingGroup group;
    auto* below = new Hovering;
    auto* above = new Hovering;
    group.addChild(below);
    group.addChild(above);
    // Neither child takes it, so both are asked once.
    EXPECT_FALSE(group.onHover(pen(0, 0)));
    above->takes = true;
    // The child on top takes it now, so the lower one stays at 1 while the upper one reaches 2.
    EXPECT_TRUE(group.onHover(pen(0, 0)));
    EXPECT_EQ(below->hovers, 1);
    EXPECT_EQ(above->hovers, 2);
}

}  // namespace
