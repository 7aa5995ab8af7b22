#pragma once
// kyTimer: a timer on the thread timers of the window layer that reports each
// tick through a signal. Every running timer has an entry in one process-wide
// table from its thread-timer id to the timer; ticks arrive through the
// message loop of the thread that started it.
//
// fired: no arguments. destroyed: emit<kyTimer*>, from the destructor.

#include "foundation/core/callback_signal.h"
#include "platform/w32/core/types.h"

#include <cstdint>

class kyTimer {
public:
    // A timer that is not running; interval in milliseconds.
    kyTimer(std::uint32_t interval, bool repeating);
    virtual ~kyTimer();
    kyTimer(const kyTimer&) = delete;
    kyTimer& operator=(const kyTimer&) = delete;

    // (Re)starts: a running timer is stopped first, so the id changes.
    void start();
    // False when not running; otherwise the result of killing the thread timer.
    bool stop();
    bool isRunning() const { return m_id != 0; }
    // The thread-timer id while running, else 0.
    w32::UINT_PTR identifier() const { return m_id; }

    static void timerProc(w32::HWND hwnd, w32::UINT message, w32::UINT_PTR identifier, w32::DWORD time);
    // Emits fired for the timer of that id (ignored when none) and restarts a
    // repeating timer that still runs, so the next tick is a full interval
    // after this tick's handlers.
    static void handleTimerCallback(w32::UINT_PTR identifier);

    kyRTB::Signal fired;
    kyRTB::Signal destroyed;

private:
    void setWindowsTimer();

    w32::UINT_PTR m_id = 0;
    std::uint32_t m_interval;
    bool m_repeating;
};
