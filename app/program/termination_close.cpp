/*
 * Waits for termination signals on a detached thread, which sets the flag before it posts the
 * quit, so the loop that receives the quit finds the flag set.
 */
#include "app/program/termination_close.h"

#include "platform/w32/core/constants.h"
#include "platform/w32/core/messages.h"
#include "platform/w32/input/message_queue.h"

#include <pthread.h>
#include <signal.h>

#include <atomic>

namespace {

sigset_t terminationSignals()
{
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGHUP);
    return signals;
}

// Written before pthread_create, which makes the value visible to the watcher without a lock.
w32::DWORD s_mainThread = 0;
std::atomic<bool> s_requested{false};

void* watch(void*)
{
    const sigset_t signals = terminationSignals();
    for (;;) {
        int received = 0;
        if (sigwait(&signals, &received) == 0) {
            s_requested.store(true);
            w32::PostThreadMessageW(s_mainThread, w32::WM_QUIT, 0, 0);
        }
    }
    return nullptr;
}

}  // namespace

void blockTerminationSignals()
{
    const sigset_t signals = terminationSignals();
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
}

void watchTerminationRequests()
{
    s_mainThread = w32::GetCurrentThreadId();
    // Makes the main thread's queue now, so that an early request waits in it.
    w32::MSG message;
    w32::PeekMessageW(&message, nullptr, 0, 0, w32::PM_NOREMOVE);
    // The watcher inherits this mask, and sigwait needs its signals blocked.
    blockTerminationSignals();
    pthread_t watcher;
    if (pthread_create(&watcher, nullptr, watch, nullptr) == 0)
        pthread_detach(watcher);
}

// Reads and clears in one step: two signals before a call give one true, then false.
bool takeTerminationRequest() { return s_requested.exchange(false); }
