// The tool pane over the headless window layer: its layout from the tool
// table, what a press selects and performs by the buttons' flags, how tool
// switches reach the buttons, the undo buttons following an undo manager,
// the double click on Steady Stroke, the looks by dock state, the first
// placement and the close button.

#include "panes/tool_pane/tool_pane.h"
#include "../../framework/tests/pane_fixture.h"
#include "canvas/document/sketch_document.h"
#include "canvas/document/view_actions.h"
#include "foundation/undo/undo.h"
#include "panes/framework/pane_item_reps.h"
#include "panes/tool_pane/tool_pane_controller.h"
#include "tools/layout/tool_layout.h"
#include "ui/docking.h"
#include "ui/layout.h"
#include "ui/rep.h"
#include "windows/modeless/editor_controllers.h"
#include "windows/modeless/modeless_dialog_manager.h"

#include <string>
#include <vector>

using namespace panes_test;

namespace {

// These match the numeric states of kyUI::WindowLayoutItemRep that state() returns: kOver is what
// the pane sets as Highlighted and kSelected what it sets as Pressed. The numbers must stay in
// step with that enum.
constexpr int kNormal = 0, kOver = 1, kSelected = 2, kDisabled = 3;

class ToolPaneTest : public PaneTest {
protected:
    void SetUp() override
    {
        PaneTest::SetUp();
        // The manager is shared by all tests, so the stored placement is set again before the pane
        // is shown. 32767 in both coordinates is the mark that makes defaultPosition() centre the
        // pane on the main window.
        ZnModelessDialogManager& preferences = ZnModelessDialogManager::instance();
        preferences.setToolPalettePosition(32767, 32767);
        preferences.setToolPaletteDockPosition(1);
        makeMainFrame(100, 100, 1300, 700);
        // The hooks only record what a press asks for, so the tests compare command numbers
        // without running the commands.
        controller().performCommand = [this](int command) { commands.push_back(command); };
        controller().openSteadyStroke = [this] { ++steadyStrokeOpened; };
        controller().showPane();
        w32test::runUntilIdle();
        pane = controller().toolPane();
    }
    void TearDown() override
    {
        // The controller is a singleton that outlives the fixture, and the hooks capture this, so
        // they have to go before the fixture is destroyed.
        controller().performCommand = nullptr;
        controller().openSteadyStroke = nullptr;
        controller().hidePane();
        PaneTest::TearDown();
    }
    static ZnToolPaneController& controller() { return ZnToolPaneController::instance(); }

    // Returns -1 for an id without an item or a rep, a value that none of the four states uses.
    int state(int itemId)
    {
        kyUI::WindowLayoutItem* item = pane->findToolItem(itemId);
        return item && item->rep() ? item->rep()->state() : -1;
    }
    // The centre of a button in window coordinates.
    kyUI::Point centreOf(int itemId)
    {
        kyUI::WindowLayoutItem* item = pane->findToolItem(itemId);
        EXPECT_NE(item, nullptr) << itemId;
        // A missing item is reported above and then replaced by an empty rectangle, so the test
        // goes on instead of dereferencing null.
        const kyUI::Rectangle f = item ? item->frame() : kyUI::Rectangle();
        return kyUI::Point(f.x() + f.width() / 2, f.y() + f.height() / 2);
    }
    // Moves onto the button before pressing and never moves away, so the pointer still rests there
    // afterwards. That is why a momentary button reads kOver after a click.
    void click(int itemId, int clicks = 0)
    {
        const kyUI::Point p = centreOf(itemId);
        move(pane, p.x, p.y);
        press(pane, p.x, p.y, clicks);
        release(pane, p.x, p.y);
    }

    ZnToolPane* pane = nullptr;
    std::vector<int> commands;
    int steadyStrokeOpened = 0;
};

TEST_F(ToolPaneTest, EveryTableEntryBecomesAButtonOrANumberedSeparatorBetweenTheGrips)
{
    const ZnToolLayout& table = ZnToolLayout::instance();
    ASSERT_EQ(table.count(), 27);
    const std::vector<kyUI::WindowLayoutItem*>& items = pane->rootLayout()->children();
    // 27 table entries plus one grip at each end make 29 children.
    ASSERT_EQ(items.size(), 29u);
    EXPECT_EQ(items.front()->name(), "ToolPane.LeftGrip");
    EXPECT_EQ(items.back()->name(), "ToolPane.RightGrip");
    std::vector<int> separators;
    for (int position = 0; position < table.count(); ++position) {
        // The left grip takes index 0, so table position 0 sits at index 1.
        kyUI::WindowLayoutItem* item = items[size_t(position) + 1];
        const int id = table.idAt(position);
        if (id != ZnToolLayout::kSeparator) {
            EXPECT_EQ(item->name(), "ToolPane.tool_" + std::to_string(id));
            EXPECT_EQ(item->label(), table.toolTipAt(position).asUTF8());
            continue;
        }
        // A separator is a small layout holding a single line, and the number is carried by the
        // line's colour rep, not by the holder.
        auto* holder = static_cast<kyUI::WindowLayout*>(item);
        ASSERT_EQ(holder->children().size(), 1u);
        auto* colour = dynamic_cast<ZnPaneItemColorRep*>(holder->children()[0]->rep());
        ASSERT_NE(colour, nullptr);
        separators.push_back(colour->id());
        EXPECT_FALSE(holder->children()[0]->isHitTestable());
    }
    // With 27 entries the numbering starts at 271 and goes up by one for each of the four
    // separators, so 275 below finds nothing.
    EXPECT_EQ(separators, std::vector<int>({271, 272, 273, 274}));
    EXPECT_EQ(pane->findToolItem(272)->name(), "ToolPane.sep_272");
    EXPECT_EQ(pane->findToolItem(275), nullptr);
    // The grips' reps have ids apart from every button.
    int id = 0;
    ASSERT_TRUE(ZnToolPane::itemRepId(pane->leftGrip(), id));
    EXPECT_EQ(id, ZnToolPane::kLeftGripId);
    ASSERT_TRUE(ZnToolPane::itemRepId(pane->rightGrip(), id));
    EXPECT_EQ(id, ZnToolPane::kRightGripId);
}

TEST_F(ToolPaneTest, APressSelectsPerformsAndMovesTheFreeButtonByTheButtonsFlags)
{
    ASSERT_EQ(state(12), kSelected) << "Free shows selected from the start";
    // The steps run on one pane and each starts from the states the previous one left, so their
    // order matters. The second press on item 3 performs 612 instead of 503 only because the first
    // press had selected it.
    struct Step {
        int item;
        std::vector<int> commands;  // performed by this press
        int itemState;
        int freeState;
    } steps[] = {
        {3, {503}, kSelected, kNormal},     // Lasso Select, a tool: Free lets go
        {3, {612}, kNormal, kSelected},     // again: deselected, back to free drawing
        {13, {608}, kSelected, kNormal},    // Line, a stroke shape
        {13, {608}, kSelected, kNormal},    // stays selected and performs again
        {12, {612}, kSelected, kSelected},  // Free itself (Line stays until its tool says so)
        {12, {612}, kSelected, kSelected},  // stays selected
        {0, {532}, kOver, kSelected},       // Undo: momentary, only performs
        {8, {604}, kSelected, kSelected},   // Ruler: a guide that performs its command only
        {17, {504}, kOver, kSelected},      // Layers: momentary
    };
    for (const Step& s : steps) {
        // Cleared for each step, so the comparison sees this press alone.
        commands.clear();
        click(s.item);
        EXPECT_EQ(commands, s.commands) << "item " << s.item;
        EXPECT_EQ(state(s.item), s.itemState) << "item " << s.item;
        EXPECT_EQ(state(12), s.freeState) << "after item " << s.item;
    }
    // The controller counts as busy while a button's command runs; the mark must be gone once the
    // presses have returned.
    EXPECT_FALSE(controller().isBusy());
}

TEST_F(ToolPaneTest, APressOnASeparatorOrAGripPerformsNothing)
{
    const std::vector<kyUI::WindowLayoutItem*>& items = pane->rootLayout()->children();
    for (kyUI::WindowLayoutItem* item : items) {
        // rfind with position 0 tests for a prefix. It matches the holders, such as
        // "ToolPane.sep_271_layout", because the root's children are the holders and not the lines
        // inside them.
        if (item->name().rfind("ToolPane.sep_", 0) != 0 && item != pane->leftGrip())
            continue;
        const kyUI::Rectangle f = item->frame();
        move(pane, f.x() + f.width() / 2, f.y() + f.height() / 2);
        press(pane, f.x() + f.width() / 2, f.y() + f.height() / 2);
        release(pane, f.x() + f.width() / 2, f.y() + f.height() / 2);
    }
    EXPECT_TRUE(commands.empty());
}

TEST_F(ToolPaneTest, ToolSwitchesReachTheirButtonsAndToolsWithoutOneChangeNothing)
{
    // Tool ids and item ids are separate numberings: tool 8 lights item 3, while tool 13 lights
    // item 8. The cases build on each other; the shape's end leaves Free off, and it takes the
    // brush in the next case to select it again.
    struct Case {
        int toolId;
        bool on;
        int item;
        int itemState;
        int freeState;
    } cases[] = {
        {8, true, 3, kSelected, kNormal},     // lasso on
        {8, false, 3, kNormal, kSelected},    // lasso off: free again
        {17, true, 13, kSelected, kNormal},   // line shape
        {17, false, 13, kNormal, kNormal},    // a shape's end leaves Free to the next tool
        {0, true, 12, kSelected, kSelected},  // the brush: Free
        {13, true, 8, kSelected, kSelected},  // ruler guide keeps Free
        {13, false, 8, kNormal, kSelected},
    };
    for (const Case& c : cases) {
        controller().highlightTool(c.toolId, c.on);
        EXPECT_EQ(state(c.item), c.itemState) << "tool " << c.toolId << " " << c.on;
        EXPECT_EQ(state(12), c.freeState) << "tool " << c.toolId << " " << c.on;
    }
    // The eyedropper (3) and the marking-menu tool (1) have no button.
    std::vector<int> before;
    // Ids without a button read -1 in both snapshots, so they compare equal and do no harm.
    for (int id = 0; id <= 23; ++id)
        before.push_back(state(id));
    for (int tool : {1, 3, 9, 99}) {
        // Both directions are tried because switching a tool off can also select Free again, as
        // the lasso case above shows.
        controller().highlightTool(tool, true);
        controller().highlightTool(tool, false);
    }
    std::vector<int> after;
    for (int id = 0; id <= 23; ++id)
        after.push_back(state(id));
    EXPECT_EQ(after, before);
}

TEST_F(ToolPaneTest, WhileAButtonRunsItsCommandTheBrushSwitchLeavesFreeAlone)
{
    controller().highlightTool(8, true);  // lasso, Free off
    // This hook calls back into the controller while the press is still being handled, so
    // highlightTool() runs nested inside the button's own command.
    controller().performCommand = [](int) { ZnToolPaneController::instance().highlightTool(0, true); };
    click(3);  // deselects Lasso: performs 612, whose brush reports while busy
    EXPECT_EQ(state(3), kNormal);
    EXPECT_EQ(state(12), kSelected);
    // Selecting Line lets go of Free, so the click on Free that follows really has to select it.
    controller().highlightTool(17, true);  // Line
    click(12);                             // Free performs 612; the brush's report is ignored
    EXPECT_EQ(state(12), kSelected);
}

TEST_F(ToolPaneTest, UndoAndRedoFollowTheDocumentsUndoManagerAndADisabledButtonShowsNoRollover)
{
    // The undo manager belongs to the document, so the document has to exist before the controller
    // connects.
    ZnSketchDocumentHolder::createDocument();
    controller().connectUndoManager();
    kyUndo::Manager* manager = ZnSketchDocumentHolder::document()->undoManager();
    ASSERT_NE(manager, nullptr);
    // With nothing to undo or redo, both buttons start out disabled.
    EXPECT_EQ(state(0), kDisabled);
    EXPECT_EQ(state(1), kDisabled);

    // Both directions report success and touch nothing, so the command only gives the manager a
    // step to move between undo and redo.
    struct NoOp : kyUndo::Command {
        explicit NoOp(kyUndo::Group* group) : Command(group, "no-op") {}
        bool doIt() override { return true; }
        bool undoIt() override { return true; }
    };
    new NoOp(manager->newGroup("step", false));
    // The signal is emitted by hand after the command is added. The undoIt() call further down
    // needs no such help: the buttons follow it directly.
    manager->changed.emit<bool>(true);
    EXPECT_EQ(state(0), kNormal);
    EXPECT_EQ(state(1), kDisabled);
    ASSERT_TRUE(manager->undoIt(nullptr));
    EXPECT_EQ(state(0), kDisabled);
    EXPECT_EQ(state(1), kNormal);

    // Hovering the disabled Undo changes nothing; a press performs nothing.
    const kyUI::Point undo = centreOf(0);
    // updateRollover() leaves a disabled button as it is, so the state must not turn to kOver
    // here.
    move(pane, undo.x, undo.y);
    EXPECT_EQ(state(0), kDisabled);
    commands.clear();
    // The press is still noted as landing on Undo, but mousePressed() rejects a disabled button
    // before it reaches the controller.
    press(pane, undo.x, undo.y);
    release(pane, undo.x, undo.y);
    EXPECT_TRUE(commands.empty());
    // The enabled Redo lights up, and a press keeps its look.
    const kyUI::Point redo = centreOf(1);
    move(pane, redo.x, redo.y);
    EXPECT_EQ(state(1), kOver);
    press(pane, redo.x, redo.y);
    release(pane, redo.x, redo.y);
    EXPECT_EQ(commands, std::vector<int>({533}));
    EXPECT_EQ(state(1), kOver);
    // Leaving Redo for the disabled Undo keeps Undo disabled.
    move(pane, undo.x, undo.y);
    EXPECT_EQ(state(1), kNormal);
    EXPECT_EQ(state(0), kDisabled);
    ZnSketchDocumentHolder::closeDocument();
}

TEST_F(ToolPaneTest, ADoubleClickOnSteadyStrokeOpensItsWindowOnlyAndElsewhereActsAsASecondPress)
{
    const kyUI::Point p = centreOf(23);
    move(pane, p.x, p.y);
    press(pane, p.x, p.y);
    release(pane, p.x, p.y);
    commands.clear();
    // The first press has already toggled the button and its command was cleared above. This press
    // arrives as a double click, which opens the window and returns before the ordinary press
    // handling, so no command follows.
    press(pane, p.x, p.y, 2);
    release(pane, p.x, p.y);
    EXPECT_EQ(steadyStrokeOpened, 1);
    EXPECT_TRUE(commands.empty());

    const kyUI::Point lasso = centreOf(3);
    move(pane, lasso.x, lasso.y);
    press(pane, lasso.x, lasso.y);
    release(pane, lasso.x, lasso.y);
    // For other buttons the double click falls through to the ordinary press: the first press
    // selects the lasso with 503 and the second deselects it with 612.
    press(pane, lasso.x, lasso.y, 2);
    release(pane, lasso.x, lasso.y);
    EXPECT_EQ(commands, std::vector<int>({503, 612}));
    EXPECT_EQ(steadyStrokeOpened, 1);
}

TEST_F(ToolPaneTest, TheGripsAndTheBackgroundFollowTheDockEdgeAndTheCloseButtonOnlyShowsFloating)
{
    // The last case passes the top edge with docked false: the edge counts only while docked, so
    // the floating pictures are expected.
    struct Case {
        int edge;
        bool docked;
        const char* left;
        const char* rightOver;
        const char* background;
        bool closeShown;
    } cases[] = {
        {kyUI::DockTop, true, "toolbar_handleL_top.png", "toolbar_handleR_top_over.png", "tool_pane_background_top.png",
         false},
        {kyUI::DockBottom, true, "toolbar_handleL_bottom.png", "toolbar_handleR_bottom_over.png",
         "tool_pane_background_bottom.png", false},
        {kyUI::DockTop, false, "toolbar_handleL.png", "toolbar_handleR_over.png", "tool_pane_background.png", true},
    };
    for (const Case& c : cases) {
        // The attribute names the main window and the single edge that the pane compares against.
        ky::RefPtr<kyUI::DockAttribute> attribute(new kyUI::DockAttribute(mainWindow(), 0, c.edge));
        pane->onDockChanged(attribute.get(), c.docked);
        auto* left = static_cast<ZnPaneItemImageRep*>(pane->leftGrip()->rep());
        auto* right = static_cast<ZnPaneItemImageRep*>(pane->rightGrip()->rep());
        // Image names are indexed by state: 0 is normal, 1 over and 2 pressed.
        EXPECT_EQ(std::string(left->imageName(0).asUTF8()), c.left);
        EXPECT_EQ(std::string(right->imageName(1).asUTF8()), c.rightOver);
        EXPECT_EQ(std::string(right->imageName(2).asUTF8()), c.rightOver) << "pressed looks like over";
        EXPECT_EQ(std::string(pane->backgroundImage().asUTF8()), c.background);
        EXPECT_EQ(pane->closeButton()->isVisible(), c.closeShown);
        // The pane keeps its square corners whatever the dock state.
        const int* r = pane->style()->cornerRadii;
        EXPECT_EQ(r[0] + r[1] + r[2] + r[3], 0);
    }
}

TEST_F(ToolPaneTest, TheFirstStartDocksThePaneToTheTopOfTheMainWindowCentredAndRecordsTheEdge)
{
    const kyUI::Rectangle main = mainWindow()->frame();
    const kyUI::Rectangle f = pane->frame();
    // Halving the widths can land between whole units, so a difference of up to 1 is accepted.
    EXPECT_NEAR(f.x() + f.width() / 2, main.x() + main.width() / 2, 1.0);
    EXPECT_EQ(pane->dockCodeFor(mainWindow()), kyUI::DockTop);
    // Moving it records its place and dock edge.
    controller().movePaneBy(10, 0);
    int x = 0, y = 0;
    ZnModelessDialogManager::instance().toolPalettePosition(x, y);
    // The manager keeps whole numbers, so the frame's coordinate is cut to int before comparing.
    EXPECT_EQ(x, int(pane->frame().x()));
    EXPECT_EQ(ZnModelessDialogManager::instance().toolPaletteDockPosition(), pane->dockCodeFor(mainWindow()));
    // Only the top and bottom edges take it.
    EXPECT_TRUE(pane->dockStyle()->edgeMatches(mainWindow(), kyUI::DockTop));
    EXPECT_TRUE(pane->dockStyle()->edgeMatches(mainWindow(), kyUI::DockBottom));
    EXPECT_FALSE(pane->dockStyle()->edgeMatches(mainWindow(), kyUI::DockLeft));
    EXPECT_FALSE(pane->dockStyle()->edgeMatches(mainWindow(), kyUI::DockRight));
}

TEST_F(ToolPaneTest, ClosingIsARecordedToggleOfTheToolPaneAndAResetOfOtherKindsLeavesIt)
{
    // A stub for the registered tool pane editor. Closing goes through this interface, so the test
    // sees hide() being called while the real pane stays open.
    struct Editor : ZnEditorController {
        bool isShown() override { return shown; }
        void show() override { shown = true; }
        void hide() override { shown = false; }
        bool shown = true;
    } editor;
    ZnEditorControllers::installed().toolPane = &editor;
    controller().closeRequested();
    EXPECT_FALSE(editor.shown);
    // The registry is shared and holds a pointer to a local variable, so it is emptied before
    // editor goes out of scope.
    ZnEditorControllers::installed().toolPane = nullptr;

    // The real pane is still shown because the close request went to the stub; the reset checks
    // below depend on that.
    ASSERT_TRUE(controller().isPaneShown());
    controller().afterReset(ZnModelessDialogManager::kBrushes);
    EXPECT_TRUE(controller().isPaneShown());
    // Only the stored visibility changes here. The pane itself closes when a reset of the kTools
    // kind applies the stored value, whereas the kBrushes reset above left it alone.
    ZnModelessDialogManager::instance().setToolPaletteVisible(false);
    controller().afterReset(ZnModelessDialogManager::kTools);
    EXPECT_FALSE(controller().isPaneShown());
}

}  // namespace
