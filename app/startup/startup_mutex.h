#pragma once
// The start-up mutex: held by a starting instance from before it looks for
// a running one until its main window and DDE server exist, so that a second
// start waits (at most four seconds) instead of racing it.
#include "platform/w32/core/types.h"

class ZnStartupMutex {
public:
    ZnStartupMutex() = default;
    ~ZnStartupMutex() { release(); }
    ZnStartupMutex(const ZnStartupMutex&) = delete;
    ZnStartupMutex& operator=(const ZnStartupMutex&) = delete;

    static constexpr w32::DWORD kWaitMilliseconds = 4000;

    // Creates the named mutex and waits for it; on a time-out start-up goes
    // on without it. True when it is held.
    bool acquire(w32::DWORD milliseconds = kWaitMilliseconds);
    // Releases and closes it when held.
    void release();
    bool held() const { return m_mutex != nullptr; }

private:
    w32::HANDLE m_mutex = nullptr;
};
