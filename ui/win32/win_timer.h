#pragma once
// A toolkit timer on the window layer's thread timers: the message loop
// calls one procedure with the timer id, which a process-wide map resolves.

#include "platform/w32/core/types.h"
#include "ui/toolkit_impl.h"

namespace kyUI {

class Timer;

class WinTimer : public ToolkitTimerImpl {
public:
    explicit WinTimer(Timer* timer) : m_timer(timer) {}
    ~WinTimer() override;

    void start() override;
    void stop() override;

    bool isRunning() const { return m_running; }
    w32::UINT_PTR id() const { return m_id; }
    // The interval in whole milliseconds, rounded half up.
    static unsigned intervalMilliseconds(double seconds);

private:
    static void timerProcedure(w32::HWND, w32::UINT, w32::UINT_PTR id, w32::DWORD);

    Timer* m_timer;
    w32::UINT_PTR m_id = 0;
    bool m_running = false;
};

}  // namespace kyUI
