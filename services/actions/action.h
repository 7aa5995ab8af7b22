#pragma once
// kyAction: the base of every user operation. An action carries its own
// parameters, performs itself, hands its parameters out as a dictionary and
// takes them back from one, and is registered under its type name. It owns
// the input events recorded for it.
#include "foundation/strings/cstring.h"

#include <vector>

class kyActionEvent;
class kyDictionary;

namespace kyDebugTools {
class kyDebugOutput;
}

class kyAction {
public:
    using EventList = std::vector<kyActionEvent*>;

    // Stamped with the recording clock's time, -1 when no recording runs;
    // an action made before a recording starts is never recorded.
    kyAction();
    virtual ~kyAction();
    kyAction(const kyAction&) = delete;
    kyAction& operator=(const kyAction&) = delete;

    // Restores the parameters; the dictionary is not kept.
    virtual void setProperties(const kyDictionary& properties);
    // The part recorded so far as a new action; only actions that last while
    // input arrives have one.
    virtual kyAction* extractRecordedAction();
    virtual bool perform() = 0;
    // A new dictionary the caller releases, or null without parameters.
    virtual kyDictionary* properties() const;
    virtual kyString::CString typeName() const = 0;
    // Whether a submitted action whose perform refused (answered false)
    // stays in the recording; flows the user cancelled leave it.
    virtual bool recordedWhenRefused() const { return true; }
    // Every recorded event to the "actions" output.
    virtual void trace() const;

    // Takes ownership of the events and appends them in order.
    void appendEvents(const EventList& list);
    static void deleteIfAny(kyAction* action);

    float time = -1.0f;
    EventList events;
};

// The "actions" output, which receives kyAction::trace.
kyDebugTools::kyDebugOutput& actionTraceOutput();
