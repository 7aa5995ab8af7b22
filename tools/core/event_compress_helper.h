#pragma once
// EventCompressHelper: sits between the tool manager's pen signals and the
// handlers of a tool whose drags are expensive. Presses and releases pass at
// once; moves are queued, and on every tick of a repeating timer only the
// newest is forwarded, and only when it lies at least one device pixel away
// from the move forwarded before. A release first forwards the newest move
// still queued. Main thread only.
#include "foundation/core/callback_signal.h"
#include "foundation/core/reference_count.h"
#include "ui/timer.h"
#include "windows/records/pen_event.h"

#include <vector>

class EventCompressHelper {
public:
    // One queued move.
    struct EventInfo : ky::ReferenceCount {
        explicit EventInfo(const ZnPenEvent& event) : event(event) {}
        ZnPenEvent event;
    };

    // Seconds between ticks.
    explicit EventCompressHelper(double interval);
    ~EventCompressHelper();
    EventCompressHelper(const EventCompressHelper&) = delete;
    EventCompressHelper& operator=(const EventCompressHelper&) = delete;

    // Connectable to the manager's pen signals; always true.
    bool onPressed(const ZnPenEvent& event);
    bool onMoved(const ZnPenEvent& event);
    bool onReleased(const ZnPenEvent& event);
    // The same, for kyRTB connections (which take no result).
    void pressedIn(const ZnPenEvent& event) { onPressed(event); }
    void movedIn(const ZnPenEvent& event) { onMoved(event); }
    void releasedIn(const ZnPenEvent& event) { onReleased(event); }

    // Each emits a ZnPenEvent by constant reference.
    kyRTB::Signal pressed;
    kyRTB::Signal moved;
    kyRTB::Signal released;
    kyRTB::Signal connections;  // tracking partner of the timer connection

    // Each tick: the newest queued move, unless within a pixel of the last.
    void forwardQueuedMove();
    bool isTracking() const { return m_timer.get() != nullptr; }

private:
    void stopTimer();

    std::vector<ky::RefPtr<EventInfo>> m_queue;
    ky::RefPtr<kyUI::Timer> m_timer;
    ky::RefPtr<EventInfo> m_lastForwarded;
    double m_interval;
};
