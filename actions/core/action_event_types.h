#pragma once
// ZnActionEvent: the base of the program's recorded input events, and the
// type ids under which a recording stores them. The id is the event's
// identity in a file: the factory rebuilds an event from it alone.
#include "actions/core/event_pool.h"
#include "services/actions/action_event.h"

#include <cstdint>

enum ActionEventTypeId : std::uint16_t {
    kScrollEventId = 1,
    kSelectEventId = 3,
    kSimpleFloatEventId = 22,
    kStrokeDeltaEventId = 28,
    kStrokePointEventId = 29,
    kPreviewDeltaEventId = 30,
    kPreviewPointEventId = 31,
    kStrokeDownEventId = 37,
    kStrokeUpEventId = 38,
};

class ZnActionEvent : public kyActionEvent {
public:
    // From the events' own free lists (see event_pool.h).
    static void* operator new(std::size_t size) { return allocateEventBlock(size); }
    static void operator delete(void* block, std::size_t size) { releaseEventBlock(block, size); }
};

// Every event class of the program under its id in ZnEventFactory. Safe to
// call more than once; start-up and tests call it before reading recordings.
void registerActionEvents();
