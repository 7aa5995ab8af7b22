/*
 * Supplies the default behaviour of an action, which takes the manager's current time when
 * constructed and deletes the events in its list when destroyed.
 */
#include "services/actions/action.h"

#include "foundation/log/debug_output.h"
#include "services/actions/action_event.h"
#include "services/actions/action_manager.h"

kyAction::kyAction() : time(kyActionManager::instance().currentTime()) {}

kyAction::~kyAction()
{
    for (kyActionEvent* event : events)
        delete event;
}

void kyAction::setProperties(const kyDictionary&) {}

kyAction* kyAction::extractRecordedAction() { return nullptr; }

kyDictionary* kyAction::properties() const { return nullptr; }

void kyAction::trace() const
{
    kyDebugTools::kyDebugOutput& output = actionTraceOutput();
    for (const kyActionEvent* event : events)
        event->trace(output);
}

// Only the pointers are copied, and the destructor deletes them, so an event must not be owned
// elsewhere as well.
void kyAction::appendEvents(const EventList& list) { events.insert(events.end(), list.begin(), list.end()); }

void kyAction::deleteIfAny(kyAction* action) { delete action; }

kyDebugTools::kyDebugOutput& actionTraceOutput()
{
    static kyDebugTools::kyDebugOutput output("actions", "ActionTrace.dbg");
    return output;
}
