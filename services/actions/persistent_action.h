#pragma once
// kyPersistentAction: an operation that lasts while input arrives (panning,
// resizing a brush, a selection drag...). It applies each input event at
// once, keeps it with its time since the first event of the current part,
// hands recorded parts over as new actions, and replays its events with
// their recorded spacing.
#include "foundation/core/stopwatch.h"
#include "services/actions/action.h"

class kyPersistentAction : public kyAction {
public:
    // With registerInProgress the action joins the manager's actions in progress.
    explicit kyPersistentAction(bool registerInProgress);
    ~kyPersistentAction() override;

    // A new action of the same class holding every event recorded so far,
    // stamped with this action's time; this one starts a new part now.
    kyAction* extractRecordedAction() override;
    // Replays the events at their recorded spacing divided by the playback speed.
    bool perform() override { return replay(); }
    bool replay();

    virtual void handleEvent(kyActionEvent* event) = 0;
    virtual kyPersistentAction* createEmpty() = 0;

    // Records and applies one input event; takes ownership of it.
    void addEvent(kyActionEvent* event);

protected:
    // Seconds since the first event of the current part: the time addEvent
    // stamps an event with.
    double eventClockSeconds() const { return m_eventClock.elapsed(); }

private:
    kyOS::Stopwatch m_eventClock;
};
