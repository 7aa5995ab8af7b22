// Scrolled layouts (a view rectangle over the content, applied through the
// toolkit's layout passes) and the rules of drag and drop inside a pane.

#include "pane_fixture.h"
#include "panes/framework/drag_and_drop_manager.h"
#include "panes/framework/pane_scrolled_layouts.h"
#include "ui/layout.h"

using namespace panes_test;

namespace {

// Sets up a content layout of 100 x 400 with one child at y 100, so each scroll can be read off
// the child's position.
class ScrollingTest : public PaneTest {
protected:
    void SetUp() override
    {
        PaneTest::SetUp();
        layout = new kyUI::WindowLayout("content", 1);
        child = new kyUI::WindowLayoutItem("child");
        child->setPosition(0, 100)->setSize(50, 20);
        layout->appendItem(child.get());
        layout->setSize(100, 400);
        manager = new ZnPaneScrolledLayoutManager;
    }
    ky::RefPtr<kyUI::WindowLayout> layout;
    ky::RefPtr<kyUI::WindowLayoutItem> child;
    ky::RefPtr<ZnPaneScrolledLayoutManager> manager;
};

TEST_F(ScrollingTest, AViewOverTheWholeContentMovesNothingAndScrollingMovesTheChildren)
{
    manager->addLayout(layout.get(), 100, 400, kyUI::Rectangle(0, 0, 100, 400));
    EXPECT_TRUE(manager->isManaged(layout.get()));
    EXPECT_EQ(child->position().y, 100) << "no pass ran";
    // False means that there was nothing to do, not that the layout is unknown.
    EXPECT_FALSE(manager->scrollView(layout.get(), kyUI::Rectangle(0, 0, 100, 400))) << "the same view";
    EXPECT_TRUE(manager->scrollView(layout.get(), kyUI::Rectangle(0, 30, 100, 400)));
    // The child's place is its own position less the view's origin: 100 - 30 = 70.
    EXPECT_EQ(child->position().y, 70) << "a view moved up by 30 moves the children down by 30";
    kyUI::Rectangle view;
    ASSERT_TRUE(manager->viewRect(layout.get(), view));
    EXPECT_EQ(view, kyUI::Rectangle(0, 30, 100, 400));

    EXPECT_TRUE(manager->setContentSize(layout.get(), 100, 600));
    // A view over all of the new content is answered with false, and the child stays at 70 instead
    // of returning to 100.
    EXPECT_FALSE(manager->scrollView(layout.get(), kyUI::Rectangle(0, 0, 100, 600)));
    EXPECT_EQ(child->position().y, 70);
}

TEST_F(ScrollingTest, AnUnmanagedLayoutIsRefusedAndTheFirstOfTwoRecordsActs)
{
    ky::RefPtr<kyUI::WindowLayout> other(new kyUI::WindowLayout("other", 0));
    // Each of the three calls has to look the layout up first and answers false when there is no
    // record of it.
    EXPECT_FALSE(manager->resizeView(other.get(), kyUI::Rectangle(0, 0, 5, 5)));
    EXPECT_FALSE(manager->scrollView(other.get(), kyUI::Rectangle(0, 0, 5, 5)));
    EXPECT_FALSE(manager->setContentSize(other.get(), 5, 5));
    manager->addLayout(layout.get(), 100, 400, kyUI::Rectangle(0, 0, 100, 400));
    // Adding the same layout again makes a second record; it does not replace the first.
    manager->addLayout(layout.get(), 100, 400, kyUI::Rectangle(0, 0, 100, 400));
    manager->scrollView(layout.get(), kyUI::Rectangle(0, 10, 100, 400));
    std::vector<kyUI::WindowLayout*> all;
    manager->layouts(all);
    ASSERT_EQ(all.size(), 2u);
    // Takes away one record only, the first, whose view had been scrolled to 10. The one left was
    // never scrolled, so its view still starts at 0.
    manager->removeLayout(layout.get());
    kyUI::Rectangle view;
    ASSERT_TRUE(manager->viewRect(layout.get(), view));
    EXPECT_EQ(view, kyUI::Rectangle(0, 0, 100, 400)) << "the second record is what is left";
}

// Item kinds of a drag: a brush, a special brush derived from it, and two
// kinds of target.
class BrushItem : public kyUI::WindowLayoutItem {
public:
    BrushItem() : WindowLayoutItem("brush") {}
};
// Adds nothing to its base, so its type is all that can tell the two apart in a drag.
class SpecialBrushItem : public BrushItem {};
class LineItem : public kyUI::WindowLayoutItem {
public:
    explicit LineItem(const std::string& name) : WindowLayoutItem(name) {}
};
class GroupItem : public kyUI::WindowLayoutItem {
public:
    explicit GroupItem(const std::string& name) : WindowLayoutItem(name) {}
};

// Two lines stand one above the other in the left half, and a group covers the whole 200 x 200
// pane. A point over a line is therefore over the group as well, and the order of the relations
// decides.
class DragAndDropTest : public PaneTest {
protected:
    void SetUp() override
    {
        PaneTest::SetUp();
        pane = new ZnPane;
        pane->rootLayout()->setFrame(kyUI::Rectangle(0, 0, 200, 200));
        for (int i = 0; i < 2; ++i) {
            lines[i] = new LineItem("line" + std::to_string(i));
            lines[i]->setPosition(0, 100 * i)->setSize(100, 100);
            pane->rootLayout()->appendItem(lines[i].get());
        }
        group = new GroupItem("group");
        group->setPosition(0, 0)->setSize(200, 200);
        pane->rootLayout()->appendItem(group.get());
        manager = new ZnDragAndDropManager;
        // The keys only show which kinds belong together; the tests drag other objects of the same
        // type.
        ky::RefPtr<BrushItem> key(new BrushItem);
        // Registered before the group, so the lines are tried first. The condition reads refused
        // when it is called, which lets a test set it after this setup.
        manager->registerDroppable(key.get(), key.get(), new LineItem("key"), {lines[0].get(), lines[1].get()},
                                   u"palette_brush_drop_preview.png", 0, 0,
                                   [this](kyUI::WindowLayoutItem* target) { return target != refused; });
        // No condition is given, so the group accepts wherever it is hit. The offset of -5 tells
        // its drag image from that of the lines, which has 0.
        manager->registerDroppable(key.get(), key.get(), new GroupItem("key"), {group.get()},
                                   u"palette_brush_insert_preview.png", -5, 0, nullptr);
    }
    bool findAt(double x, double y)
    {
        kyUI::MouseEvent event = mouse(pane.get(), x, y, 0, kyUI::ButtonLeft);
        return manager->findDropTarget(pane.get(), event);
    }

    ky::RefPtr<ZnPane> pane;
    ky::RefPtr<LineItem> lines[2];
    ky::RefPtr<GroupItem> group;
    ky::RefPtr<ZnDragAndDropManager> manager;
    // Null matches no target, so nothing is refused unless a test sets it.
    kyUI::WindowLayoutItem* refused = nullptr;
};

TEST_F(DragAndDropTest, KindsCompareByExactTypeAndTheFirstRelationWithATargetWins)
{
    ky::RefPtr<SpecialBrushItem> special(new SpecialBrushItem);
    EXPECT_FALSE(manager->beginDrag(special.get())) << "a derived kind has no relation";
    EXPECT_FALSE(manager->isDragging());
    ky::RefPtr<BrushItem> brush(new BrushItem);
    ASSERT_TRUE(manager->beginDrag(brush.get()));
    EXPECT_TRUE(findAt(50, 150));
    // The point (50, 150) is inside the group too, but the relation of the lines comes first.
    EXPECT_EQ(manager->dropTargetItem(), lines[1].get());
    ky::RefPtr<kyUI::Image> image;
    // Both start at 1, so the 0 checked below must have been written by dragImage.
    int dx = 1, dy = 1;
    EXPECT_TRUE(manager->dragImage(image, dx, dy));
    EXPECT_EQ(dx, 0);
    // Outside every line only the group remains.
    EXPECT_TRUE(findAt(150, 150));
    EXPECT_EQ(manager->dropTargetItem(), group.get());
    EXPECT_TRUE(manager->dragImage(image, dx, dy));
    EXPECT_EQ(dx, -5);
    // Answers false even though the group was the current target, and the drag is over all the
    // same.
    EXPECT_FALSE(manager->endDrag());
    EXPECT_FALSE(manager->isDragging());
    EXPECT_FALSE(manager->dragImage(image, dx, dy));
}

TEST_F(DragAndDropTest, ARefusalEndsItsRelationsSearchButALaterRelationMayMatch)
{
    ky::RefPtr<BrushItem> brush(new BrushItem);
    ASSERT_TRUE(manager->beginDrag(brush.get()));
    refused = lines[0].get();
    EXPECT_TRUE(findAt(50, 50));
    EXPECT_EQ(manager->dropTargetItem(), group.get());
    // Outside every target: nothing is found and the relation is cleared.
    EXPECT_FALSE(findAt(250, 50));
    EXPECT_EQ(manager->dropTargetItem(), nullptr);
    ky::RefPtr<kyUI::Image> image;
    int dx = 0, dy = 0;
    // The drag is still going on, but without a current relation there is no image to show.
    EXPECT_FALSE(manager->dragImage(image, dx, dy));
}

}  // namespace
