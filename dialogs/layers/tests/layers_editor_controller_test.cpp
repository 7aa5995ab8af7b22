// The layers editor model on a real stack: the marking menus' enabling, the
// classification of a press in a row, the floating selection layer, refresh
// blocking and the opacity drag.
#include "dialogs/layers/tests/layers_fixture.h"

#include "marking_menus/menus/mark_items.h"
#include "marking_menus/menus/marking_menu.h"
#include "marking_menus/menus/win_mark_menu.h"

#include <gtest/gtest.h>

namespace {

using namespace layers_testing;

class Controller : public LayersTest {
protected:
    bool enabled(kyMarkingMenu* menu, int position)
    {
        kyMarkItem* item = menu->markMenu()->itemAtPosition(position);
        return item && item->getState() != kyMarkItem::Disabled;
    }
    int command(kyMarkingMenu* menu, int position) { return menu->itemRecord(position)->commandId; }
    // The blend items 617-620 perform 613-616 and differ by their picture.
    bool shows(kyMarkingMenu* menu, int position, int id)
    {
        return menu->itemRecord(position)->normalImage == markingMenuItemFor(id)->normalImage &&
               menu->itemRecord(position)->highlightImage == markingMenuItemFor(id)->highlightImage;
    }
};

TEST_F(Controller, TheLayerMenuFollowsTheCurrentLayer)
{
    struct Case {
        int layers, currentPosition;
        bool lockCurrent, lockBelow, hideCurrent;
        bool mergeAll, remove, mergeDown;
        int lockCommand, hideCommand;
    };
    const Case cases[] = {
        {1, 1, false, false, false, false, false, false, kLockLayer, kHideLayer},
        {3, 1, false, false, false, true, true, false, kLockLayer, kHideLayer},  // bottom current
        {3, 3, false, false, false, true, true, true, kLockLayer, kHideLayer},
        {3, 3, true, false, false, true, false, false, kUnlockLayer, kHideLayer},  // locked
        {3, 3, false, true, true, true, true, false, kLockLayer, kShowLayer},      // locked below, hidden
    };
    for (const Case& c : cases) {
        makeLayers(c.layers);
        core.paint.SetCurrentLayer(c.currentPosition, -2, 1, 0);
        for (int p = 1; p <= count(); ++p) {
            core.paint.SetLayerLocked(0, p, -2);
            core.paint.SetLayerVisible(1, p, -2, 1);
        }
        core.paint.SetLayerLocked(c.lockCurrent, c.currentPosition, -2);
        if (c.currentPosition > 1)
            core.paint.SetLayerLocked(c.lockBelow, c.currentPosition - 1, -2);
        core.paint.SetLayerVisible(!c.hideCurrent, c.currentPosition, -2, 1);
        model.updateLayerMenu();
        kyMarkingMenu* menu = model.layerMenu();
        SCOPED_TRACE(testing::Message() << c.layers << " layers, current " << c.currentPosition);
        EXPECT_EQ(enabled(menu, 14), c.mergeAll);
        EXPECT_EQ(enabled(menu, 2), c.remove);
        EXPECT_EQ(enabled(menu, 12), c.mergeDown);
        EXPECT_EQ(command(menu, 10), c.lockCommand);
        EXPECT_EQ(command(menu, 8), c.hideCommand);
    }
}

TEST_F(Controller, TheBlendMenuShowsTheActiveModeAndTextItems)
{
    makeLayers(2);
    core.paint.SetLayerBlendMode(1, handle(2), -2);  // Multiply
    model.updateBlendMenu();
    kyMarkingMenu* menu = model.blendMenu();
    EXPECT_TRUE(shows(menu, 12, 617));
    EXPECT_TRUE(shows(menu, 10, 618));
    EXPECT_TRUE(shows(menu, 8, 615)) << "Multiply is active";
    EXPECT_FALSE(shows(menu, 8, 619));
    EXPECT_TRUE(shows(menu, 6, 620));
    EXPECT_EQ(command(menu, 12), 613) << "either form performs the blend command";
    EXPECT_FALSE(enabled(menu, 14)) << "Edit Text Layer needs a text layer";
    EXPECT_FALSE(enabled(menu, 2));
    EXPECT_TRUE(enabled(menu, 4));
    core.paint.SetLayerFlags(0xA5, handle(2), -2);
    model.updateBlendMenu();
    EXPECT_TRUE(enabled(menu, 14));
    EXPECT_TRUE(enabled(menu, 2));
    EXPECT_FALSE(enabled(menu, 4)) << "no transparency lock on a text layer";
}

TEST_F(Controller, APressIsClassifiedByColumnAndRow)
{
    const float w = float(model.rowWidth());
    int menuResult = 99;
    // One layer: the move handle answers 0 and shows no menu; hover stays the arrow.
    EXPECT_EQ(model.pressRow(nullptr, 130 / w, 0.25f, true, menuResult), 0);
    EXPECT_EQ(model.shownMenu, nullptr);
    EXPECT_EQ(menuResult, 99);
    EXPECT_EQ(model.cursorKind(), 0);

    makeLayers(2);
    EXPECT_EQ(model.pressRow(nullptr, 130 / w, 0.25f, true, menuResult), 2);
    EXPECT_EQ(model.cursorKind(), 1);
    EXPECT_EQ(model.pressRow(nullptr, 130 / w, 0.25f, false, menuResult), 0);
    EXPECT_EQ(model.pressRow(nullptr, 130 / w, 0.75f, true, menuResult), 3);
    EXPECT_EQ(model.shownMenu, model.blendMenu());
    EXPECT_EQ(menuResult, -1);
    EXPECT_EQ(model.pressRow(nullptr, 110 / w, 0.5f, true, menuResult), 1);
    EXPECT_TRUE(model.isOpacityDragActive());
    model.endOpacityDrag();
    model.shownMenu = nullptr;
    EXPECT_EQ(model.pressRow(nullptr, 110 / w, 0.5f, false, menuResult), 0) << "only the current row drags";
    EXPECT_EQ(model.shownMenu, model.layerMenu());

    // A locked layer refuses the drag and the press falls to the layer menu.
    core.paint.SetLayerLocked(1, 2, -2);
    model.shownMenu = nullptr;
    EXPECT_EQ(model.pressRow(nullptr, 110 / w, 0.5f, true, menuResult), 0);
    EXPECT_EQ(model.shownMenu, model.layerMenu());
    EXPECT_FALSE(model.isOpacityDragActive());
}

TEST_F(Controller, AChosenMenuCommandIsPerformed)
{
    model.menuAnswer = kAddLayer;
    EXPECT_EQ(model.runLayerMenu(nullptr, 0, 0, false, false), kAddLayer);
    EXPECT_EQ(count(), 2);
    model.deleteMarkingMenus();
    EXPECT_EQ(model.runLayerMenu(nullptr, 0, 0, false, false), -1);
    EXPECT_EQ(count(), 2);
}

TEST_F(Controller, AFloatingSelectionLayerIsNotListedAndItsRowBelowIsCurrent)
{
    makeLayers(3);
    core.paint.SetCurrentLayer(2, -2, 1, 0);
    core.addLayer();  // position 3, current
    core.paint.SetLayerName(ZnLayersEditorController::kTempSelectionLayerName, 3, -2);
    EXPECT_EQ(count(), 4);
    EXPECT_EQ(model.listedLayerCount(), 3);
    EXPECT_EQ(model.tempSelectionLayerPosition(), 3);
    EXPECT_TRUE(model.isCurrentRow(2));
    EXPECT_FALSE(model.isCurrentRow(3));
    EXPECT_TRUE(model.isAboveTempSelectionLayer(4));
    EXPECT_FALSE(model.isAboveTempSelectionLayer(2));
    // A layer kind the list does not show.
    core.paint.SetLayerFlags(core.paint.GetLayerFlags(handle(1), -2) | 0x40, handle(1), -2);
    EXPECT_EQ(model.listedLayerCount(), 2);
}

TEST_F(Controller, RefreshBlocksNestAndNeverGoBelowZero)
{
    model.blockRefresh(false, true);
    EXPECT_EQ(model.refreshBlockCount(), 0);
    EXPECT_EQ(model.log, "refresh(10);");
    model.log.clear();
    model.blockRefresh(true, true);
    model.blockRefresh(true, true);
    model.blockRefresh(false, true);
    EXPECT_EQ(model.log, "");
    EXPECT_TRUE(model.shouldSkipRefresh());
    model.blockRefresh(false, true);
    EXPECT_EQ(model.log, "refresh(10);");
    EXPECT_FALSE(model.shouldSkipRefresh());
    model.visible = false;
    EXPECT_TRUE(model.shouldSkipRefresh());
}

TEST_F(Controller, SelectingALayerKeepsTheBlocksOfAnEnclosingGroup)
{
    makeLayers(2);
    model.blockRefresh(true, false);
    model.selectLayer(1);
    EXPECT_EQ(current(), 1);
    EXPECT_EQ(model.refreshBlockCount(), 1);
    model.selectLayerBelow();
    EXPECT_EQ(current(), 1) << "nothing below the bottom layer";
    model.selectLayerAbove();
    EXPECT_EQ(current(), 2);
    model.selectLayerAbove();
    EXPECT_EQ(current(), 2);
    EXPECT_EQ(undo().groupCount(false), 2);
}

TEST_F(Controller, OpacityIsClampedAndACommitRecordsOnlyAChange)
{
    core.paint.SetLayerOpacity(0.5f, 1, -2);
    ASSERT_TRUE(model.beginOpacityDrag());
    EXPECT_EQ(model.dragStartOpacity(), 0.5f);
    model.setOpacity(1.7f, false);
    EXPECT_EQ(core.paint.GetLayerOpacity(1, -2), 1.0f);
    EXPECT_EQ(undo().groupCount(false), 0) << "a live value records nothing";
    model.setOpacity(-0.2f, true);
    EXPECT_EQ(core.paint.GetLayerOpacity(1, -2), 0.0f);
    ASSERT_EQ(undo().groupCount(false), 1);
    EXPECT_STREQ(undo().groupAt(-1)->name(), "LayerTransparency");
    EXPECT_EQ(model.dragStartOpacity(), 0.0f);
    model.setOpacity(0.0f, true);
    EXPECT_EQ(undo().groupCount(false), 1) << "the value at the start submits nothing";
    EXPECT_NE(model.opacityBadgeImage(), nullptr) << "but the badge shows";
    model.endOpacityDrag();
    EXPECT_FALSE(model.isOpacityDragActive());
    EXPECT_EQ(model.opacityBadgeImage(), nullptr);
    ZnUndoAction().perform();
    EXPECT_EQ(core.paint.GetLayerOpacity(1, -2), 0.5f) << "the undo returns to the drag's start";
}

// Rows count upward, so the badge's lower-left corner at 549 of 600 puts
// its upper edge 21 rows below the view's top.
TEST_F(Controller, TheBadgeSitsCentredBelowTheTopEdge)
{
    const auto corner = model.badgeCorner(0, 0, 800, 600, 120, 30);
    EXPECT_EQ(corner.x, 399 - 60);
    EXPECT_EQ(corner.y, 600 - 20 - 1 - 30);
}

}  // namespace
