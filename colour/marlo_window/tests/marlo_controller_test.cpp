// The controller's picks, drops and resets, through a recording host.
#include "colour/marlo_window/tests/marlo_window_support.h"
#include "services/preferences/user_preference.h"

namespace {

// Runs a controller that has no window through picks, drops, foreign colour changes and resets,
// and reads the outcome from three places: the shared colour library, the stored preferences and
// the recording host. A pick goes through select, which moves the library's current entry, stores
// the id and submits the colour to the host. A drop then acts on whatever was picked last, so each
// drop is preceded by a select naming the colour and the panel it came from. Redraws are only
// counted here, not performed.
class MarloController : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The library has to be there before the controller, whose constructor already looks up
        // the stored pick in it.
        programLibrary();
        ZnMarloLibraryController::setHost(&host);
        controller = std::make_unique<RecordingController>();
    }
    // The host is a fixture member registered by raw pointer, so the registration must end before
    // the fixture is destroyed.
    void TearDown() override { ZnMarloLibraryController::setHost(nullptr); }
    ZnMarloColorLibrary& colors() { return programLibrary(); }
    // The result of valueFor is dereferenced unchecked, so the preference must be registered
    // before this is called.
    int initialId() { return *kyUserPreferenceInt::valueFor(u"InitialMarloID"); }
    // Custom copies of the first three colours of the first set.
    std::vector<int> threeCustom()
    {
        std::vector<int> ids;
        // The copies are appended in order, so ids[i] is also the entry at position i until a drop
        // moves something.
        for (int i = 0; i < 3; ++i)
            ids.push_back(colors().addCustomCopy(standardId(0, i))->commandId());
        return ids;
    }

    RecordingHost host;
    std::unique_ptr<RecordingController> controller;
};

}  // namespace

TEST_F(MarloController, APressPicksTheColourOnceAndStoresThePick)
{
    const int id = standardId(2, 3, u"Design");
    controller->select(id, 1);
    ASSERT_EQ(host.colors.size(), 1u);
    EXPECT_TRUE(host.colors[0] == colors().findEntryByCommandId(id, true)->color());
    EXPECT_EQ(host.owners[0], controller.get());
    EXPECT_EQ(host.toolChoices, 1);
    EXPECT_EQ(colors().currentEntry()->commandId(), id);
    // The pick lies in Design, so the library has to switch to that category as well.
    EXPECT_EQ(colors().categoryMode, 2);
    EXPECT_EQ(initialId(), id);
    // The group preference holds the panel number given as the second argument of select.
    EXPECT_EQ(*kyUserPreferenceInt::valueFor(u"InitialMarloGroupID"), 1);
    // The current colour again: no second change.
    controller->select(id, 1);
    EXPECT_EQ(host.colors.size(), 1u);
    // A tab or bar id changes nothing in the model.
    controller->select(0xFFFFC3, 1);
    EXPECT_EQ(colors().currentEntry()->commandId(), id);
    EXPECT_EQ(initialId(), id);
}

TEST_F(MarloController, TheStoredPickComesBackAtConstruction)
{
    const int id = standardId(4, 1);
    *kyUserPreferenceInt::registerOrGet(u"InitialMarloID", -1) = id;
    *kyUserPreferenceInt::registerOrGet(u"InitialMarloGroupID", 0) = 3;
    // A second controller is needed because the fixture's own was constructed before the
    // preferences were written.
    RecordingController restored;
    EXPECT_EQ(restored.selectedId(), id);
    EXPECT_EQ(restored.selectedPanelId(), 3);
    EXPECT_EQ(colors().currentEntry()->commandId(), id);
    // An id that names no colour leaves no selection.
    *kyUserPreferenceInt::registerOrGet(u"InitialMarloID", -1) = 99;
    RecordingController stale;
    EXPECT_EQ(stale.selectedId(), -1);
    // The previous controller had made a colour current, so the failed lookup must clear the
    // library's entry too.
    EXPECT_EQ(colors().currentEntry(), nullptr);
}

TEST_F(MarloController, AForeignColourChangeClearsTheSelectionItsOwnDoesNot)
{
    controller->select(standardId(0, 0), 1);
    // Both calls pass the same colour, so the owner pointer alone decides. The controller passes
    // itself as owner when it submits a pick, and must not clear its selection when that change
    // comes back.
    controller->onColorChanged(kyColorRGBA(1, 0, 0, 1), controller.get());
    EXPECT_NE(colors().currentEntry(), nullptr);
    EXPECT_EQ(controller->rebuilds, 0);
    controller->onColorChanged(kyColorRGBA(1, 0, 0, 1), &host);
    EXPECT_EQ(colors().currentEntry(), nullptr);
    EXPECT_EQ(controller->selectedId(), -1);
    EXPECT_EQ(initialId(), -1);
    EXPECT_EQ(controller->rebuilds, 1);
    // Nothing selected: nothing to clear.
    controller->onColorChanged(kyColorRGBA(1, 0, 0, 1), &host);
    EXPECT_EQ(controller->rebuilds, 1);
}

TEST_F(MarloController, DroppingACustomColourOnAnotherSwapsThem)
{
    const std::vector<int> ids = threeCustom();
    controller->select(ids[0], 3);
    controller->drop(ids[2], 3);
    const ZnMarloColorSet* custom = colors().findSet(u"Custom");
    // Positions 0 and 2 trade entries, and the ids travel with the entries.
    EXPECT_EQ(custom->entryAt(0)->commandId(), ids[2]);
    EXPECT_EQ(custom->entryAt(2)->commandId(), ids[0]);
    EXPECT_EQ(controller->rebuilds, 1);
    // On itself: nothing.
    controller->drop(ids[0], 3);
    EXPECT_EQ(controller->rebuilds, 1);
}

TEST_F(MarloController, DroppingAStandardColourOnTheCustomPanelCopiesIt)
{
    const std::vector<int> ids = threeCustom();
    const int source = standardId(1, 0);
    controller->select(source, 1);
    controller->drop(ids[1], 3);
    const ZnMarloColorSet* custom = colors().findSet(u"Custom");
    // Three colours become four: the copy takes index 1 without replacing the colour it was
    // dropped on.
    ASSERT_EQ(custom->entryCount(), 4);
    ZnMarloColorEntry* copy = custom->entryAt(1);
    EXPECT_EQ(colors().currentEntry(), copy);
    EXPECT_EQ(controller->selectedId(), copy->commandId());
    // The selection follows the copy, from panel 1 to panel 3.
    EXPECT_EQ(controller->selectedPanelId(), 3);
    EXPECT_EQ(copy->baseColorName(), colors().findEntryByCommandId(source, true)->presetName());
    // On an empty place of the panel: appended.
    controller->select(standardId(1, 1), 1);
    controller->drop(-1, 3);
    EXPECT_EQ(custom->entryCount(), 5);
    EXPECT_EQ(colors().currentEntry(), custom->entryAt(4));
}

TEST_F(MarloController, DraggingACustomColourOutRemovesItUnlessFromTheInfoView)
{
    const std::vector<int> ids = threeCustom();
    // Panel 2 is the info view. The colour is a custom one, but a drag that began there must not
    // delete it.
    controller->select(ids[1], 2);
    controller->drop(-1, -1);
    EXPECT_EQ(colors().findSet(u"Custom")->entryCount(), 3);
    // The id is current already, yet the new panel has to be recorded, or the next drop would
    // still count as one from the info view.
    controller->select(ids[1], 3);
    controller->drop(-1, -1);
    EXPECT_EQ(colors().findSet(u"Custom")->entryCount(), 2);
    EXPECT_EQ(colors().currentEntry(), nullptr);
    // A standard colour dragged out stays.
    controller->select(standardId(0, 0), 1);
    controller->drop(-1, -1);
    EXPECT_EQ(colors().findSet(u"Custom")->entryCount(), 2);
    EXPECT_NE(colors().currentEntry(), nullptr);
}

TEST_F(MarloController, AColourPaletteResetEmptiesTheCustomSetAndExpandsBothPanels)
{
    const std::vector<int> ids = threeCustom();
    // With a custom colour picked, emptying the set must also end the selection instead of leaving
    // an id that names nothing.
    controller->select(ids[0], 3);
    controller->setStandardCollapsed(true);
    controller->setCustomCollapsed(true);
    kyPreferenceResetEventHandler::notifyAll(1);  // another kind: nothing
    EXPECT_TRUE(controller->customCollapsed());
    // The controller is reached through the handler's static notification, not by a direct call.
    kyPreferenceResetEventHandler::notifyAll(2);
    EXPECT_EQ(colors().findSet(u"Custom")->entryCount(), 0);
    EXPECT_EQ(controller->selectedId(), -1);
    EXPECT_FALSE(controller->standardCollapsed());
    EXPECT_FALSE(controller->customCollapsed());
}

TEST_F(MarloController, RequestToggleGoesToTheHost)
{
    controller->requestToggle();
    EXPECT_EQ(host.toggles, 1);
    ZnMarloLibraryController::setHost(nullptr);
    // Without a host the request has nowhere to go and must simply return.
    controller->requestToggle();
    controller->select(standardId(0, 1), 1);  // no host: the library alone follows
    EXPECT_EQ(colors().currentEntry()->commandId(), standardId(0, 1));
}
