// Popup menus and the drop list: the menu's size from its entries, choosing
// by press, drag and release, closing without a choice, and the drop list
// opening below or above itself.

#include "panes/framework/pane_popup_menu.h"
#include "pane_fixture.h"
#include "panes/framework/pan_layout_items.h"
#include "panes/framework/pane_drop_list.h"
#include "panes/framework/pane_helpers.h"
#include "ui/item_finder.h"
#include "ui/position_algorithms.h"

#include <string>
#include <vector>

using namespace panes_test;

namespace {

// Keeps the reported ids in the order they arrive, so a test can check the last one, the whole
// sequence, or that nothing was reported.
struct ChoiceLog {
    void onSelected(int id) { selected.push_back(id); }
    void onHighlighted(int id) { highlighted.push_back(id); }
    std::vector<int> selected, highlighted;
};

// Gives each test a menu with no entries yet. Its config fixes the numbers that the expected
// frames are worked out from.
class PopupMenuTest : public PaneTest {
protected:
    void SetUp() override
    {
        PaneTest::SetUp();
        menu = new ZnPanePopupMenu(nullptr);
        menu->config()->width = 250;
        // The margin counts twice in the height: three entries make 3 * 30 + 2 * 1 = 92.
        menu->config()->margin = 1;
        menu->config()->textItemHeight = 30;
        menu->config()->fontSize = 12;
        menu->selected.connect(kyRTB::bind(&log, &ChoiceLog::onSelected));
        menu->highlighted.connect(kyRTB::bind(&log, &ChoiceLog::onHighlighted));
    }
    void TearDown() override
    {
        // The menu's signals are bound to the address of log, so the menu is let go here, while
        // log still exists.
        menu.reset();
        PaneTest::TearDown();
    }
    // The window point in the middle of entry i, counted from the top.
    kyUI::Point entryPoint(int i) const { return kyUI::Point(100, 92 - 1 - 30 * i - 15); }
    // The points fit a menu of exactly three entries, 92 high. As y grows upwards, entry 0 is at y
    // 76 and entry 2 at y 16.
    void moveTo(int i) { move(menu->window(), entryPoint(i).x, entryPoint(i).y); }

    ky::RefPtr<ZnPanePopupMenu> menu;
    ChoiceLog log;
};

TEST_F(PopupMenuTest, IdsCountEntriesAndSeparatorsAlikeAndTheHeightCountsBoth)
{
    menu->addTextItem(u"One");
    menu->addSeparator();
    menu->addTextItem(u"Two");
    // Set after the separator was added and still counted in the total below: 60 for the text
    // entries, 5 for the separator and 2 for the margins make 67.
    menu->config()->separatorHeight = 5;
    // The separator has used up id 1, so the second text entry gets id 2 and nothing answers to 3
    // yet.
    EXPECT_EQ(menu->itemById(1)->isSeparator(), true);
    EXPECT_EQ(menu->itemById(2)->isTextItem(), true);
    EXPECT_EQ(menu->itemById(3), nullptr);
    EXPECT_EQ(menu->totalHeight(), 2 * 30 + 5 + 2);
    menu->clearItems();
    menu->addTextItem(u"Three");
    EXPECT_EQ(menu->items().front()->id, 3) << "ids are never reused";
    // Nothing has been chosen, so the current text and the selected id both fall back to the first
    // text entry, whose id is now 3 and not 0.
    EXPECT_EQ(menu->currentText().asUTF8(), std::string("Three"));
    EXPECT_EQ(menu->selectedId(), 3);
}

TEST_F(PopupMenuTest, ThreeEntriesMakeAWindowOf250By92WithEntriesOf248By30)
{
    for (const char16_t* text : {u"One", u"Two", u"Three"})
        menu->addTextItem(text);
    menu->popupAt(300, 400);
    ZnPanePopupMenuImpl* window = menu->window();
    EXPECT_TRUE(menu->isShown());
    // The point given to popupAt becomes the origin of the frame, its lower left corner.
    EXPECT_EQ(window->frame(), kyUI::Rectangle(300, 400, 250, 92));
    for (int id = 0; id < 3; ++id) {
        kyUI::Rectangle f;
        ASSERT_NE(findPaneItem(window, "Text" + std::to_string(id), f), nullptr);
        // The margin is taken off on both sides: 250 - 2 * 1 = 248.
        EXPECT_EQ(f.width(), 248);
        EXPECT_EQ(f.height(), 30);
        EXPECT_EQ(f.x(), 1);
        // Ids count from the top while y counts from the bottom, so id 0 lies at 61, id 1 at 31
        // and id 2 at 1.
        EXPECT_EQ(f.y(), 1 + 30 * (2 - id)) << "the first entry is on top";
    }
    EXPECT_EQ(window->style()->cornerRadii[0], 0);
}

TEST_F(PopupMenuTest, PressDragAndReleaseChoosesTheEntryUnderTheRelease)
{
    for (const char16_t* text : {u"One", u"Two", u"Three"})
        menu->addTextItem(text);
    menu->popupAt(300, 400);
    ZnPanePopupMenuImpl* window = menu->window();
    // Entry 0 has to be the hover item before the press, as the later checks follow its state
    // through the drag.
    moveTo(0);
    EXPECT_EQ(log.highlighted.back(), 0);
    kyUI::WindowLayoutItem* first = window->hoverItem();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->rep()->state(), kyUI::WindowLayoutItemRep::Highlighted);
    press(window, entryPoint(0).x, entryPoint(0).y);
    drag(window, entryPoint(2).x, entryPoint(2).y);
    EXPECT_EQ(first->rep()->state(), kyUI::WindowLayoutItemRep::Normal) << "left while the button is held";
    EXPECT_TRUE(log.selected.empty());
    // The choice is made by the release alone: entry 0 was pressed, but entry 2 is reported, and
    // just once.
    release(window, entryPoint(2).x, entryPoint(2).y);
    EXPECT_EQ(log.selected, std::vector<int>({2}));
    EXPECT_EQ(menu->selectedId(), 2);
    EXPECT_FALSE(menu->isShown());
}

TEST_F(PopupMenuTest, LosingActivationClosesWithoutAChoice)
{
    menu->addTextItem(u"One");
    menu->popupAt(300, 400);
    menu->window()->onActivationChanged(true);
    // The clock moves on after each notice, so that work put off by the notice has run before the
    // menu is checked.
    w32test::advanceAndRun(clock.clock(), 20);
    EXPECT_TRUE(menu->isShown());
    menu->window()->onActivationChanged(false);
    w32test::advanceAndRun(clock.clock(), 20);
    EXPECT_FALSE(menu->isShown());
    EXPECT_TRUE(log.selected.empty());
}

// A pane holding one drop list of 200 x 30 at (20, 10).
class DropListPane : public ZnPane {
public:
    void beforeCreate() override
    {
        ZnPane::beforeCreate();
        dropList = new ZnPaneDropList("dropList", this);
        // Inner size and border add up to the item's size below: 198 + 2 * 1 = 200 wide and 28 + 2
        // * 1 = 30 high.
        dropList->setInnerWidth(198);
        dropList->setInnerHeight(28);
        dropList->setBorderWidth(1);
        dropList->setFontSize(12);
        dropList->build();
        dropList->setPosition(20, 10)->setSize(200, 30);
        for (const char16_t* text : {u"Zero", u"One", u"Two", u"Three"})
            dropList->addItem(text);
        dropList->setMenuWidth(200);
        // With four entries of 30 and this margin the menu is 4 * 30 + 2 = 122 high, the height
        // used throughout the drop list tests.
        dropList->setMenuMargin(1);
        dropList->setMenuTextItemHeight(30);
        rootLayout()->appendItem(dropList.get());
    }
    // Hands out the point chosen by the test, so the expected menu frames can be worked out from a
    // known pane position.
    bool defaultPosition(kyUI::Point& point) override
    {
        point = at;
        return true;
    }
    ky::RefPtr<ZnPaneDropList> dropList;
    kyUI::Point at;
};

class DropListTest : public PaneTest {
protected:
    // The frame and the point must both be set before createImpl, and both carry the same y. The
    // log is connected last, so it holds only what is reported after creation.
    void open(double y)
    {
        pane = new DropListPane;
        pane->rootLayout()->setFrame(kyUI::Rectangle(100, y, 240, 60));
        pane->at = kyUI::Point(100, y);
        pane->setDeferEnabled(false);
        pane->createImpl();
        pane->dropList->selectionChanged.connect(kyRTB::bind(&log, &ChoiceLog::onSelected));
    }
    void TearDown() override
    {
        // A test may have closed its pane already, as the loop over the cases does, so close can
        // run a second time here.
        if (pane)
            pane->close();
        pane.reset();
        PaneTest::TearDown();
    }
    // Calls the list's own handler instead of going through the window. The point (50, 20) lies
    // inside the box, which spans 20 to 220 across and 10 to 40 upwards.
    bool pressList()
    {
        kyUI::MouseEvent event = mouse(pane.get(), 50, 20, kyUI::ButtonLeft, kyUI::ButtonLeft);
        return pane->dropList->handleMouseEvent(event);
    }
    ky::RefPtr<DropListPane> pane;
    ChoiceLog log;
};

TEST_F(DropListTest, TheMenuOpensBelowTheBoxOrAboveItWithoutRoomAndASecondPressClosesIt)
{
    struct Case {
        double paneY;
        double menuY;  // lower edge of the menu
    } cases[] = {
        {500, 500 + 10 - 122},  // below: its top edge at the box's lower edge
        {20, 20 + 10 + 30},     // no room below: on top of the box
    };
    // With the pane at 500 the menu's lower edge is 510 - 122 = 388. With the pane at 20 it would
    // be 30 - 122 = -92, so the menu goes to the box's upper edge at 60.
    for (const Case& c : cases) {
        open(c.paneY);
        EXPECT_TRUE(pressList());
        ZnPanePopupMenu* menu = pane->dropList->menu();
        ASSERT_TRUE(menu->isShown());
        // The menu lines up with the left edge of the box: 100 for the pane plus 20 for the box.
        EXPECT_EQ(menu->window()->frame(), kyUI::Rectangle(120, c.menuY, 200, 122));
        EXPECT_TRUE(pressList());
        EXPECT_FALSE(menu->isShown());
        EXPECT_TRUE(log.selected.empty()) << "closed unchanged";
        pane->close();
    }
}

TEST_F(DropListTest, ShowingASelectionPutsItsTextInTheBoxAndReportsIt)
{
    open(300);
    ZnPaneDropList* list = pane->dropList.get();
    list->showSelection(-1);
    // The box falls back to the first entry, yet the id reported to the log is the -1 that was
    // passed in.
    EXPECT_EQ(list->selectedId(), 0) << "nothing chosen yet: the first text entry";
    EXPECT_EQ(list->textItem()->textRep()->text().asUTF8(), std::string("Zero"));
    // Setting the id reports nothing by itself: the log checked below holds a single 3, from
    // showSelection.
    list->setSelectedId(3);
    list->showSelection(3);
    EXPECT_EQ(list->textItem()->textRep()->text().asUTF8(), std::string("Three"));
    EXPECT_TRUE(list->textItem()->textRep()->isBold());
    EXPECT_EQ(log.selected, std::vector<int>({-1, 3}));
    // A choice in the menu goes the same way.
    pressList();
    ZnPanePopupMenuImpl* window = list->menu()->window();
    // The menu's own window is 122 high here, so the middle of entry 1 is at y 76.
    move(window, 100, 122 - 1 - 30 - 15);
    press(window, 100, 122 - 1 - 30 - 15);
    release(window, 100, 122 - 1 - 30 - 15);
    EXPECT_EQ(log.selected.back(), 1);
    EXPECT_EQ(list->textItem()->textRep()->text().asUTF8(), std::string("One"));
}

}  // namespace
