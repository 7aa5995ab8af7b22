/*
 * Thins out pen moves between a press and its release. The first move starts the timer, whose
 * ticks reach forwardQueuedMove through TickForwarder, and the newest queued event leaves by the
 * moved signal. A release stops the timer, flushes the queue and forgets the last forwarded move,
 * so the next stroke's first move is compared with nothing.
 */
#include "tools/core/event_compress_helper.h"

#include <cmath>

namespace {

// The timer's tick, passed on to its compressor.
class TickForwarder : public kyRTB::FunctionArg<kyUI::Timer*> {
public:
    explicit TickForwarder(EventCompressHelper* helper) : m_helper(helper) {}
    void call(kyUI::Timer*) override { m_helper->forwardQueuedMove(); }
    // Answers for the helper, not for itself, so that disconnectObject(this) in stopTimer finds
    // this connection.
    bool matchesObject(const void* object) const override { return object == m_helper; }

private:
    EventCompressHelper* m_helper;
};

bool withinOnePixel(const ZnPenEvent& a, const ZnPenEvent& b)
{
    return std::fabs(a.scaledX() - b.scaledX()) < 1.0f && std::fabs(a.scaledY() - b.scaledY()) < 1.0f;
}

}  // namespace

EventCompressHelper::EventCompressHelper(double interval) : m_interval(interval) {}

EventCompressHelper::~EventCompressHelper()
{
    stopTimer();
    m_queue.clear();
    m_lastForwarded = nullptr;
    connections.disconnectAll();
    pressed.disconnectAll();
    moved.disconnectAll();
    released.disconnectAll();
}

bool EventCompressHelper::onPressed(const ZnPenEvent& event)
{
    pressed.emit<const ZnPenEvent&>(event);
    return true;
}

bool EventCompressHelper::onMoved(const ZnPenEvent& event)
{
    if (!m_timer) {
        m_timer = new kyUI::Timer(m_interval);
        m_timer->timeoutSignal.connect(new TickForwarder(this), connections);
        m_timer->setRepeating(true);
        m_timer->start();
    }
    m_queue.push_back(new EventInfo(event));
    return true;
}

bool EventCompressHelper::onReleased(const ZnPenEvent& event)
{
    stopTimer();
    // Runs before released is emitted, so handlers get the last move first.
    if (!m_queue.empty())
        forwardQueuedMove();
    m_lastForwarded = nullptr;
    m_queue.clear();
    released.emit<const ZnPenEvent&>(event);
    return true;
}

void EventCompressHelper::forwardQueuedMove()
{
    if (m_queue.empty())
        return;
    ky::RefPtr<EventInfo> newest = m_queue.back();
    m_queue.clear();
    if (m_lastForwarded && withinOnePixel(newest->event, m_lastForwarded->event))
        return;
    // Updated only when a move is forwarded, so slow drift adds up: after x = 10.0, 10.6 is
    // dropped but 11.2 passes.
    m_lastForwarded = newest;
    const ZnPenEvent copy = newest->event;
    moved.emit<const ZnPenEvent&>(copy);
}

void EventCompressHelper::stopTimer()
{
    if (!m_timer)
        return;
    m_timer->stop();
    m_timer->timeoutSignal.disconnectObject(this);
    m_timer = nullptr;
}
