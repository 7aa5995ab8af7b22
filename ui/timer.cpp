/*
 * Keeps a timer's interval and makes its native side at the first start; expiries come back
 * through fire, which a flag shared by all timers can mute.
 */
#include "ui/timer.h"

#include "ui/factory.h"
#include "ui/toolkit_impl.h"

namespace kyUI {

namespace {
bool suspended = false;
}

Timer::Timer(double seconds) { setInterval(seconds); }

Timer::~Timer()
{
    delete m_impl;
    m_impl = nullptr;
    timeoutSignal.disconnectAll();
}

void Timer::setInterval(double seconds) { m_interval = seconds < 0 ? 0 : seconds; }

void Timer::start()
{
    if (!m_impl && m_interval >= 0 && Factory::instance())
        m_impl = Factory::instance()->createTimerImpl(this);
    if (m_impl)
        m_impl->start();
}

void Timer::stop()
{
    if (m_impl)
        m_impl->stop();
}

void Timer::fire()
{
    // A muted expiry is dropped, not queued, so nothing catches up later.
    if (!suspended)
        timeoutSignal.emit<Timer*>(this);
}

void Timer::setTimersSuspended(bool value) { suspended = value; }
bool Timer::timersSuspended() { return suspended; }

}  // namespace kyUI
