#include "ui/win32/win_timer.h"

#include "platform/w32/input/timers.h"
#include "ui/timer.h"

#include <unordered_map>

namespace kyUI {

namespace {

std::unordered_map<w32::UINT_PTR, WinTimer*>& runningTimers()
{
    static std::unordered_map<w32::UINT_PTR, WinTimer*> timers;
    return timers;
}

}  // namespace

WinTimer::~WinTimer() { stop(); }

unsigned WinTimer::intervalMilliseconds(double seconds) { return static_cast<unsigned>(seconds * 1000 + 0.5); }

void WinTimer::start()
{
    if (m_running)
        return;
    m_running = true;
    m_id = w32::SetTimer(nullptr, 0, intervalMilliseconds(m_timer->interval()), &WinTimer::timerProcedure);
    if (m_id)
        runningTimers()[m_id] = this;
}

void WinTimer::stop()
{
    if (!m_running)
        return;
    if (m_id) {
        w32::KillTimer(nullptr, m_id);
        runningTimers().erase(m_id);
    }
    m_running = false;
    m_id = 0;
}

void WinTimer::timerProcedure(w32::HWND, w32::UINT, w32::UINT_PTR id, w32::DWORD)
{
    const auto found = runningTimers().find(id);
    if (found == runningTimers().end())
        return;
    WinTimer* timer = found->second;
    // A one-shot timer is stopped first, so that its handler may start it again.
    if (!timer->m_timer->repeating())
        timer->stop();
    timer->m_timer->fire();
}

}  // namespace kyUI
