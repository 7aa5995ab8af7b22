/*
 * Exercises the action registry and the base action with a small event that records what happens
 * to it and an action whose fields show how it was built. Factories are registered by name, and
 * creating an action hands the properties and events to the factory found. The registry is shared
 * by the whole process, so a name registered in one test stays registered in the next. Each test
 * therefore registers the factory it depends on or checks only what both factories do alike.
 */
#include "services/actions/action_registry.h"

#include "foundation/log/debug_output.h"
#include "services/actions/action_event.h"
#include "services/values/dictionary_value.h"
#include "services/values/number_value.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// An event that notes its deletion and the output it was traced to.
class NoteEvent : public kyActionEvent {
public:
    explicit NoteEvent(int* deletions = nullptr) : deletions(deletions) {}
    ~NoteEvent() override
    {
        if (deletions)
            ++*deletions;
    }
    std::uint16_t typeId() const override { return 7; }
    kyString::CString typeName() const override { return "Note"; }
    kyDictionary* properties() const override { return nullptr; }
    void setProperties(const kyDictionary&) override {}
    void trace(kyDebugTools::kyDebugOutput& output) const override { tracedTo = output.name().asUTF8(); }

    // Borrowed counter, or null for no counting; it must outlive the event, whose destructor
    // writes to it.
    int* deletions;
    // Mutable because trace is const yet has to leave a record.
    mutable std::string tracedTo;
};

// Here scale shows whether properties arrived, and made tells which factory ran: 1 for makeZoom, 2
// for makeSecondZoom.
class ZoomAction : public kyAction {
public:
    bool perform() override { return true; }
    kyString::CString typeName() const override { return "ZoomToFit"; }
    void setProperties(const kyDictionary& properties) override
    {
        // Without a number under this key, scale keeps its 1.0.
        if (const kyNumberValue* number = properties.numberFor(u"scale"))
            scale = number->asDouble();
    }
    double scale = 1.0;
    int made = 1;
};

// The factory contract every action class follows.
kyAction* makeZoom(const kyDictionary* properties, const kyAction::EventList& events)
{
    auto* action = new ZoomAction;
    if (properties)
        action->setProperties(*properties);
    if (!events.empty())
        action->appendEvents(events);
    return action;
}

// Builds on makeZoom, so the cast holds only while that factory returns a ZoomAction.
kyAction* makeSecondZoom(const kyDictionary* properties, const kyAction::EventList& events)
{
    auto* action = static_cast<ZoomAction*>(makeZoom(properties, events));
    action->made = 2;
    return action;
}

// Constructed during static initialization, so the name is already known when the tests run.
const kyActionRegistrar zoomRegistrar("ZoomToFit", makeZoom);

TEST(ActionRegistry, CreatesRegisteredActionsByExactName)
{
    kyActionRegistry& registry = kyActionRegistry::instance();
    auto* properties = new kyDictionary;
    properties->setValue(u"scale", new kyNumberValue(2.5));
    kyAction::EventList events{new NoteEvent, new NoteEvent};
    kyAction* action = registry.createAction("ZoomToFit", properties, events);
    // The factory has already copied 2.5 into scale as a plain double, so the checks below do not
    // need the dictionary.
    properties->release();
    auto* zoom = dynamic_cast<ZoomAction*>(action);
    ASSERT_NE(nullptr, zoom);
    EXPECT_EQ(2.5, zoom->scale);
    EXPECT_EQ(events, zoom->events);
    kyAction::deleteIfAny(action);

    // Differs from the registered name in case alone, and must still find nothing.
    EXPECT_EQ(nullptr, registry.createActionWithoutProperties("zoomtofit"));
    EXPECT_EQ(nullptr, registry.createActionWithoutProperties("Unknown"));
    kyAction::deleteIfAny(nullptr);
}

TEST(ActionRegistry, LaterRegistrationReplaces)
{
    kyActionRegistry& registry = kyActionRegistry::instance();
    registry.registerAction("ZoomToFit", makeSecondZoom);
    kyAction* action = registry.createActionWithoutProperties("ZoomToFit");
    ASSERT_NE(nullptr, action);
    EXPECT_EQ(2, static_cast<ZoomAction*>(action)->made);
    EXPECT_EQ(1.0, static_cast<ZoomAction*>(action)->scale);
    EXPECT_TRUE(action->events.empty());
    delete action;
}

TEST(ActionRegistry, DumpListsEachNameOnceInOrder)
{
    const char* folder = std::getenv("TMPDIR");
    // The dump is opened below by a relative name, so the working folder must be a writable one.
    // The change lasts for the rest of the process.
    ASSERT_EQ(0, chdir(folder ? folder : "/tmp"));
    kyActionRegistry& registry = kyActionRegistry::instance();
    // Brush goes in before Axe and then a second time, so the dump shows both sorting and
    // replacement.
    registry.registerAction("Brush", makeZoom);
    registry.registerAction("Axe", makeZoom);
    registry.registerAction("Brush", makeSecondZoom);
    actionRegisterOutput().setEnabled(true);
    registry.dump();
    EXPECT_STREQ("actionRegister", actionRegisterOutput().name().asUTF8());

    std::ifstream in("ActionRegister.dbg");
    std::stringstream text;
    text << in.rdbuf();
    const std::string dump = text.str();
    const auto axe = dump.find("Action Axe\n");
    const auto brush = dump.find("Action Brush\n");
    const auto zoom = dump.find("Action ZoomToFit\n");
    EXPECT_EQ(0u, dump.find("Registered Actions\n{\n"));
    // npos is the largest value, so once zoom is found, the two comparisons below also prove that
    // brush and axe were found.
    ASSERT_NE(std::string::npos, zoom) << dump;
    EXPECT_LT(axe, brush);
    EXPECT_LT(brush, zoom);
    // Searching from one past the first match finds only a second entry.
    EXPECT_EQ(std::string::npos, dump.find("Action Brush", brush + 1));
    EXPECT_EQ('}', dump[dump.find_last_not_of('\n')]);
}

TEST(Action, BaseOperations)
{
    int deletions = 0;
    auto* action = new ZoomAction;
    EXPECT_EQ(-1.0f, action->time);
    EXPECT_EQ(nullptr, action->extractRecordedAction());
    // The qualified call runs the base version, whatever a derived class may override.
    EXPECT_EQ(nullptr, action->kyAction::properties());

    auto* first = new NoteEvent(&deletions);
    auto* second = new NoteEvent(&deletions);
    // Two separate calls show that appending keeps the events already there and their order.
    action->appendEvents({first});
    action->appendEvents({second});
    ASSERT_EQ(2u, action->events.size());
    EXPECT_EQ(first, action->events[0]);

    action->trace();
    EXPECT_EQ("actions", first->tracedTo);
    EXPECT_EQ("actions", second->tracedTo);

    // Deleting the action deletes its events too, which brings the counter to 2.
    kyAction::deleteIfAny(action);
    EXPECT_EQ(2, deletions);
}

}  // namespace
