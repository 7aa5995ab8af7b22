// The brush pane's controller on the real brush library: which brush change
// reloads the cells or the brush editor, brush selection as one recorded
// action, the refresh after a command of the set menu, resets, the quick
// brushes that may not be deleted, and what the pane is fed.
#include "panes/brush_pane/brush_pane_controller.h"

#include "brushes/apply/brush_application.h"
#include "brushes/library/brush_library.h"
#include "foundation/core/program_clock.h"
#include "panes/brush_pane/brush_pane_link.h"
#include "platform/w32/testing/w32test.h"
#include "services/actions/action.h"
#include "services/actions/action_manager.h"
#include "tools/brush/brush_selection.h"
#include "ui/win32/win_factory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Stands in for the pane by counting calls. It has neither a pane nor a window to offer, so the
// controller is tested without any window.
struct RecordingLink : ZnBrushPaneLink {
    ZnPane* pane() override { return nullptr; }
    w32::HWND nativeWindow() override { return nullptr; }
    void refreshBrush(int) override { ++cellRefreshes; }
    // Keeps the id together with the flag, so tests can tell a selection shown at once from one
    // shown later.
    void selectBrush(int brushId, bool updateNow) override { shown.push_back({brushId, updateNow}); }
    void refreshPreview() override { ++previews; }
    void hideLibrary() override { ++libraryClosed; }
    void reloadLibrary() override { ++reloads; }
    void refresh() override { ++rebuilds; }
    void relayout() override { ++relayouts; }
    void selectGroupAt(int index) override { selectedGroups.push_back(index); }
    kyUI::Rectangle paletteFrame() override { return kyUI::Rectangle(0, 160, 83, 391); }

    int cellRefreshes = 0, previews = 0, libraryClosed = 0, reloads = 0, rebuilds = 0, relayouts = 0;
    std::vector<std::pair<int, bool>> shown;
    std::vector<int> selectedGroups;
};

struct CountingBrushUI : ZnBrushUIPort {
    void refreshBrushEditor() override { ++editorReloads; }
    int editorReloads = 0;
};

// The set menu with its modal run scripted.
class ScriptedMenu : public ZnBrushMM {
public:
    using ZnBrushMM::ZnBrushMM;
    // The value the next menu run returns; -1 stands for a cancelled menu.
    int answer = -1;

protected:
    int choose(int, int) override { return answer; }
};

// The library, the controller and the action manager are singletons that outlive a test, so the
// fixture connects its own link, port and menu and takes the link and port away again. Changes to
// the library carry over, which is why tests compare with counts they read themselves.
class BrushPaneControllerTest : public ::testing::Test {
protected:
    BrushPaneControllerTest()
    {
        factory = new kyUI::WinFactory;
        if (library().commandMap().empty())
            library().buildDefaultGroups();
        if (library().quickGroupCount() == 0)
            library().buildDefaultQuickGroup();
        setBrushUIPort(&ui);
        controller().setPaneLink(&link);
        auto menu = std::make_unique<ScriptedMenu>(controller());
        // The plain pointer is taken before the menu moves into the controller, so that tests can
        // still script it.
        scripted = menu.get();
        controller().setBrushMenu(std::move(menu));
        kyActionManager::instance().startRecording();
    }
    ~BrushPaneControllerTest() override
    {
        kyActionManager::instance().stopRecording();
        kyActionManager::instance().clearRecording();
        // The link and the port are members of this fixture, so the controller must not keep
        // pointers to them after it is gone.
        controller().setPaneLink(nullptr);
        setBrushUIPort(nullptr);
        unsetenv("QMP_SHOW_PALETTE_UI");
    }

    static ZnBrushLibrary& library() { return ZnBrushLibrary::instance(); }
    static ZnBrushPaneController& controller() { return ZnBrushPaneController::instance(); }

    // Counts the recorded actions of one type since the fixture started recording.
    int recorded(const char* type)
    {
        int count = 0;
        for (kyAction* action : kyActionManager::instance().recordingList())
            if (std::string(action->typeName().c_str()) == type)
                ++count;
        return count;
    }

    // Timers follow this clock, so time passes only when a test advances it.
    kyOS::ScopedManualClock clock;
    ky::RefPtr<kyUI::WinFactory> factory;
    RecordingLink link;
    CountingBrushUI ui;
    ScriptedMenu* scripted = nullptr;
};

}  // namespace

// An edited brush reloads its cell, whether or not the change came from the editor. An unedited
// one reloads the editor only if the change came from elsewhere and the palette is not forced by
// the environment variable.
TEST_F(BrushPaneControllerTest, ABrushChangeReloadsTheCellsOrTheEditorAsItsFlagsSay)
{
    struct Case {
        bool brushEdited, fromEditor, paletteForced;
        int cellRefreshes, editorReloads;
    } cases[] = {
        {true, false, false, 1, 0},  {true, true, false, 1, 0},  {false, true, false, 0, 0},
        {false, false, false, 0, 1}, {false, false, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.brushEdited << c.fromEditor << c.paletteForced);
        if (c.paletteForced)
            setenv("QMP_SHOW_PALETTE_UI", "1", 1);
        // The counters start from zero for each case, since the expected values are not
        // cumulative.
        link = RecordingLink();
        ui.editorReloads = 0;
        controller().onCurrentBrushChanged(c.brushEdited, c.fromEditor);
        // Cleared before the checks, because a failing ASSERT would leave the test here with the
        // variable still set.
        unsetenv("QMP_SHOW_PALETTE_UI");
        EXPECT_EQ(link.cellRefreshes, c.cellRefreshes);
        EXPECT_EQ(ui.editorReloads, c.editorReloads);
        ASSERT_EQ(link.shown.size(), 1u) << "the current brush is shown";
        EXPECT_FALSE(link.shown[0].second);
        EXPECT_EQ(link.previews, 1);
    }
}

// Selecting a brush of set 1 also has to move the palette to that set, although only the brush is
// passed in.
TEST_F(BrushPaneControllerTest, SelectingABrushRecordsOneChangeOfBrush)
{
    const int brush = library().commandAt(1, 2);
    controller().selectBrush(brush);
    EXPECT_EQ(recorded("ChangeBrush"), 1);
    EXPECT_EQ(currentBrushCommand(), brush);
    EXPECT_EQ(controller().palette().currentBrush(), brush);
    EXPECT_EQ(controller().palette().currentBrushSet(), 1);
}

TEST_F(BrushPaneControllerTest, APerformedSetCommandRefreshesThePaneOnceAfterFiftyMilliseconds)
{
    // Makes set 0 the palette's set, which the last checks expect to be selected again after the
    // refresh.
    controller().selectBrush(library().commandAt(0, 0));
    const int sets = library().groupCount();

    scripted->answer = -1;
    EXPECT_EQ(controller().runBrushSetMenu(100, 100), -1);
    // Advancing 200 ms goes well past the 50 ms delay, so a timer started by mistake would show up
    // here.
    w32test::advanceAndRun(clock.clock(), 200);
    EXPECT_EQ(link.reloads, 0) << "a cancelled menu starts no refresh";

    scripted->answer = ZnBrushMM::kNewSet;
    EXPECT_EQ(controller().runBrushSetMenu(100, 100), ZnBrushMM::kNewSet);
    EXPECT_EQ(library().groupCount(), sets + 1) << "the command was performed";
    // The first step ends at 40 ms, before the refresh is due, and the next at 60 ms, after it.
    // The 500 ms that follow show that the timer does not repeat.
    w32test::advanceAndRun(clock.clock(), 40);
    EXPECT_EQ(link.reloads, 0);
    w32test::advanceAndRun(clock.clock(), 20);
    EXPECT_EQ(link.reloads, 1);
    w32test::advanceAndRun(clock.clock(), 500);
    EXPECT_EQ(link.reloads, 1) << "once";
    EXPECT_EQ(link.selectedGroups, (std::vector<int>{0})) << "the palette's set stays selected";
    ASSERT_FALSE(link.shown.empty());
    EXPECT_TRUE(link.shown.back().second) << "shown at once";
}

TEST_F(BrushPaneControllerTest, QuickBrushesAndSetsHoldingThemAreNotDeleted)
{
    // A new set after set 0 gets index 1. The copy made next is its only brush, so the set's
    // deletability depends on that brush alone.
    library().insertGroupAfter(kyString::IString(), 0);
    int id = 0;
    library().duplicateBrush(0, id, 1, -1, false, true);
    controller().selectBrush(id);
    EXPECT_TRUE(controller().canDeleteBrush());
    EXPECT_TRUE(controller().canDeleteBrushSet());
    EXPECT_TRUE(scripted->isEnabled(ZnBrushMM::kDeleteBrush));

    ASSERT_GT(library().quickGroupCount(), 0);
    // Puts the copy in the place of the first quick brush. From then on neither the brush nor the
    // set that holds it may be deleted, and the menu entries follow.
    ASSERT_TRUE(controller().placeQuickBrush(id, library().quickCommandAt(0)));
    EXPECT_FALSE(controller().canDeleteBrush());
    EXPECT_FALSE(controller().canDeleteBrushSet());
    EXPECT_FALSE(scripted->isEnabled(ZnBrushMM::kDeleteBrush));
    EXPECT_FALSE(scripted->isEnabled(ZnBrushMM::kDeleteSet));
    EXPECT_FALSE(controller().placeQuickBrush(id, 123456)) << "the target is no quick brush";
}

// The counters run on through both notifications. After the second, rebuilds is still 1 and
// relayouts has become 1, so each reset does one of the two and not both.
TEST_F(BrushPaneControllerTest, ResetsRebuildOrReplaceThePane)
{
    controller().selectBrush(library().commandAt(1, 1));
    kyPreferenceResetEventHandler::notifyAll(1);
    EXPECT_EQ(link.rebuilds, 1);
    EXPECT_EQ(currentBrushCommand(), 0) << "the default brush after a palette reset";
    EXPECT_EQ(link.relayouts, 0);
    kyPreferenceResetEventHandler::notifyAll(16);
    EXPECT_EQ(link.rebuilds, 1);
    EXPECT_EQ(link.relayouts, 1);
}

// Checks the records against the library itself: one per quick brush and one per set, in the
// library's order where single entries are compared.
TEST_F(BrushPaneControllerTest, ThePaneIsFedTheQuickBrushesAndEverySet)
{
    std::vector<ZnBrushInfo> quick;
    controller().getQuickAccessBrushes(quick, true);
    ASSERT_EQ(int(quick.size()), library().quickGroupCount());
    ASSERT_FALSE(quick.empty());
    EXPECT_EQ(int(quick[0].commandId), library().quickCommandAt(0));
    EXPECT_EQ(quick[0].displayName, library().brushDisplayName(library().quickCommandAt(0)));

    std::vector<ZnBrushSetInfo> sets;
    EXPECT_TRUE(controller().getBrushGroups(sets));
    ASSERT_EQ(int(sets.size()), library().groupCount());
    EXPECT_EQ(int(sets[1].items.size()), library().groupSize(1));

    controller().onPenDown();
    EXPECT_EQ(link.libraryClosed, 1) << "a press on the canvas closes the library";
}
