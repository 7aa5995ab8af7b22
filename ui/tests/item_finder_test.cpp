// Finding items in a layout tree and forwarding events through it.

#include "ui/item_finder.h"
#include "ui/layout.h"
#include "ui_test.h"

using namespace kyUI;
using kyUITest::leaf;
using kyUITest::UiTest;

namespace {

class FinderTest : public UiTest {
protected:
    // start(at 500,500) > outer(at 10,20) > inner(at 1,2) > deep(at 3,4, 5x6),
    // and a second "twin" after outer.
    void SetUp() override
    {
        UiTest::SetUp();
        start = new WindowLayout("start", 0);
        outer = new WindowLayout("outer", 0);
        inner = new WindowLayout("twin", 1);
        deep = leaf("deep", 5, 6);
        twin = leaf("twin", 1, 1);
        start->setPosition(500, 500);
        outer->setPosition(10, 20);
        inner->setPosition(1, 2);
        deep->setPosition(3, 4);
        inner->appendItem(deep.get());
        outer->appendItem(inner.get());
        start->appendItem(outer.get());
        start->appendItem(twin.get());
    }
    void TearDown() override
    {
        start.reset();
        outer.reset();
        inner.reset();
        deep.reset();
        twin.reset();
        UiTest::TearDown();
    }
    ky::RefPtr<WindowLayout> start, outer, inner;
    ky::RefPtr<WindowLayoutItem> deep, twin;
};

TEST_F(FinderTest, FoundFrameSumsThePositionsBelowTheStart)
{
    LayoutItemFinder finder;
    ASSERT_TRUE(finder.findItem(start.get(), deep.get()));
    EXPECT_EQ(finder.foundItem(), deep.get());
    Rectangle frame;
    ASSERT_TRUE(finder.foundFrame(frame));
    EXPECT_EQ(frame, Rectangle(14, 26, 5, 6));
    std::vector<WindowLayout*> layouts;
    EXPECT_EQ(finder.foundLayouts(layouts), 3);
    EXPECT_EQ(layouts, (std::vector<WindowLayout*>{inner.get(), outer.get(), start.get()}));
}

TEST_F(FinderTest, ByNameTheFirstVisitedWins)
{
    LayoutItemFinder finder;
    EXPECT_EQ(finder.findItemByName(start.get(), "twin"), inner.get());
    EXPECT_EQ(finder.findItemByName(outer.get(), "Twin"), nullptr);
    EXPECT_FALSE(finder.holdsResult());
}

TEST_F(FinderTest, InvisibleItemsAndTheStartItemAreFound)
{
    deep->setVisible(false);
    LayoutItemFinder finder;
    EXPECT_TRUE(finder.findItem(start.get(), deep.get()));
    EXPECT_TRUE(finder.findItem(start.get(), start.get()));
    Rectangle frame(1, 1, 1, 1);
    EXPECT_FALSE(finder.foundFrame(frame));
    EXPECT_EQ(frame, Rectangle(1, 1, 1, 1));
}

TEST_F(FinderTest, AFailedSearchDropsTheEarlierResult)
{
    LayoutItemFinder finder;
    ASSERT_TRUE(finder.findItem(start.get(), twin.get()));
    auto stranger = leaf("stranger");
    EXPECT_FALSE(finder.findItem(start.get(), stranger.get()));
    EXPECT_FALSE(finder.holdsResult());
    EXPECT_EQ(finder.foundItem(), nullptr);
    ASSERT_TRUE(finder.findItem(start.get(), outer.get()));
    outer->clearSize();
    Rectangle frame;
    EXPECT_FALSE(finder.foundFrame(frame));  // no size
}

// An item that takes the events it is offered when told to.
class Taker : public WindowLayout {
public:
    Taker(const char* name, bool takes) : WindowLayout(name, 0), takes(takes) {}
    bool onMouseEvent(MouseEvent&) override { return offer(); }
    bool onWheelEvent(WheelEvent&) override { return offer(); }
    bool onKeyEvent(KeyEvent&) override { return offer(); }
    bool onMouseLeave() override { return offer(); }
    bool offer()
    {
        ++offers;
        return takes;
    }
    bool takes;
    int offers = 0;
};

TEST_F(FinderTest, ForwardingStopsAtTheFirstTaker)
{
    ky::RefPtr<Taker> top(new Taker("top", false)), middle(new Taker("middle", true)), below(new Taker("below", true));
    middle->appendItem(below.get());
    top->appendItem(middle.get());
    MouseEvent mouse(Point(), Point(), Point(), ButtonLeft, ButtonLeft, 0, 0);
    EXPECT_EQ(forwardMouseEvent(top.get(), mouse), middle.get());
    EXPECT_EQ(below->offers, 0);
    WheelEvent wheel(15, true, Point(), Point(), Point(), 0, 0);
    EXPECT_EQ(forwardWheelEvent(top.get(), wheel), middle.get());
    KeyEvent key(true, u"a", 65, 0, 0, 0);
    EXPECT_EQ(forwardKeyEvent(top.get(), key), middle.get());
    EXPECT_EQ(forwardLeave(top.get()), middle.get());
    EXPECT_EQ(forwardEnter(top.get()), nullptr);
    EXPECT_EQ(top->offers, 4);
}

}  // namespace
