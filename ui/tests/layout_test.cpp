// Measuring and arranging layouts, visits, hit walks and path queries.

#include "ui/layout.h"
#include "ui/rep.h"
#include "ui_test.h"

using namespace kyUI;
using kyUITest::leaf;
using kyUITest::UiTest;

namespace {

class LayoutTest : public UiTest {};

// Counts the geometry messages an item sends.
struct GeometryCounter : Entity {
    void onMessage(const Message& message) { codes.push_back(message.code()); }
    std::vector<int> codes;
};

TEST_F(LayoutTest, GeometrySettersSendOneMessageEach)
{
    auto item = leaf("a");
    ky::RefPtr<GeometryCounter> counter(new GeometryCounter);
    Entity::connectMessages(item.get(), counter.get(), &GeometryCounter::onMessage);
    double x = 9, y = 9;
    EXPECT_FALSE(item->getPosition(x, y));
    EXPECT_EQ(x, 9);
    item->setPosition(1.5, -2.5)->setSize(3, 4);
    item->setFrame(Rectangle(0, 0, 1, 1));
    item->setLabel("tip");
    item->setLabel("tip");
    item->setMargins(1, 2, 3, 4);
    EXPECT_EQ(counter->codes, std::vector<int>({Geometry, Geometry, Geometry, Label}));
    item->setPosition(1.5, -2.5);
    int ix = 0, iy = 0;
    EXPECT_TRUE(item->getPosition(ix, iy));
    EXPECT_EQ(ix, 2);
    EXPECT_EQ(iy, -3);
    item->clearPosition()->storeSize(7, 8);
    EXPECT_FALSE(item->getPosition(x, y));
    EXPECT_EQ(item->frame(), Rectangle(1.5, -2.5, 7, 8));
}

TEST_F(LayoutTest, AlongXStacksWidthsAndTakesTheTallest)
{
    ky::RefPtr<WindowLayout> row(new WindowLayout("row", 0));
    row->appendItem(leaf("a", 7, 10).get());
    row->appendItem(leaf("b", 5, 30).get());
    row->appendItem(leaf("unsized").get());
    row->doLayout();
    EXPECT_EQ(row->size(), Size(12, 30));
    EXPECT_EQ(row->children()[1]->position(), Point(7, 0));
    EXPECT_FALSE(row->children()[2]->hasPosition());
}

TEST_F(LayoutTest, MarginsAlongY)
{
    ky::RefPtr<WindowLayout> column(new WindowLayout("column", 1));
    auto child = leaf("child", 10, 10);
    child->setMargins(2, 3, 4, 5);
    column->appendItem(child.get());
    auto next = leaf("next", 1, 1);
    column->appendItem(next.get());
    EXPECT_EQ(column->computeContentSize(), Size(16, 19));
    column->arrangeChildren();
    EXPECT_EQ(child->position(), Point(2, 5));
    EXPECT_EQ(next->position(), Point(0, 18));
}

TEST_F(LayoutTest, RootMarginsAreInnerSpacing)
{
    ky::RefPtr<RootWindowLayout> root(new RootWindowLayout);
    root->setMargins(8, 8, 8, 8);
    auto child = leaf("child", 100, 50);
    root->appendItem(child.get());
    root->doLayout();
    EXPECT_EQ(root->size(), Size(116, 66));
    EXPECT_EQ(child->position(), Point(8, 8));
    EXPECT_EQ(root->rep()->name(), "window.layout.root.rep");
}

TEST_F(LayoutTest, ExplicitPositionsAdvanceTheCursor)
{
    ky::RefPtr<WindowLayout> row(new WindowLayout("row", 0));
    auto fixed = leaf("fixed", 10, 10);
    fixed->setPosition(5, 0);
    fixed->setMargins(0, 0, 1, 0);
    auto after = leaf("after", 3, 3);
    row->appendItem(fixed.get());
    row->appendItem(after.get());
    row->arrangeChildren();
    EXPECT_EQ(fixed->position(), Point(5, 0));
    EXPECT_EQ(after->position(), Point(16, 0));
}

TEST_F(LayoutTest, NestedLayoutsAreMeasuredOnceAndInvisibleChildrenSkipped)
{
    ky::RefPtr<WindowLayout> outer(new WindowLayout("outer", 1));
    ky::RefPtr<WindowLayout> inner(new WindowLayout("inner", 0));
    inner->appendItem(leaf("a", 4, 4).get());
    auto hidden = leaf("hidden", 50, 50);
    hidden->setVisible(false);
    outer->appendItem(hidden.get());
    outer->appendItem(inner.get());
    outer->doLayout();
    EXPECT_EQ(inner->size(), Size(4, 4));
    EXPECT_EQ(outer->size(), Size(4, 4));
    EXPECT_FALSE(hidden->hasPosition());
    inner->appendItem(leaf("b", 4, 4).get());
    outer->doLayout();
    EXPECT_EQ(inner->size(), Size(4, 4));  // kept its first measurement
    inner->clearSize();
    outer->clearSize();
    outer->doLayout();
    EXPECT_EQ(outer->size(), Size(8, 4));
}

TEST_F(LayoutTest, RemoveItemTakesEveryEntry)
{
    ky::RefPtr<WindowLayout> row(new WindowLayout("row", 0));
    auto twice = leaf("twice");
    row->appendItem(twice.get());
    row->prependItem(twice.get());
    EXPECT_EQ(twice->referenceCount(), 3);
    EXPECT_TRUE(row->removeItem(twice.get()));
    EXPECT_EQ(twice->referenceCount(), 1);
    EXPECT_TRUE(row->children().empty());
    EXPECT_FALSE(row->removeItem(twice.get()));
}

WindowLayoutItem* hitAt(WindowLayoutItem* start, int x, int y, WindowHitContext** keep = nullptr)
{
    ky::RefPtr<WindowHitContext> context(new WindowHitContext(nullptr, x, y));
    start->accept(*context);
    (void)keep;
    return context->found;
}

TEST_F(LayoutTest, HitsUseHalfOpenFramesAndLocalCoordinates)
{
    ky::RefPtr<RootWindowLayout> root(new RootWindowLayout);
    ky::RefPtr<WindowLayout> panel(new WindowLayout("panel", 0));
    auto button = leaf("button", 10, 10);
    panel->appendItem(button.get());
    panel->setFrame(Rectangle(20, 20, 30, 30));
    button->setPosition(5, 5);
    root->appendItem(panel.get());
    root->setSize(100, 100);
    struct Case {
        int x, y;
        WindowLayoutItem* found;
    } cases[] = {{25, 25, button.get()}, {34, 34, button.get()}, {35, 30, nullptr},
                 {30, 35, nullptr},      {60, 60, nullptr},      {19, 25, nullptr}};
    for (const Case& c : cases)
        EXPECT_EQ(hitAt(root.get(), c.x, c.y), c.found) << c.x << "," << c.y;
    button->setHitTestable(false);
    EXPECT_EQ(hitAt(root.get(), 25, 25), nullptr);
    button->setHitTestable(true);
    panel->setVisible(false);
    EXPECT_EQ(hitAt(root.get(), 25, 25), nullptr);
}

TEST_F(LayoutTest, AHitLayoutLetsItsChildrenReplaceIt)
{
    ky::RefPtr<RootWindowLayout> root(new RootWindowLayout);
    ky::RefPtr<WindowLayout> panel(new WindowLayout("panel", 0));
    panel->setHitTestable(true);
    panel->setFrame(Rectangle(0, 0, 50, 50));
    auto button = leaf("button", 10, 10);
    button->setPosition(0, 0);
    panel->appendItem(button.get());
    root->appendItem(panel.get());
    root->setSize(100, 100);
    ky::RefPtr<WindowHitContext> onButton(new WindowHitContext(nullptr, 5, 5));
    root->accept(*onButton);
    EXPECT_EQ(onButton->found, button.get());
    EXPECT_EQ(onButton->foundLayouts, (std::vector<WindowLayout*>{panel.get(), root.get(), panel.get(), root.get()}));
    EXPECT_EQ(hitAt(root.get(), 30, 30), panel.get());
}

// A rep that takes hits only in the left half of its item.
class LeftHalfRep : public WindowLayoutItemRep {
public:
    LeftHalfRep() : WindowLayoutItemRep("leftHalf") {}
    bool hasHitTest() const override { return true; }
    bool hitTest(WindowLayoutItem* item, int x, int) override { return x < item->size().x / 2; }
};

TEST_F(LayoutTest, ARepWithItsOwnHitTestDecidesInItemCoordinates)
{
    ky::RefPtr<RootWindowLayout> root(new RootWindowLayout);
    auto button = leaf("button", 10, 10);
    button->setPosition(20, 0);
    button->setRep(new LeftHalfRep);
    root->appendItem(button.get());
    root->setSize(100, 100);
    EXPECT_EQ(hitAt(root.get(), 24, 5), button.get());
    EXPECT_EQ(hitAt(root.get(), 25, 5), nullptr);
}

// Records the items a walk visits and the path at each.
class Recorder : public IWindowCustomVisitContext {
public:
    Recorder() : IWindowCustomVisitContext(nullptr, "recorder") {}
    void visit(WindowLayoutItem* item) override
    {
        names.push_back(item->name());
        Point offset;
        if (pathOffsetFromStart(path, offset))
            offsets.push_back(offset);
        lastLayout.push_back(pathLastLayoutIndex(path));
    }
    std::vector<std::string> names;
    std::vector<Point> offsets;
    std::vector<int> lastLayout;
};

TEST_F(LayoutTest, CustomWalksReachInvisibleItemsAndKnowTheirPath)
{
    ky::RefPtr<WindowLayout> top(new WindowLayout("top", 0));
    ky::RefPtr<WindowLayout> mid(new WindowLayout("mid", 0));
    auto low = leaf("low", 1, 1);
    low->setPosition(1, 2);
    low->setVisible(false);
    mid->setPosition(10, 20);
    mid->appendItem(low.get());
    top->appendItem(mid.get());
    top->setPosition(100, 100);
    ky::RefPtr<Recorder> recorder(new Recorder);
    top->accept(*recorder);
    EXPECT_EQ(recorder->names, std::vector<std::string>({"top", "mid", "low"}));
    EXPECT_EQ(recorder->offsets, std::vector<Point>({Point(10, 20), Point(11, 22)}));
    EXPECT_EQ(recorder->lastLayout, std::vector<int>({-1, 0, 1}));
    EXPECT_TRUE(recorder->path.empty());

    ItemPath path = {top.get(), mid.get(), low.get()};
    EXPECT_EQ(pathIndexOfName(path, "mid"), 1);
    Point offset(-1, -1);
    EXPECT_FALSE(pathOffsetAfter(path, 2, offset));
    EXPECT_EQ(offset, Point(-1, -1));
    EXPECT_TRUE(pathOffsetFromName(path, "mid", offset));
    EXPECT_EQ(offset, Point(1, 2));
    std::vector<WindowLayout*> layouts;
    EXPECT_EQ(pathCollectLayouts(path, layouts), 2);
    EXPECT_EQ(layouts, (std::vector<WindowLayout*>{mid.get(), top.get()}));
}

TEST_F(LayoutTest, UpdateWalksRefreshVisibleRepsOnly)
{
    ky::RefPtr<WindowLayout> row(new WindowLayout("row", 0));
    auto shown = leaf("shown", 1, 1), hidden = leaf("hidden", 1, 1);
    ky::RefPtr<WindowLayoutItemRep> a(new WindowLayoutItemRep("a")), b(new WindowLayoutItemRep("b"));
    shown->setRep(a.get());
    hidden->setRep(b.get());
    hidden->setVisible(false);
    row->appendItem(shown.get());
    row->appendItem(hidden.get());
    ky::RefPtr<WindowUpdateContext> update(new WindowUpdateContext(nullptr));
    row->accept(*update);
    EXPECT_FALSE(a->isDirty());
    EXPECT_TRUE(b->isDirty());
}

}  // namespace
