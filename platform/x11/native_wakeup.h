#pragma once
// GetMessageW sleeps on the layer's own queue, which X input does not
// reach. This watcher waits on the X connection for the thread that pumps
// it and posts that thread a WM_NULL when something arrives, so its
// GetMessageW returns and the next call pumps the X events. One wake-up is
// outstanding at a time: the next pump arms the watcher again.

#include "platform/w32/core/types.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace w32::x11 {

class NativeWakeup {
public:
    explicit NativeWakeup(int connection);
    ~NativeWakeup();
    NativeWakeup(const NativeWakeup&) = delete;
    NativeWakeup& operator=(const NativeWakeup&) = delete;

    // The pumping thread has taken every event: watch again, for it.
    void pumped(DWORD threadId);
    // Events were read into Xlib's queue outside a pump, where the
    // connection no longer shows them.
    void eventsQueued();

private:
    void watch();

    int m_connection;
    int m_pipe[2] = {-1, -1};
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_pending = false;
    bool m_stopping = false;
    std::atomic<DWORD> m_thread{0};
    std::thread m_watcher;
};

}  // namespace w32::x11
