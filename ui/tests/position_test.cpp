// Docking panes to the main window, the limited algorithm, and the resize
// and scroll passes.

#include "ui/layout_passes.h"
#include "ui/position_algorithms.h"
#include "ui/window.h"
#include "ui_test.h"

using namespace kyUI;
using kyUITest::leaf;
using kyUITest::RecordingWindowImpl;
using kyUITest::UiTest;

namespace {

class DockTest : public UiTest {
protected:
    // The main window's client area is (0, 0, 1000, 751): its top is 751.
    void SetUp() override
    {
        UiTest::SetUp();
        main = new FakeMainWindow;
        factory->setMainWindow(main.get());
        main->setFrame(Rectangle(0, 0, 1000, 800));
        pane = newPane(Rectangle(100, 600, 200, 100));
    }
    void TearDown() override
    {
        pane.reset();
        main.reset();
        UiTest::TearDown();
    }
    ky::RefPtr<PanelWindow> newPane(const Rectangle& frame)
    {
        ky::RefPtr<PanelWindow> window(new PanelWindow);
        window->positionAlgorithms().add(new WindowPosDockAlg);
        window->dockStyle()->setMainTarget(0, DockTop | DockBottom);
        window->createImpl();
        window->setFrame(frame);
        return window;
    }
    bool docked(Window* window) { return main->dockFollowers()->get(window) && window->dockLeaders()->get(main.get()); }

    ky::RefPtr<FakeMainWindow> main;
    ky::RefPtr<PanelWindow> pane;
};

TEST_F(DockTest, DraggingSnapsWithinTheDistance)
{
    struct Case {
        double dy;
        double expected;
    } cases[] = {{43, 51}, {42, 42}, {59, 51}, {60, 60}, {-600, -600}, {-608, -600}};
    for (const Case& c : cases) {
        double dx = 5, dy = c.dy;
        EXPECT_TRUE(pane->adjustPosition(dx, dy));
        EXPECT_EQ(dy, c.expected) << c.dy;
        EXPECT_EQ(dx, 5);
    }
}

TEST_F(DockTest, RegistrationNeedsTheEdgeWithinOneUnit)
{
    EXPECT_FALSE(docked(pane.get()));
    pane->setFrame(Rectangle(100, 651, 200, 100));
    EXPECT_TRUE(docked(pane.get()));
    EXPECT_EQ(main->dockFollowers()->get(pane.get())->edges(), DockTop);
    pane->setFrame(Rectangle(100, 651.9, 200, 100));
    EXPECT_TRUE(docked(pane.get()));
    pane->setFrame(Rectangle(100, 652.5, 200, 100));
    EXPECT_FALSE(docked(pane.get()));
    EXPECT_EQ(main->dockFollowers()->count(), 0);
}

TEST_F(DockTest, FollowersMoveWithTheirLeaderWithoutRedocking)
{
    pane->setFrame(Rectangle(100, 651, 200, 100));
    auto low = newPane(Rectangle(400, 0, 100, 50));
    ASSERT_TRUE(docked(low.get()));
    // A follower on a taller monitor keeps its place there.
    static_cast<RecordingWindowImpl*>(pane->impl())->workAreaHeight = 1010;
    main->setFrame(Rectangle(50, 30, 1000, 800));
    EXPECT_EQ(pane->frame(), Rectangle(150, 691, 200, 100));
    EXPECT_EQ(low->frame(), Rectangle(450, 30, 100, 50));
    EXPECT_TRUE(docked(pane.get()));  // moved off the edge by its leader, still registered
    EXPECT_EQ(pane->positionAlgorithms().mover(), nullptr);
}

TEST_F(DockTest, ADestroyedFollowerLeavesItsLeader)
{
    pane->setFrame(Rectangle(100, 651, 200, 100));
    ASSERT_TRUE(docked(pane.get()));
    pane.reset();
    EXPECT_EQ(main->dockFollowers()->count(), 0);
    main->setFrame(Rectangle(10, 10, 1000, 800));  // nothing left to move
    auto follower = newPane(Rectangle(100, 661, 200, 100));
    ASSERT_TRUE(docked(follower.get()));
    main.reset();
    EXPECT_EQ(follower->dockLeaders()->count(), 0);
}

TEST_F(DockTest, ExplicitDockingAndTheGuard)
{
    WindowPosDockAlg algorithm;
    algorithm.retain();
    EXPECT_TRUE(algorithm.dockWindow(pane.get(), main.get(), 0, DockBottom));
    EXPECT_EQ(pane->frame().y(), 0);
    EXPECT_FALSE(algorithm.dockWindow(pane.get(), main.get(), 1, DockBottom));
    pane->setMode(true, 0);
    EXPECT_FALSE(algorithm.dockWindow(pane.get(), main.get(), 0, DockTop));
    double dx = 0, dy = 43;
    EXPECT_FALSE(pane->adjustPosition(dx, dy));
    pane->hide();
    pane->setMode(false, 0);
    EXPECT_FALSE(pane->adjustPosition(dx, dy));
}

TEST_F(DockTest, LimitedAlgorithmKeepsWindowsInside)
{
    ky::RefPtr<WindowPosLimitedAlg> limited(new WindowPosLimitedAlg);
    double dx = -500, dy = 0;
    EXPECT_TRUE(limited->adjustPosition(pane.get(), dx, dy));
    EXPECT_EQ(dx, -100);
    dx = 0;
    dy = 100;
    EXPECT_TRUE(limited->adjustPosition(pane.get(), dx, dy));
    EXPECT_EQ(dy, 51);
    main->setFrame(Rectangle(0, 0, 1000, 50));
    dx = -5000;
    EXPECT_TRUE(limited->adjustPosition(pane.get(), dx, dy));
    EXPECT_EQ(dx, -5000);
}

TEST(FitIntoLimits, RefusesTooLargeAndPullsBackStrayFrames)
{
    WindowPosLimitedAlg algorithm;
    const Rectangle limits(0, 0, 100, 100);
    double dx = 0, dy = 0;
    EXPECT_FALSE(algorithm.fitIntoLimits(limits, Rectangle(0, 0, 101, 10), dx, dy));
    dx = -5;
    dy = -7;
    EXPECT_TRUE(algorithm.fitIntoLimits(limits, Rectangle(-20, 50, 10, 10), dx, dy));
    EXPECT_EQ(dx, 20);
    EXPECT_EQ(dy, -7);
    dx = 5;
    dy = 0;
    EXPECT_TRUE(algorithm.fitIntoLimits(limits, Rectangle(10, 10, 10, 10), dx, dy));
    EXPECT_EQ(dx, 5);
}

TEST(RelationCode, WhichCornerStayed)
{
    const Rectangle old(0, 0, 100, 100);
    struct Case {
        Rectangle next;
        int code;
    } cases[] = {{Rectangle(0, 0, 120, 150), 7},   {Rectangle(0, -50, 120, 150), 8},   {Rectangle(0, -50, 100, 150), 2},
                 {Rectangle(0, 0, 100, 150), 1},   {Rectangle(-20, -50, 120, 150), 6}, {Rectangle(-20, 0, 120, 150), 5},
                 {Rectangle(-10, 0, 110, 100), 3}, {Rectangle(0, 0, 120, 100), 4},     {Rectangle(5, 5, 7, 9), 0}};
    for (const Case& c : cases)
        EXPECT_EQ(relationCode(old, c.next), c.code) << c.next.x() << "," << c.next.y();
}

class PassTest : public UiTest {};

TEST_F(PassTest, ResizeMovesTopLevelItemsByTheCode)
{
    ky::RefPtr<WindowLayout> layout(new WindowLayout("layout", 0));
    ky::RefPtr<WindowLayout> group(new WindowLayout("group", 0));
    auto item = leaf("item", 10, 10), nested = leaf("nested", 1, 1);
    item->setPosition(10, 20);
    nested->setPosition(1, 1);
    group->appendItem(nested.get());
    layout->appendItem(item.get());
    layout->appendItem(group.get());
    layout->setSize(100, 100);
    WindowLayoutResizeAlg resize;
    EXPECT_TRUE(resize.resizeFromFrames(layout.get(), Rectangle(0, 0, 100, 100), Rectangle(0, -50, 120, 150)));
    EXPECT_EQ(item->position(), Point(10, 70));
    EXPECT_EQ(group->position(), Point(0, 50));
    EXPECT_EQ(nested->position(), Point(1, 1));
    EXPECT_EQ(layout->size(), Size(120, 150));
    EXPECT_EQ(layout->position(), Point());
    resize.resizeBy(layout.get(), 7, 10, 10);
    EXPECT_EQ(item->position(), Point(10, 70));

    WindowLayoutScrollAlg scroll;
    EXPECT_TRUE(scroll.scrollFromFrames(layout.get(), Rectangle(0, 0, 1, 1), Rectangle(3, 4, 1, 1)));
    EXPECT_EQ(item->position(), Point(7, 66));
    EXPECT_EQ(nested->position(), Point(1, 1));
}

}  // namespace
