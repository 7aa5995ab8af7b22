#include "ui/interaction_handler.h"

#include "ui/timer.h"

#include <utility>

namespace kyUI {

bool IWindowInteractionHandler::handleMouseEvent(MouseEvent& event)
{
    const bool result = onMouseEvent(event);
    afterMouseEvent();
    return result;
}

bool IWindowInteractionHandler::handleMouseEnter()
{
    flushDeferredEvents();
    return onMouseEnter();
}

bool IWindowInteractionHandler::handleMouseLeave()
{
    flushDeferredEvents();
    return onMouseLeave();
}

bool IWindowInteractionHandler::handleMouseMove(MouseEvent& event)
{
    deferCenter().queueMouseEvent(event);
    return true;
}

bool IWindowInteractionHandler::flushDeferredEvents()
{
    deferCenter().flush();
    return true;
}

IWindowInteractionHandler::~IWindowInteractionHandler() { delete m_deferCenter; }

void IWindowInteractionHandler::setDeferDelay(double seconds) { deferCenter().setDelay(seconds); }
double IWindowInteractionHandler::deferDelay() { return deferCenter().delay(); }
void IWindowInteractionHandler::setDeferEnabled(bool enabled) { deferCenter().setEnabled(enabled); }
bool IWindowInteractionHandler::isDeferEnabled() { return deferCenter().isEnabled(); }

EventDeferDispatchCenter& IWindowInteractionHandler::deferCenter()
{
    if (!m_deferCenter)
        m_deferCenter = new EventDeferDispatchCenter(this);
    return *m_deferCenter;
}

EventDeferDispatchCenter::EventDeferDispatchCenter(IWindowInteractionHandler* handler) : m_handler(handler) {}

EventDeferDispatchCenter::~EventDeferDispatchCenter()
{
    m_queue.clear();
    if (m_timer)
        m_timer->stop();
    trackingSignal.disconnectAll();
    m_timer.reset();
}

void EventDeferDispatchCenter::queueMouseEvent(const MouseEvent& event)
{
    if (event.isInitialPress() || event.isFinalRelease()) {
        flush();
        MouseEvent now(event);
        m_handler->handleMouseEvent(now);
        return;
    }
    m_queue.push_back(event);
    if (!m_enabled) {
        flush();
        return;
    }
    if (!m_timer) {
        m_timer = new Timer(m_delay);
        m_timer->timeoutSignal.connect(kyRTB::bind(this, &EventDeferDispatchCenter::onTimer), trackingSignal);
        m_timer->start();
    }
}

void EventDeferDispatchCenter::onTimer(Timer*)
{
    // The timer dies on leaving, inside its own emit (the signal walk allows
    // it); the delivery may make a new one, or even end this centre.
    ky::RefPtr<Timer> finished = std::move(m_timer);
    flush();
}

void EventDeferDispatchCenter::flush()
{
    if (m_queue.empty())
        return;
    MouseEvent latest(m_queue.back());
    m_queue.clear();
    m_handler->handleMouseEvent(latest);
}

}  // namespace kyUI
