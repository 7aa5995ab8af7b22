// The brush pane window on the Win32 toolkit over the headless window layer:
// where it first appears and comes back, its looks when docked, the quick
// brushes dealt into its two lines, the bottom bar's range and snapping, and
// a press on a cell that selects the brush unless it became a scroll.
#include "panes/brush_pane/brush_pane.h"

#include "brushes/apply/brush_application.h"
#include "brushes/library/brush_library.h"
#include "panes/framework/pane_helpers.h"
#include "panes/framework/pane_item_reps.h"
#include "panes/framework/pane_scroll_bar.h"
#include "panes/framework/pane_scrolled_layouts.h"
#include "panes/framework/tests/pane_fixture.h"
#include "platform/w32/controls/tooltip.h"
#include "ui/cursor.h"
#include "ui/image.h"
#include "ui/native_control.h"
#include "ui/rep.h"
#include "ui/widgets/resize_bar.h"
#include "ui/win32/win_window.h"
#include "windows/modeless/editor_controllers.h"
#include "windows/modeless/modeless_dialog_manager.h"

using namespace panes_test;

namespace {

// The distance between two neighbouring cells of a line; moving the pointer by it reaches the next
// cell.
constexpr double kRowPitch = 40;

// Ids start at 100, so an id tells the record's index: records(17) holds 100 to 116.
std::vector<ZnBrushInfo> records(int count)
{
    std::vector<ZnBrushInfo> list(count);
    for (int i = 0; i < count; ++i)
        list[i].commandId = std::uint32_t(100 + i);
    return list;
}

// A brush cell's representation holding the picture it shows.
class IconRep : public ZnBrushItemImageRep {
public:
    // Stores the same picture for the four states, so whichever state the cell is in, the picture
    // is there to be found.
    explicit IconRep(kyUI::Image* icon)
    {
        for (int state = 0; state < 4; ++state)
            cache(state, icon);
    }
};

// Shows the real pane beside a main window of its own. Each test starts from an unplaced pane,
// because the stored place lives in a singleton and would otherwise carry over from the test
// before.
class BrushPaneTest : public PaneTest {
protected:
    void SetUp() override
    {
        PaneTest::SetUp();
        makeMainFrame(100, 100, 800, 600);
        if (library().commandMap().empty())
            library().buildDefaultGroups();
        if (library().quickGroupCount() == 0)
            library().buildDefaultQuickGroup();
        place(ZnBrushPane::kUnplaced, ZnBrushPane::kUnplaced, ZnBrushPane::kUnplaced, ZnBrushPane::kUnplaced, 4);
    }
    void TearDown() override
    {
        // Some tests show no pane, so there may be nothing to close. The pane goes before the base
        // fixture ends.
        if (controller().pane())
            controller().pane()->close();
        PaneTest::TearDown();
    }
    // Writes the stored place the pane reads when it is shown, so a test has to call this before
    // show().
    static void place(int x, int y, int width, int height, int dock)
    {
        ZnModelessDialogManager& manager = ZnModelessDialogManager::instance();
        manager.setBrushPalettePosition(x, y);
        manager.setBrushPaletteSize(width, height);
        manager.setBrushPaletteDockPosition(dock);
    }
    // Lets the queued window work finish before handing out the pane. The result is null if the
    // controller has no brush pane, which the tests check first.
    ZnBrushPane* show()
    {
        controller().showPane();
        w32test::runUntilIdle();
        return dynamic_cast<ZnBrushPane*>(controller().pane());
    }
    // The window point at the middle of a brush cell.
    kyUI::Point cellMiddle(ZnBrushPane* pane, kyUI::WindowLayoutItem* cell)
    {
        // Read from the layout at the time of the call, so the point has to be taken again after a
        // scroll or a relayout.
        kyUI::Rectangle r;
        EXPECT_TRUE(itemFrameInWindow(pane, cell, r));
        return kyUI::Point(r.x() + r.width() / 2, r.y() + r.height() / 2);
    }
    static ZnBrushLibrary& library() { return ZnBrushLibrary::instance(); }
    static ZnBrushPaneController& controller() { return ZnBrushPaneController::instance(); }
};

TEST_F(BrushPaneTest, AFirstStartShowsTwoColumnsOfEightRowsBelowTheMainWindowsTopDockedLeft)
{
    ZnBrushPane* pane = show();
    ASSERT_NE(pane, nullptr);
    const kyUI::Rectangle f = pane->frame(), s = mainWindow()->frame();
    EXPECT_EQ(f.width(), 83);
    // Eight rows of 40 pixels plus 71 for the other parts of the pane: 320 + 71 = 391.
    EXPECT_EQ(f.height(), 391);
    // The y axis runs upwards, so y plus height is a top edge; the pane's lies 160 pixels below
    // the main window's.
    EXPECT_EQ(f.y() + f.height(), s.y() + s.height() - 160);
    EXPECT_EQ(pane->dockCodeFor(mainWindow()), ZnBrushPane::kDockLeft);
    EXPECT_EQ(pane->titleRep()->selected(), 1) << "the left-docked two-column title";
    EXPECT_EQ(pane->bottomBarRep()->selected(), 1);
    EXPECT_FALSE(pane->closeButton()->isVisible());
}

TEST_F(BrushPaneTest, AStoredPlaceKeepsItsPositionAndHeightWithTheFullWidth)
{
    // The stored width of 42 is not kept; the pane comes back 83 wide. The height of 271 is 5 * 40
    // + 71, so the lines show 200 pixels.
    place(300, 200, 42, 271, 0);
    ZnBrushPane* pane = show();
    ASSERT_NE(pane, nullptr);
    const kyUI::Rectangle f = pane->frame();
    EXPECT_EQ(f, kyUI::Rectangle(300, 200, 83, 271));
    kyUI::Rectangle view;
    ASSERT_TRUE(pane->scrollManager()->viewRect(pane->lineContainer()->lines()[0], view));
    EXPECT_EQ(view.height(), 200) << "five rows show";
}

TEST_F(BrushPaneTest, DockingAtAnEdgeShowsThatEdgesLooksAndUndockingTheFloatingOnes)
{
    ZnBrushPane* pane = show();
    ASSERT_NE(pane, nullptr);
    // The looks are numbered 0 for floating, 1 for docked left and 2 for docked right. Each case
    // starts from the state the one before left behind, so docking, undocking and docking again
    // are covered, with the close button shown only while floating.
    struct Case {
        int edge;
        bool docked;
        int look;
        bool closeShown;
    } cases[] = {
        {ZnBrushPane::kDockRight, true, 2, false}, {0, false, 0, true}, {ZnBrushPane::kDockLeft, true, 1, false}};
    for (const Case& c : cases) {
        pane->applyDockState(c.edge, c.docked);
        EXPECT_EQ(pane->titleRep()->selected(), c.look) << c.edge;
        EXPECT_EQ(pane->bottomBarRep()->selected(), c.look) << c.edge;
        EXPECT_EQ(pane->closeButton()->isVisible(), c.closeShown) << c.edge;
    }
    EXPECT_TRUE(pane->isDragHandle(pane->titleItem()));
    EXPECT_FALSE(pane->isDragHandle(nullptr));
}

TEST_F(BrushPaneTest, QuickBrushesAreDealtIntoEqualLinesTopFirst)
{
    // Seventeen brushes in two lines give 17 / 2 = 8 for each: 100 to 107 in the first, 108 to 115
    // in the second, and 116 is left over.
    ky::RefPtr<ZnBrushLineContainerLayout> strip(new ZnBrushLineContainerLayout(records(17), 2));
    ASSERT_EQ(strip->lineCount(), 2);
    const auto lines = strip->lines();
    ASSERT_EQ(lines[0]->cells().size(), 8u);
    ASSERT_EQ(lines[1]->cells().size(), 8u);
    EXPECT_EQ(lines[0]->cells()[0]->brushId(), 100);
    EXPECT_EQ(lines[1]->cells()[0]->brushId(), 108);
    EXPECT_EQ(strip->findCell(116), nullptr) << "the seventeenth is not shown";
    EXPECT_GT(lines[0]->cells()[0]->position().y, lines[0]->cells()[7]->position().y) << "the first at the top";
    EXPECT_EQ(lines[1]->marginLeft(), 1);
    // Two cells of 40 pixels and the second line's left margin of 1.
    EXPECT_EQ(strip->width(), 81);

    ky::RefPtr<ZnBrushLineLayout> five(new ZnBrushLineLayout("five", records(5)));
    // Five cells are 200 pixels high and the view is 320, so the view starts at 200 - 320 = -120.
    // The tops then coincide and the unused space lies below the cells.
    EXPECT_EQ(five->visibleFrame(), kyUI::Rectangle(0, -120, 40, 320));

    // Exchanged brushes go into the cells they had.
    auto swapped = records(17);
    // Index 9 is the second cell of the second line, since that line begins at index 8. After the
    // swap 109 comes first in the first line and 100 sits at that second place, in the same line
    // layouts as before the update.
    std::swap(swapped[0], swapped[9]);
    strip->update(swapped);
    EXPECT_EQ(lines[0]->cells()[0]->brushId(), 109);
    EXPECT_EQ(lines[1]->cells()[1]->brushId(), 100);
}

TEST_F(BrushPaneTest, TheBottomBarSpansOneRowToAllRowsAndSnapsToWholeRows)
{
    ZnBrushPane* pane = show();
    ASSERT_NE(pane, nullptr);
    const int rows = int(pane->lineContainer()->lines()[0]->cells().size());
    // One row and the fixed parts, 40 + 71; the maximum below uses the same sum with the full
    // number of rows.
    EXPECT_EQ(pane->bottomBar()->minimumSize(), 111);
    EXPECT_EQ(pane->bottomBar()->maximumSize(), 40 * rows + 71);

    // The top edge is remembered because a height change has to move the frame's y and leave the
    // top where it was.
    const double top = pane->frame().y() + pane->frame().height();
    // A height of 250 leaves 250 - 71 = 179 pixels for the rows, or 4.475 rows, so the pane snaps
    // to 4 * 40 + 71 = 231.
    pane->setPaneHeight(250);
    EXPECT_EQ(pane->frame().height(), 250);
    EXPECT_EQ(pane->frame().y() + pane->frame().height(), top) << "the top edge stays";
    pane->snapPaneHeight();
    EXPECT_EQ(pane->frame().height(), 40 * 4 + 71) << "179 pixels of rows snap to four";
    for (ZnBrushLineLayout* line : pane->lineContainer()->lines()) {
        kyUI::Rectangle view;
        pane->scrollManager()->viewRect(line, view);
        // The offset has to be a multiple of the row pitch too; with the right height alone, the
        // view could still cut through a cell at both ends.
        EXPECT_EQ(int(view.y()) % 40, 0);
        EXPECT_EQ(view.height(), 160);
    }
}

TEST_F(BrushPaneTest, APressOnACellSelectsItsBrushUnlessThePointerTravelledFifteenPixels)
{
    ZnBrushPane* pane = show();
    ASSERT_NE(pane, nullptr);
    const auto lines = pane->lineContainer()->lines();
    ZnBrushLayoutItem* second = lines[0]->cells()[1];
    ZnBrushLayoutItem* third = lines[0]->cells()[2];
    ASSERT_NE(second->brushId(), third->brushId());
    // Makes another brush current first, so that a press which selects nothing can be told from
    // one that selects the second cell.
    controller().selectBrush(third->brushId());

    kyUI::Point p = cellMiddle(pane, second);
    move(pane, p.x, p.y);
    press(pane, p.x, p.y);
    // A travel of 15 pixels is the first that counts as a scroll; the second half of the test uses
    // 14, the last that still counts as a press.
    drag(pane, p.x, p.y - 15);
    release(pane, p.x, p.y - 15);
    EXPECT_EQ(currentBrushCommand(), third->brushId()) << "15 pixels only scroll";

    // The point is taken again because the drag before may have scrolled the line.
    p = cellMiddle(pane, second);
    move(pane, p.x, p.y);
    press(pane, p.x, p.y);
    drag(pane, p.x, p.y - 14);
    release(pane, p.x, p.y - 14);
    EXPECT_EQ(currentBrushCommand(), second->brushId());
    EXPECT_EQ(pane->selectedBrushId(), second->brushId());
    EXPECT_EQ(second->rep()->state(), 2) << "the current brush's cell shows pressed";
    EXPECT_EQ(third->rep()->state(), 0);
}

// The library adds 777 pixels to the column's 83. In the main window's left half the frame keeps
// its x and grows to the right; in the right half its x moves 777 to the left, so the column
// itself stays in place.
TEST_F(BrushPaneTest, TheLibraryOpensTowardsTheMainWindowsMiddleAndClosesBack)
{
    const kyUI::Rectangle s = mainWindow()->frame();
    struct Case {
        const char* where;
        double x;
        int side;
        double openedX;
    } cases[] = {{"left half", s.x() + 100, 1, s.x() + 100},
                 {"right half", s.x() + s.width() - 200, 0, s.x() + s.width() - 200 - 777}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        // Stored before show(), so the pane opens in the half of the main window that the case is
        // about.
        place(int(c.x), int(s.y() + 100), 83, 391, 0);
        ZnBrushPane* pane = show();
        ASSERT_NE(pane, nullptr);
        const kyUI::Rectangle closed = pane->frame();
        ASSERT_EQ(closed.x(), c.x);
        pane->toggleLibrary();
        EXPECT_TRUE(pane->isLibraryShown());
        EXPECT_EQ(pane->librarySide(), c.side);
        EXPECT_EQ(pane->frame(), kyUI::Rectangle(c.openedX, closed.y(), 83 + 777, closed.height()));
        EXPECT_EQ(pane->paletteFrame(), closed) << "the stored place is the column's";
        pane->toggleLibrary();
        EXPECT_FALSE(pane->isLibraryShown());
        EXPECT_EQ(pane->frame(), closed);
        pane->close();
        // Without destroying the pane, the next case would not get a new one that starts from its
        // own stored place.
        ZnPaneMgr::instance().destroyPanes();
        w32test::runUntilIdle();
    }
}

TEST_F(BrushPaneTest, HidingThePaneClosesTheLibraryFirstAndACanvasPressClosesItToo)
{
    ZnBrushPane* pane = show();
    ASSERT_NE(pane, nullptr);
    // The width of the column alone, to which the pane has to return once the library is closed.
    const double width = pane->frame().width();
    pane->toggleLibrary();
    ASSERT_TRUE(pane->isLibraryShown());
    controller().onPenDown();
    EXPECT_FALSE(pane->isLibraryShown());
    EXPECT_EQ(pane->frame().width(), width);

    pane->toggleLibrary();
    // The library is open again at this point, so hiding the pane has to close it as well.
    controller().hidePane();
    w32test::runUntilIdle();
    EXPECT_FALSE(pane->isLibraryShown());
    EXPECT_FALSE(pane->libraryContainer()->isVisible());
}

TEST_F(BrushPaneTest, TheLibraryHoldsEverySetAndSelectingABrushSelectsItsSet)
{
    ZnBrushPane* pane = show();
    ASSERT_NE(pane, nullptr);
    ASSERT_EQ(int(pane->setContainer()->groups().size()), library().groupCount());
    const int brush = library().commandAt(1, 0);
    controller().selectBrush(brush);
    // What the program's brush port does after every change of brush.
    controller().onCurrentBrushChanged(false, false);
    // Stops here if no set is selected, since the next line follows the pointer.
    ASSERT_NE(pane->setContainer()->selectedGroup(), nullptr);
    EXPECT_EQ(pane->setContainer()->selectedGroup()->groupIndex(), 1);
    EXPECT_EQ(pane->setContainer()->findCell(brush)->rep()->state(), 2);
}

TEST_F(BrushPaneTest, ALibraryBrushDroppedOnAPaletteSlotTakesItsPlaceAndIsSelected)
{
    ZnBrushPane* pane = show();
    ASSERT_NE(pane, nullptr);
    pane->toggleLibrary();
    // Opening the library moves things, so the pane is laid out before any cell's frame is used
    // for the pointer.
    pane->relayout();
    w32test::runUntilIdle();
    // A library brush that is not a quick brush, in the first row shown.
    ZnBrushLayoutItem* source = nullptr;
    // Takes the first cell that fits. A row without brushes has a shown cell with a negative id,
    // which is skipped, and so is a brush already in the palette, because the drop could not then
    // be told from what was there.
    for (ZnBrushGroupLayout* group : pane->setContainer()->groups())
        for (ZnBrushLayoutItem* cell : group->rows()[0]->cells())
            if (!source && cell->isVisible() && cell->brushId() >= 0 &&
                !pane->lineContainer()->findCell(cell->brushId()) && pane->setContainer()->groupOf(cell->brushId()))
                source = cell;
    ASSERT_NE(source, nullptr);
    const int dragged = source->brushId();
    ZnBrushLayoutItem* slot = pane->lineContainer()->lines()[1]->cells()[0];
    // Read before the drop, which overwrites the slot's id.
    const int replaced = slot->brushId();

    kyUI::Rectangle from;
    ASSERT_TRUE(itemFrameInWindow(pane, source, from));
    // The whole 40 pixel cell has to lie inside the pane, or the press would miss it.
    ASSERT_TRUE(from.y() >= 0 && from.y() + 40 <= pane->frame().height()) << "the brush is out of view";
    const kyUI::Point p = cellMiddle(pane, source), q = cellMiddle(pane, slot);
    // A picture for the brush (the brush icons are not installed here).
    ky::RefPtr<kyUI::Image> icon(kyUI::Image::createImage(40, 40, nullptr));
    ky::RefPtr<IconRep> sourceRep(new IconRep(icon.get()));
    source->setRep(sourceRep.get());
    move(pane, p.x, p.y);
    press(pane, p.x, p.y);
    drag(pane, q.x, q.y);
    ASSERT_NE(pane->cursor(), nullptr);
    EXPECT_EQ(pane->cursor()->name(), kyString::IString(u"BrushPane.Preview")) << "the brush's picture as the pointer";
    EXPECT_EQ(pane->cursor()->image(), icon.get());
    // The middle of the 40 by 40 picture, so the picture is centred on the pointer.
    EXPECT_EQ(pane->cursor()->hotSpot(), kyUI::Point(20, 20));
    release(pane, q.x, q.y);
    EXPECT_EQ(pane->cursor(), factory->standardCursor(0));
    EXPECT_EQ(slot->brushId(), dragged);
    // The dropped brush replaces the old one; the old one is not moved to another slot.
    EXPECT_EQ(pane->lineContainer()->findCell(replaced), nullptr);
    EXPECT_EQ(pane->selectedBrushId(), dragged);
    EXPECT_EQ(slot->rep()->state(), 2);
    EXPECT_EQ(currentBrushCommand(), dragged) << "a press on a library brush chooses it";
}

TEST_F(BrushPaneTest, TheLibraryShowsTheSelectedBrushAndAnEmptyRenameChangesNothing)
{
    ZnBrushPane* pane = show();
    ASSERT_NE(pane, nullptr);
    const int brush = library().commandAt(1, 0);
    controller().selectBrush(brush);
    // Called by hand because selecting through the controller alone does not bring the change back
    // to the pane in this fixture.
    controller().onCurrentBrushChanged(false, false);
    const kyString::IString name = library().brushDisplayName(brush);
    EXPECT_EQ(pane->stampItem()->brushId(), brush);
    EXPECT_EQ(pane->brushNameItem()->text(), name);
    EXPECT_EQ(pane->brushTypeItem()->text(), kyString::IString(u"Brush Type: ") + library().kindNameForCommand(brush));
    EXPECT_EQ(pane->brushSetItem()->text(), kyString::IString(u"Brush Set: ") + library().groupDisplayName(1));

    // The empty name goes through the same handler as a real one, so the library's name shows
    // whether it was refused.
    pane->onBrushRenamed(pane->brushNameItem(), kyString::IString(u""));
    EXPECT_EQ(library().brushDisplayName(brush), name);
    pane->onBrushRenamed(pane->brushNameItem(), kyString::IString(u"Soft Graphite"));
    EXPECT_EQ(library().brushDisplayName(brush), kyString::IString(u"Soft Graphite"));
    // The renamed brush's cell in the library has to follow as well, not just the library's data.
    EXPECT_EQ(pane->setContainer()->findCell(brush)->label(), "Soft Graphite");
}

TEST_F(BrushPaneTest, ADoubleClickOnTheBrushNameEditsItInPlaceUntilAPressElsewhere)
{
    ZnBrushPane* pane = show();
    ASSERT_NE(pane, nullptr);
    pane->toggleLibrary();
    pane->relayout();
    w32test::runUntilIdle();
    const int brush = library().commandAt(1, 1);
    controller().selectBrush(brush);
    controller().onCurrentBrushChanged(false, false);
    const kyString::IString name = library().brushDisplayName(brush);
    ASSERT_NE(pane->nameEditor(), nullptr);

    const kyUI::Point p = cellMiddle(pane, pane->brushNameItem());
    move(pane, p.x, p.y);
    // A double click arrives as a full click followed by a press with a click count of 2. The
    // first click alone must not be what opens the editor.
    press(pane, p.x, p.y);
    release(pane, p.x, p.y);
    press(pane, p.x, p.y, 2);
    release(pane, p.x, p.y);
    // The clock is advanced and queued work runs before the editor is looked at.
    w32test::advanceAndRun(clock.clock(), 10);
    ASSERT_TRUE(pane->brushNameItem()->isEditing());
    EXPECT_EQ(pane->nameEditor()->text(), name);

    // The new name is taken when a press elsewhere closes the editor.
    pane->nameEditor()->setText(kyString::IString(u"Soft Graphite"));
    // A cell in the palette lines, well away from the name being edited.
    const kyUI::Point cell = cellMiddle(pane, pane->lineContainer()->lines()[0]->cells()[0]);
    move(pane, cell.x, cell.y);
    // The press alone has to close the editor and take the name; the button is released only after
    // the checks.
    press(pane, cell.x, cell.y);
    w32test::runUntilIdle();
    EXPECT_FALSE(pane->brushNameItem()->isEditing());
    EXPECT_FALSE(pane->nameEditor()->isVisible());
    EXPECT_EQ(library().brushDisplayName(brush), kyString::IString(u"Soft Graphite"));
    EXPECT_EQ(pane->setContainer()->findCell(brush)->label(), "Soft Graphite");
    release(pane, cell.x, cell.y);
}

TEST_F(BrushPaneTest, TheLibraryScrollBarsFractionRunsFromTheFirstSetsToTheLast)
{
    ZnBrushPane* pane = show();
    ASSERT_NE(pane, nullptr);
    ZnScrolledLayoutInfo* info = pane->scrollManager()->find(pane->setContainer());
    ASSERT_NE(info, nullptr);
    // With nothing to scroll, both ends of the bar would give the same view and the checks below
    // would prove nothing.
    ASSERT_GT(info->contentHeight, info->viewRect.height()) << "the factory sets fill more than the view";
    // Fraction 0 is the top of the content. As y runs upwards, that is the largest offset, and
    // fraction 1 is offset 0. With 1000 pixels of content and a view of 300, a fraction of 0.25
    // gives 700 * 0.75 = 525.
    pane->onLibraryScroll(nullptr, 0);
    EXPECT_EQ(info->viewRect.y(), info->contentHeight - info->viewRect.height()) << "the top of the content";
    pane->onLibraryScroll(nullptr, 1);
    EXPECT_EQ(info->viewRect.y(), 0);
    pane->onLibraryScroll(nullptr, 0.25);
    // Sets the bar from the view, so the fraction read next has gone to an offset and back.
    pane->updateLibraryScrollBar();
    EXPECT_NEAR(pane->libraryScrollBar()->fraction(), 0.25, 1e-9);
    // A reload keeps the view where it was.
    const kyUI::Rectangle before = info->viewRect;
    pane->reloadLibrary();
    EXPECT_EQ(info->viewRect, before);
}

TEST_F(BrushPaneTest, AfterTheSetsScrollTheNextHoverRebuildsTheTooltipsOnce)
{
    ZnBrushPane* pane = show();
    ASSERT_NE(pane, nullptr);
    pane->toggleLibrary();
    pane->relayout();
    w32test::runUntilIdle();
    auto* window = dynamic_cast<kyUI::WinWindow*>(pane->impl());
    ASSERT_NE(window, nullptr);
    // Asks the current tooltip window each time, because a rebuild replaces that window; without
    // one the count is 0.
    const auto tipCount = [&] {
        return window->tooltipWindow() ? int(w32::SendMessageW(window->tooltipWindow(), w32::TTM_GETTOOLCOUNT, 0, 0))
                                       : 0;
    };
    const kyUI::Point cell = cellMiddle(pane, pane->lineContainer()->lines()[0]->cells()[0]);
    // Moves the pointer within the first line and lets 10 ms pass, so work that a hover starts is
    // done before the checks.
    const auto hover = [&](double dy) {
        move(pane, cell.x, cell.y + dy);
        w32test::advanceAndRun(clock.clock(), 10);
    };
    // The labelled items (cells and toggles) have their tooltips.
    const w32::HWND first = window->tooltipWindow();
    ASSERT_NE(first, nullptr);
    EXPECT_GT(tipCount(), 17);
    hover(0);
    EXPECT_EQ(window->tooltipWindow(), first) << "no scroll, no rebuild";

    pane->onLibraryScroll(nullptr, 0.5);
    // A scroll step only notes that the tooltips are out of date, so a long scroll does not
    // rebuild them at every step.
    EXPECT_TRUE(pane->isTooltipRebuildPending());
    EXPECT_EQ(window->tooltipWindow(), first) << "not on the scroll step itself";
    // One row further down, which puts the pointer on another cell.
    hover(-kRowPitch);
    EXPECT_FALSE(pane->isTooltipRebuildPending());
    const w32::HWND rebuilt = window->tooltipWindow();
    EXPECT_NE(rebuilt, first);
    EXPECT_GT(tipCount(), 17);
    // Back to the first cell with nothing pending, so the handle has to stay the one from the
    // rebuild.
    hover(0);
    EXPECT_EQ(window->tooltipWindow(), rebuilt) << "once";
}

TEST_F(BrushPaneTest, WithTheLibraryOpenAHeightChangeResizesItsSetAreaToo)
{
    ZnBrushPane* pane = show();
    ASSERT_NE(pane, nullptr);
    pane->toggleLibrary();
    kyUI::Rectangle sets, panel;
    ASSERT_TRUE(pane->scrollManager()->viewRect(pane->setContainer(), sets));
    // From the first height of 391 down to 231, which is 4 * 40 + 71. The set area has to lose the
    // same 160 pixels.
    pane->setPaneHeight(231);
    kyUI::Rectangle after;
    pane->scrollManager()->viewRect(pane->setContainer(), after);
    EXPECT_EQ(after.height(), sets.height() - 160);
    EXPECT_EQ(pane->libraryScrollBar()->viewLength(), int(after.height()));
    // The library's panel is as high as the whole pane, while the set area is only a part of it.
    pane->scrollManager()->viewRect(pane->libraryContainer(), panel);
    EXPECT_EQ(panel.height(), 231);
    EXPECT_EQ(pane->frame().width(), 83 + 777);
    EXPECT_EQ(pane->frame().height(), 231);
}

TEST_F(BrushPaneTest, ADoubleClickOnABrushChoosesItAndShowsTheBrushEditor)
{
    struct CountingEditor : ZnEditorController {
        bool isShown() override { return shown; }
        void show() override { shown = true; }
        void hide() override { shown = false; }
        bool shown = false;
    } editor;
    ZnEditorControllers::installed().brushEditor = &editor;
    ZnBrushPane* pane = show();
    ASSERT_NE(pane, nullptr);
    ZnBrushLayoutItem* third = pane->lineContainer()->lines()[1]->cells()[2];
    const kyUI::Point p = cellMiddle(pane, third);
    move(pane, p.x, p.y);
    // The press with a click count of 2 is enough; the test sends no release.
    press(pane, p.x, p.y, 2);
    ZnEditorControllers::installed().brushEditor = nullptr;
    EXPECT_TRUE(editor.shown);
    EXPECT_EQ(currentBrushCommand(), third->brushId());
}

TEST_F(BrushPaneTest, ABrushDroppedIntoASetGoesBeforeTheBrushUnderIt)
{
    ZnBrushPane* pane = show();
    ASSERT_NE(pane, nullptr);
    // A set of the user's with two brushes, copies of the current one.
    ZnBrushPaletteControllerProxy& palette = controller().palette();
    // The set is made through the palette, which does not return its index, so the loop below
    // looks for the first set without brushes.
    ASSERT_TRUE(palette.newBrushSet());
    int set = -1;
    for (int i = 0; i < library().groupCount() && set < 0; ++i)
        if (library().groupSize(i) == 0)
            set = i;
    ASSERT_GE(set, 0);
    // The copies go into the palette's current set, so the new set has to be made current first.
    palette.setCurrentBrushSet(set);
    ASSERT_TRUE(palette.copyBrush());
    ASSERT_TRUE(palette.copyBrush());
    ASSERT_EQ(library().groupSize(set), 2);
    const int first = library().commandAt(set, 0), second = library().commandAt(set, 1);
    // The library was changed behind the pane, so its sets are read again before their layouts are
    // used.
    pane->reloadLibrary();
    pane->toggleLibrary();
    ZnBrushGroupLayout* layout = pane->setContainer()->groups().at(std::size_t(set));
    // The set scrolled into view at the top of the set area.
    kyUI::Rectangle view;
    pane->scrollManager()->viewRect(pane->setContainer(), view);
    kyUI::Rectangle area, at;
    ASSERT_TRUE(itemFrameInWindow(pane, pane->setContainer(), area));
    ASSERT_TRUE(itemFrameInWindow(pane, layout, at));
    // Shifts the view by the distance between the two top edges. If the area's top is at 300 and
    // the set's at 180, the view's y goes down by 120 and the set's title comes to the top of the
    // area.
    pane->scrollManager()->scrollView(
        pane->setContainer(), kyUI::Rectangle(view.x(), view.y() - (area.y() + area.height()) + (at.y() + at.height()),
                                              view.width(), view.height()));
    // The frames have to reflect the new scroll position before the two cell points are taken.
    pane->relayout();
    w32test::runUntilIdle();

    const kyUI::Point from = cellMiddle(pane, pane->setContainer()->findCell(second)),
                      to = cellMiddle(pane, pane->setContainer()->findCell(first));
    move(pane, from.x, from.y);
    press(pane, from.x, from.y);
    drag(pane, to.x, to.y);
    release(pane, to.x, to.y);
    // Dropped on the first brush, the second takes its index and pushes it to 1.
    EXPECT_EQ(library().commandAt(set, 0), second);
    EXPECT_EQ(library().commandAt(set, 1), first);
    EXPECT_EQ(pane->selectedBrushId(), second);
}

}  // namespace
