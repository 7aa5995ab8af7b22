#pragma once
// The factory every action class registers: a default-constructed action,
// its parameters from the dictionary when one is given, and the recorded
// events appended.
#include "services/actions/action.h"

template <class Action>
kyAction* createAction(const kyDictionary* properties, const kyAction::EventList& events)
{
    kyAction* action = new Action;
    if (properties)
        action->setProperties(*properties);
    if (!events.empty())
        action->appendEvents(events);
    return action;
}
