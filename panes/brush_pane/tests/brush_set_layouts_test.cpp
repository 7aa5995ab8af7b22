// The library's brush sets as the brush pane lays them out: rows of 18 with
// an empty set keeping one cell for drops, the selection look and the
// separators beside the selected set, updates that reuse and hide sets, and
// an empty rename.
#include "panes/brush_pane/brush_set_layouts.h"

#include "panes/framework/pan_editable_text_item.h"
#include "panes/framework/pane_item_reps.h"
#include "ui/win32/win_factory.h"

#include <gtest/gtest.h>

namespace {

// Builds a set whose brush ids follow from its index: set 0 starts at 1000, set 2 at 3000. Sets of
// up to 1000 brushes therefore never share an id, and the lookups below can tell from an id which
// set it belongs to.
ZnBrushSetInfo set(int index, int brushes)
{
    ZnBrushSetInfo info;
    info.index = index;
    info.displayName = kyString::IString(("Set " + std::to_string(index)).c_str());
    for (int i = 0; i < brushes; ++i) {
        ZnBrushInfo brush;
        brush.commandId = std::uint32_t(1000 * (index + 1) + i);
        info.items.push_back(brush);
    }
    return info;
}

// Counts visible cells rather than the size of cells(), because a row may hold cells that are
// hidden; each true adds one.
int shownCells(const ZnBrushSubgroupLayout* row)
{
    int count = 0;
    for (const ZnBrushLayoutItem* cell : row->cells())
        count += cell->isVisible();
    return count;
}

class BrushSetLayoutsTest : public ::testing::Test {
protected:
    // Held by the fixture, so it outlives the container references that the test bodies keep in
    // local variables.
    ky::RefPtr<kyUI::WinFactory> factory{new kyUI::WinFactory};
};

TEST_F(BrushSetLayoutsTest, SetsAreCutIntoRowsOfEighteenAndAnEmptySetKeepsOneCell)
{
    // The counts sit around the row limit: 18 fills one row, 19 puts a single brush on a second,
    // and 40 gives 18 + 18 + 4. The last column is the background's selected() value after
    // selection: 1 for one row, 2 for two.
    struct Case {
        int brushes, rows, shownInLastRow, selectedLook;
    } cases[] = {{18, 1, 18, 1}, {19, 2, 1, 2}, {0, 1, 1, 1}, {40, 3, 4, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.brushes);
        ky::RefPtr<ZnBrushGroupContainer> container(
            new ZnBrushGroupContainer("BrushGroupContainer", {set(0, c.brushes)}, 0, nullptr));
        ZnBrushGroupLayout* group = container->groups().at(0);
        ASSERT_EQ(int(group->rows().size()), c.rows);
        EXPECT_EQ(shownCells(group->rows().back()), c.shownInLastRow);
        // Each row adds 40 to a fixed 73, so one row gives 113, two give 153 and three give 193.
        EXPECT_EQ(group->height(), 40 * c.rows + 73);
        if (c.brushes == 0) {
            // The cell kept for an empty set carries no brush, which its id of -1 marks.
            EXPECT_EQ(group->rows()[0]->cells()[0]->brushId(), -1);
            EXPECT_TRUE(group->rows()[0]->cells()[0]->isHitTestable()) << "a drop can land there";
        }
        container->selectGroup(group);
        // More than two rows keep the background they had.
        EXPECT_EQ(group->backgroundRep()->selected(), c.selectedLook);
        EXPECT_TRUE(group->menuButton()->isVisible());
        EXPECT_EQ(ZnBrushPaneController::instance().palette().currentBrushSet(), 0);
    }
}

TEST_F(BrushSetLayoutsTest, SelectingASetHidesTheSeparatorsAboveAndBelowIt)
{
    std::vector<ZnBrushSetInfo> sets;
    for (int i = 0; i < 6; ++i)
        sets.push_back(set(i, 3));
    ky::RefPtr<ZnBrushGroupContainer> container(new ZnBrushGroupContainer("BrushGroupContainer", sets, 0, nullptr));
    container->selectGroupAt(3);
    // A set's separator lies below it, so selecting set 3 changes its own separator and that of
    // set 2 above.
    for (ZnBrushGroupLayout* group : container->groups())
        EXPECT_EQ(group->separatorRep()->selected(), group->groupIndex() == 2 || group->groupIndex() == 3 ? 1 : 0)
            << group->groupIndex();
    // Moving the selection must also undo the old look. Set 3 is neither the new selection nor the
    // one above it, so its separator returns to 0.
    container->selectGroupAt(1);
    EXPECT_FALSE(container->groups()[3]->menuButton()->isVisible());
    EXPECT_EQ(container->groups()[3]->backgroundRep()->selected(), 0);
    EXPECT_EQ(container->groups()[3]->separatorRep()->selected(), 0);
    // 3002 is the third brush of set 2, while 5 lies below the first id of every set and gives -1.
    EXPECT_EQ(container->groupIndexOf(1000 * 3 + 2), 2);
    EXPECT_EQ(container->groupIndexOf(5), -1);
    // With six sets 17 is out of range, and the earlier selection of set 1 stays in place.
    container->selectGroupAt(17);
    EXPECT_EQ(container->selectedGroup(), container->groups()[1]) << "an index out of range selects nothing";
}

TEST_F(BrushSetLayoutsTest, AnUpdateReusesTheSetsHidesTheSurplusAndRebuildsThePlaceholder)
{
    std::vector<ZnBrushSetInfo> sets = {set(0, 3), set(1, 20), set(2, 1)};
    ky::RefPtr<ZnBrushGroupContainer> container(new ZnBrushGroupContainer("BrushGroupContainer", sets, 633, nullptr));
    ZnBrushGroupLayout* first = container->groups()[0];
    // Sets of 3, 20 and 1 brushes take one, two and one rows, 379 in all; the placeholder fills
    // the remaining 254 of the 633 passed in.
    const int content = 113 + 153 + 113;
    ASSERT_EQ(container->contentHeight(true), content);
    ASSERT_NE(container->placeholder(), nullptr);
    EXPECT_EQ(container->placeholder()->size().y, 633 - content);

    // One set replaces three. Its 19 brushes need two rows, so the content shrinks to 153 and the
    // placeholder grows to 480.
    container->update({set(0, 19)});
    EXPECT_EQ(container->groups()[0], first) << "the set is reused";
    EXPECT_EQ(first->visibleRowCount(), 2);
    EXPECT_FALSE(container->groups()[1]->isVisible());
    EXPECT_FALSE(container->groups()[2]->isVisible());
    EXPECT_EQ(container->contentHeight(true), 153);
    ASSERT_NE(container->placeholder(), nullptr);
    EXPECT_EQ(container->placeholder()->size().y, 633 - 153);
    // Passing false counts the placeholder as well, which brings the total back to the full 633.
    EXPECT_EQ(container->contentHeight(false), 633);
    EXPECT_EQ(container->findCell(2000), nullptr) << "a hidden set's brushes are not found";
    // 1018 is the nineteenth brush of the updated set, so the lookup has to reach the second row.
    EXPECT_NE(container->findCell(1018), nullptr);
}

TEST_F(BrushSetLayoutsTest, AnEmptyRenameLeavesTheNameAsItWas)
{
    ky::RefPtr<ZnBrushGroupContainer> container(
        new ZnBrushGroupContainer("BrushGroupContainer", {set(0, 2)}, 0, nullptr));
    ZnBrushGroupLayout* group = container->groups()[0];
    // Both the stored name and the text in the item are checked, since the edit could change one
    // without the other.
    group->rename(group->nameItem(), kyString::IString(u""));
    EXPECT_EQ(group->groupName(), kyString::IString(u"Set 0"));
    EXPECT_EQ(group->nameItem()->text(), kyString::IString(u"Set 0"));
}

}  // namespace
