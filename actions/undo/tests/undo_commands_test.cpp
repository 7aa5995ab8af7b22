// The layer, block and proxy commands on a real stack: what each redo and
// undo changes, the groups their operations open, and the canvas redraws a
// block pair leaves.
#include "actions/undo/layer_commands.h"
#include "actions/undo/layer_ui_port.h"
#include "actions/undo/perform_command.h"
#include "actions/undo/undo_actions.h"
#include "actions/undo/undo_document_port.h"
#include "canvas/document/view_commands.h"

#include "canvas/testing/test_view_controller.h"
#include "paintcore/layers/layer_stack.h"
#include "paintcore/manager/paint_manager.h"
#include "paintcore/testing/fake_paint_core_host.h"
#include "services/actions/action_registry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

using paintcore::PaintManager;

namespace {

// Counts marks whatever value is passed, and keeps the undo flag where LoggedCommand can read it
// during an undo.
struct Document : ZnUndoDocumentPort {
    kyUndo::Manager* undoManager() override { return kyUndo::Manager::global(); }
    void setModified(bool) override { ++marks; }
    void setUndoInProgress(bool on) override { undoing = on; }
    int marks = 0;
    bool undoing = false;
};

// Each test gets a new layer stack with a layer added, an empty undo manager and a registered
// document. The destructor deletes the manager with its commands while the host and the document,
// as members, still exist.
class UndoCommands : public ::testing::Test {
protected:
    UndoCommands()
    {
        PaintManagerServices::install(&paint);
        paint.CreateLayerStack(nullptr);
        stack = paint.GetCurrentLayerStack();
        stack->AddLayer(nullptr, nullptr, false, false, 0, false, 0, paintcore::LayerStack::kCurrent, false, 0, 0,
                        false);
        kyUndo::Manager::setGlobal(kyUndo::Manager::create());
        setUndoDocument(&document);
    }
    ~UndoCommands() override
    {
        setUndoDocument(nullptr);
        kyUndo::Manager::setGlobal(nullptr);
    }
    kyUndo::Manager& undo() { return *kyUndo::Manager::global(); }
    int current() { return paint.GetCurrentLayerPosition(-2); }

    paintcore_testing::FakePaintCoreHost host;
    PaintManager& paint = PaintManager::Instance();
    paintcore::LayerStack* stack = nullptr;
    Document document;
};

TEST_F(UndoCommands, ShowingAFullyTransparentCurrentLayerRaisesItsOpacity)
{
    const int layer = current();
    // Hidden and at opacity 0: showing the current layer in this state is the one case in which
    // the command also raises the opacity.
    paint.SetLayerVisible(0, layer, -2, 1);
    paint.SetLayerOpacity(0.0f, layer, -2);
    ASSERT_TRUE(performHideLayer(false, layer));
    EXPECT_TRUE(paint.IsLayerVisible(layer, -2));
    EXPECT_EQ(paint.GetLayerOpacity(layer, -2), 1.0f);
    EXPECT_STREQ(undo().groupAt(-1)->name(), "HideLayer");
    // Takes back both parts of the change, the visibility and the opacity, which returns from 1 to
    // 0.
    ZnUndoAction().perform();
    EXPECT_FALSE(paint.IsLayerVisible(layer, -2));
    EXPECT_EQ(paint.GetLayerOpacity(layer, -2), 0.0f);
    ZnRedoAction().perform();
    EXPECT_EQ(paint.GetLayerOpacity(layer, -2), 1.0f);

    // A middle value, so that either a raise to 1 or a lowering to 0 by the hide command or its
    // undo would be noticed.
    paint.SetLayerOpacity(0.5f, layer, -2);
    ASSERT_TRUE(performHideLayer(true, layer));
    ZnUndoAction().perform();
    EXPECT_EQ(paint.GetLayerOpacity(layer, -2), 0.5f) << "hiding never touches the opacity";
}

TEST_F(UndoCommands, TransparencyLockAndPreserveGoBackAndForth)
{
    const int layer = current();
    paint.SetLayerOpacity(0.8f, layer, -2);
    // The equal pair is turned down before a group is made; otherwise the user would get an undo
    // step that does nothing.
    EXPECT_FALSE(performLayerTransparency(0.8f, 0.8f, layer, nullptr, false));
    EXPECT_EQ(undo().groupCount(false), 0) << "equal opacities add nothing";
    ASSERT_TRUE(performLayerTransparency(0.25f, 0.8f, layer, nullptr, false));
    EXPECT_EQ(paint.GetLayerOpacity(layer, -2), 0.25f);
    ASSERT_TRUE(performPreserveTransparency(true, layer));
    EXPECT_NE(paint.GetPreserveTransparency(layer, -2), 0);
    // The two changes are separate steps. This undo takes back the newer one, the preserve
    // setting, and the next one the opacity.
    ZnUndoAction().perform();
    EXPECT_EQ(paint.GetPreserveTransparency(layer, -2), 0);
    ZnUndoAction().perform();
    EXPECT_EQ(paint.GetLayerOpacity(layer, -2), 0.8f);
    EXPECT_STREQ(undo().groupAt(0)->name(), "LayerTransparency");
    // Two changes and two undos. Setting the opacity directly on the paint manager and the refused
    // equal pair add no mark.
    EXPECT_EQ(document.marks, 4);
}

TEST_F(UndoCommands, RenameWritesTheNameFlagBitsAndImage)
{
    const int layer = current();
    const int handle = paint.GetLayerHandle(layer, -2);
    // Bit 0x01 is set as one that a label does not cover: a rename may change 0x80 and 0x20 and
    // has to carry the others over.
    paint.SetLayerFlags(paint.GetLayerFlags(handle, -2) | 0x80 | 0x01, handle, -2);
    paint.SetLayerName("Sky", layer, -2);
    ZnLayerLabel before{true, false, u"Sky", ilImageRef()};
    ZnLayerLabel after = before;
    after.thumbnailVisible = true;  // only the thumbnail bit changes
    ASSERT_TRUE(performRenameLayer(after, before, layer));
    std::uint32_t flags = paint.GetLayerFlags(handle, -2);
    EXPECT_EQ(flags & 0x20, 0x20u);
    EXPECT_EQ(flags & 0x80, 0x80u);
    EXPECT_EQ(flags & 0x01, 0x01u) << "other bits stay";
    EXPECT_STREQ(paint.GetLayerName(layer, -2), "Sky");
    after.name = u"Gr\u00fcn";
    ASSERT_TRUE(performRenameLayer(after, before, layer));
    // The name is UTF-16 in the label and UTF-8 in the paint core, so the single unit 00fc arrives
    // as the two bytes c3 bc.
    EXPECT_STREQ(paint.GetLayerName(layer, -2), "Gr\xc3\xbcn");
    // Both renames were given the same old label, so either undo writes the name "Sky" and clears
    // the thumbnail bit.
    ZnUndoAction().perform();
    ZnUndoAction().perform();
    EXPECT_EQ(paint.GetLayerFlags(handle, -2) & 0x20, 0u);
    EXPECT_STREQ(undo().groupAt(0)->name(), "RenameLayer");
}

TEST_F(UndoCommands, ChangingTheCurrentLayerMarksItsRow)
{
    struct Rows : ZnLayerUIPort {
        void setUpdatesBlocked(bool) override {}
        void refresh() override {}
        void selectLayerRow(int position) override { rows.push_back(position); }
        std::vector<int> rows;
    } ui;
    setLayerUI(&ui);
    const int top = current();
    // Positions count from 1 at the top, so top + 1 is the next layer down.
    ASSERT_TRUE(performChangeLayer(top, top + 1, nullptr));
    EXPECT_EQ(current(), top + 1);
    ZnUndoAction().perform();
    EXPECT_EQ(current(), top);
    // The undo selects a row as well, so the marked row follows the current layer in both
    // directions.
    EXPECT_EQ(ui.rows, (std::vector<int>{top + 1, top}));
    // The port is a local and the fixture's destructor does not clear it, so it has to be removed
    // before it goes out of scope.
    setLayerUI(nullptr);
}

TEST_F(UndoCommands, ABlockRedrawPairRedrawsOnceAtTheEnd)
{
    TestViewController view;
    struct Case {
        bool redrawOnUnblock;
        int redrawsEachWay;
    };
    for (const Case& c : {Case{true, 1}, Case{false, 0}}) {
        kyUndo::Group* group = undo().newGroup("Scale", false);
        // The operation's order is block, change, unblock. Undo runs it backwards and ends at this
        // command, which then does the unblocking; that is why both commands of the pair carry the
        // same redraw choice.
        auto* block = new ZnBlockRedrawCommand(group, true, c.redrawOnUnblock);
        block->performDoIt();
        auto* lock = new ZnLockLayerCommand(group, true, current());
        lock->performDoIt();
        auto* unblock = new ZnBlockRedrawCommand(group, false, c.redrawOnUnblock);
        EXPECT_TRUE(view.blocked);
        unblock->performDoIt();
        EXPECT_FALSE(view.blocked);
        // Cleared before each direction, so that the undo's redraws and the redo's are counted
        // separately: one each with the redraw asked for, none without.
        view.redraws = 0;
        ZnUndoAction().perform();
        EXPECT_EQ(view.redraws, c.redrawsEachWay);
        EXPECT_FALSE(view.blocked) << "the undo ends with the block command's undo";
        view.redraws = 0;
        ZnRedoAction().perform();
        EXPECT_EQ(view.redraws, c.redrawsEachWay);
    }
    // A switch for one use: the next unblock leaves out its redraw although its argument asks for
    // one, and clears the switch so that later unblocks redraw again.
    ZnBlockRedrawCommand::skipNextUnblockRedraw = true;
    view.redraws = 0;
    // A temporary in no group, run directly through doIt, so no undo step is left behind.
    ZnBlockRedrawCommand(nullptr, false, true).doIt();
    EXPECT_EQ(view.redraws, 0);
    EXPECT_FALSE(ZnBlockRedrawCommand::skipNextUnblockRedraw);
}

TEST_F(UndoCommands, LayerUIBlockCommandsCountBothWays)
{
    kyUndo::Group* group = undo().newGroup("Select", false);
    // Without a group no command is made and nothing is blocked: the count is 1, not 2, after the
    // next call.
    EXPECT_FALSE(addBlockLayerEditorUpdateCommand(nullptr, true));
    ASSERT_TRUE(addBlockLayerEditorUpdateCommand(group, true));
    EXPECT_EQ(layerUIBlockCount(), 1);
    // The command's name depends on its direction, and index -1 is the newest command of the
    // group.
    EXPECT_STREQ(group->commandAt(-1)->name(), "BlockUpdate");
    ASSERT_TRUE(addBlockLayerEditorUpdateCommand(group, false));
    EXPECT_STREQ(group->commandAt(-1)->name(), "UnBlockUpdate");
    EXPECT_EQ(layerUIBlockCount(), 0);
}

TEST_F(UndoCommands, ProxyCommandsEnterOnceAndLeaveOnce)
{
    kyUndo::Group* group = undo().newGroup("Select", false);
    ASSERT_TRUE(addEnterProxyCommand(group, true));
    EXPECT_TRUE(paint.IsInProxy(-2));
    EXPECT_STREQ(group->commandAt(-1)->name(), "BeginProxy");
    // Entering is not counted the way layer user interface blocks are: after two enters a single
    // leave ends the proxy.
    ASSERT_TRUE(addEnterProxyCommand(group, true));
    EXPECT_TRUE(paint.IsInProxy(-2));
    ASSERT_TRUE(addEnterProxyCommand(group, false));
    EXPECT_FALSE(paint.IsInProxy(-2));
    // A leave outside the proxy still succeeds and changes nothing.
    ASSERT_TRUE(addEnterProxyCommand(group, false));
    EXPECT_FALSE(paint.IsInProxy(-2));
}

// A command that logs its undo with the document's undo flag, and whose
// undo may fail.
class LoggedCommand : public kyUndo::Command {
public:
    LoggedCommand(kyUndo::Group* group, const char* name, const Document& document, std::vector<std::string>& log,
                  bool undoes = true)
        : Command(group, name), document(document), log(log), undoes(undoes)
    {}
    bool doIt() override { return true; }
    bool undoIt() override
    {
        // Written before the result is answered, so an undo that fails appears in the log too.
        log.push_back(std::string(name()) + (document.undoing ? " undone" : " undone outside Undo"));
        return undoes;
    }

private:
    const Document& document;
    // A local of the test body. Just undoIt uses it, so the fixture can delete the commands after
    // the log is gone.
    std::vector<std::string>& log;
    bool undoes;
};

TEST_F(UndoCommands, ATakeBackUndoesTheDoneCommandsFromTheFirstNewestFirst)
{
    std::vector<std::string> log;
    kyUndo::Group* group = undo().newGroup("Step", false);
    for (const char* name : {"kept", "first", "second"})
        (new LoggedCommand(group, name, document, log))->performDoIt();
    // performDoIt is not called, so this command is not done: the take-back removes it without
    // running its undo.
    new LoggedCommand(group, "made, never done", document, log);
    (new LoggedCommand(group, "third", document, log))->performDoIt();
    // The group holds kept, first, second, the undone one and third at indexes 0 to 4. The loop
    // runs from 4 down to 1, skips the undo at 3, and leaves index 0 in place.
    takeBackUndoCommands(group, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"third undone", "second undone", "first undone"}));
    EXPECT_FALSE(document.undoing);
    ASSERT_EQ(group->commandCount(), 1);
    EXPECT_STREQ(group->commandAt(0)->name(), "kept");
    EXPECT_TRUE(group->isValid());
    EXPECT_EQ(undo().groupCount(false), 1) << "the group stays";
}

TEST_F(UndoCommands, ACommandThatCannotBeTakenBackLeavesItsGroupInvalid)
{
    std::vector<std::string> log;
    kyUndo::Group* group = undo().newGroup("Step", false);
    (new LoggedCommand(group, "first", document, log))->performDoIt();
    (new LoggedCommand(group, "stuck", document, log, false))->performDoIt();
    // "stuck" is the newest, so its undo runs first and answers false. That makes the group
    // invalid, yet "first" is still taken back.
    takeBackUndoCommands(group, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"stuck undone", "first undone"}));
    // The command whose undo failed is removed along with the other; what remains of the failure
    // is the group's invalid state.
    EXPECT_EQ(group->commandCount(), 0);
    EXPECT_FALSE(group->isValid());
}

TEST_F(UndoCommands, AWithdrawnGroupLeavesNoStepWhenItIsTheNewest)
{
    std::vector<std::string> log;
    kyUndo::Group* older = undo().newGroup("Older", false);
    (new LoggedCommand(older, "older", document, log))->performDoIt();
    kyUndo::Group* newest = undo().newGroup("Newest", false);
    (new LoggedCommand(newest, "newest", document, log))->performDoIt();
    // The group is emptied and, being the newest, deleted, so the pointer must not be used after
    // this call.
    withdrawUndoGroup(newest);
    EXPECT_EQ(log, std::vector<std::string>{"newest undone"});
    ASSERT_EQ(undo().groupCount(false), 1);
    EXPECT_EQ(undo().groupAt(-1), older);
    // One that is no longer the newest is emptied but stays in its place.
    undo().newGroup("Later", false);
    withdrawUndoGroup(older);
    EXPECT_EQ(log, (std::vector<std::string>{"newest undone", "older undone"}));
    // "Older" and "Later" are both still there: the newest group is now "Later", so the withdrawn
    // one is not deleted.
    EXPECT_EQ(undo().groupCount(false), 2);
    EXPECT_EQ(older->commandCount(), 0);
    // newUndoGroup answers null without a manager, and an operation can pass that on here
    // unchecked.
    withdrawUndoGroup(nullptr);
}

TEST_F(UndoCommands, WithoutAnUndoManagerNothingIsMade)
{
    kyUndo::Manager::setGlobal(nullptr);
    // newUndoGroup has no manager to ask, so performCommand returns before it constructs a
    // command. The layer staying visible below shows that a change which could not be undone is
    // not made at all.
    EXPECT_FALSE(performLockLayer(true, current()));
    EXPECT_FALSE(performHideLayer(true, current()));
    EXPECT_TRUE(paint.IsLayerVisible(current(), -2));
}

// Uses no fixture: registering the two actions and creating them by name needs neither a document
// nor an undo manager.
TEST(UndoActionNames, RegisteredUnderUndoAndRedo)
{
    registerUndoActions();
    std::unique_ptr<kyAction> undo(kyActionRegistry::instance().createActionWithoutProperties("Undo"));
    std::unique_ptr<kyAction> redo(kyActionRegistry::instance().createActionWithoutProperties("Redo"));
    // The casts check the concrete types, so two names registered the wrong way round would fail
    // here.
    ASSERT_NE(dynamic_cast<ZnUndoAction*>(undo.get()), nullptr);
    ASSERT_NE(dynamic_cast<ZnRedoAction*>(redo.get()), nullptr);
    EXPECT_STREQ(undo->typeName().c_str(), "Undo");
}

}  // namespace
