#include "services/shell/timer.h"

#include "platform/w32/core/process.h"
#include "platform/w32/input/timers.h"

#include <cstdio>
#include <map>

namespace {

// Created and used on the user-interface thread only: no lock. Never
// destroyed: objects that own running timers (static ones among them) may be
// torn down at exit after the table would be, and still stop their timers.
std::map<w32::UINT_PTR, kyTimer*>& timerTable()
{
    static auto* table = new std::map<w32::UINT_PTR, kyTimer*>;
    return *table;
}

}  // namespace

kyTimer::kyTimer(std::uint32_t interval, bool repeating) : m_interval(interval), m_repeating(repeating) {}

kyTimer::~kyTimer()
{
    if (isRunning())
        stop();
    destroyed.emit<kyTimer*>(this);
    fired.disconnectAll();
    destroyed.disconnectAll();
}

void kyTimer::start()
{
    if (isRunning())
        stop();
    setWindowsTimer();
    if (m_id != 0)
        timerTable()[m_id] = this;
}

bool kyTimer::stop()
{
    if (!isRunning())
        return false;
    timerTable().erase(m_id);
    const bool killed = w32::KillTimer(nullptr, m_id) != 0;
    m_id = 0;
    return killed;
}

void kyTimer::setWindowsTimer()
{
    // Without a window the event id is ignored and a fresh id comes back.
    m_id = w32::SetTimer(nullptr, 1, m_interval, &kyTimer::timerProc);
    if (m_id == 0)
        std::printf("Windows error %d setting timer.\n", static_cast<int>(w32::GetLastError()));
}

void kyTimer::timerProc(w32::HWND, w32::UINT, w32::UINT_PTR identifier, w32::DWORD) { handleTimerCallback(identifier); }

void kyTimer::handleTimerCallback(w32::UINT_PTR identifier)
{
    auto it = timerTable().find(identifier);
    if (it == timerTable().end())
        return;
    kyTimer* timer = it->second;
    timer->fired.emit();
    // A handler may have stopped, restarted or deleted the timer: only a
    // timer still entered under this tick's id is restarted.
    it = timerTable().find(identifier);
    if (it != timerTable().end() && it->second == timer && timer->m_repeating)
        timer->start();
}
