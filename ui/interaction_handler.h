#pragma once
// The input interface of windows and layout items. Button events arrive
// at once; pointer moves are coalesced by a defer centre that delivers only
// the latest move a short delay after the first one of a burst.

#include "foundation/core/callback_signal.h"
#include "foundation/core/reference_count.h"
#include "ui/events.h"

#include <vector>

namespace kyUI {

class EventDeferDispatchCenter;
class Timer;

class IWindowInteractionHandler {
public:
    IWindowInteractionHandler() = default;
    IWindowInteractionHandler(const IWindowInteractionHandler&) = delete;
    IWindowInteractionHandler& operator=(const IWindowInteractionHandler&) = delete;

    virtual bool handleKeyEvent(KeyEvent& event) { return onKeyEvent(event); }
    virtual bool handleWheelEvent(WheelEvent& event) { return onWheelEvent(event); }
    virtual bool handleMouseEvent(MouseEvent& event);
    virtual bool handleMouseEnter();
    virtual bool handleMouseLeave();
    // Queues the move with the defer centre.
    virtual bool handleMouseMove(MouseEvent& event);
    virtual bool flushDeferredEvents();

    virtual bool onKeyEvent(KeyEvent&) { return false; }
    virtual bool onMouseEvent(MouseEvent&) { return false; }
    virtual bool onWheelEvent(WheelEvent&) { return false; }
    virtual bool onMouseEnter() { return false; }
    virtual bool onMouseLeave() { return false; }
    virtual bool afterMouseEvent() { return false; }

    // Deleting the defer centre cancels a pending delivery.
    virtual ~IWindowInteractionHandler();

    void setDeferDelay(double seconds);
    double deferDelay();
    void setDeferEnabled(bool enabled);
    bool isDeferEnabled();

private:
    EventDeferDispatchCenter& deferCenter();
    EventDeferDispatchCenter* m_deferCenter = nullptr;
};

class EventDeferDispatchCenter {
public:
    explicit EventDeferDispatchCenter(IWindowInteractionHandler* handler);
    // Stops a pending timer and drops the queue: nothing reaches the handler
    // after it.
    virtual ~EventDeferDispatchCenter();
    EventDeferDispatchCenter(const EventDeferDispatchCenter&) = delete;
    EventDeferDispatchCenter& operator=(const EventDeferDispatchCenter&) = delete;

    void queueMouseEvent(const MouseEvent& event);
    // Delivers the latest queued move, if any, and drops the rest.
    void flush();

    double delay() const { return m_delay; }
    void setDelay(double seconds) { m_delay = seconds; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    int queuedCount() const { return static_cast<int>(m_queue.size()); }

    kyRTB::Signal trackingSignal;

private:
    void onTimer(Timer* timer);

    ky::RefPtr<Timer> m_timer;
    IWindowInteractionHandler* m_handler;
    std::vector<MouseEvent> m_queue;
    double m_delay = 0.05;
    bool m_enabled = true;
};

}  // namespace kyUI
