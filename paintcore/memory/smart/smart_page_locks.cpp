#include "paintcore/memory/smart/smart_page_locks.h"

#include <atomic>
#include <thread>

namespace {

// A flag rather than a system mutex: a stroke locks and unlocks a page for
// every few rows it writes, and the mutex's two read-modify-writes a lock
// showed on the one-thread road. Every section it guards is short (page
// bookkeeping, at most a page's copy or read-back), so a waiter yields
// until it is free.
std::atomic<bool> lockTaken{false};

// How often this thread holds the lock; only the first take reaches it.
thread_local int heldHere = 0;

bool take(bool wait)
{
    if (heldHere == 0) {
        while (lockTaken.exchange(true, std::memory_order_acquire)) {
            if (!wait)
                return false;
            while (lockTaken.load(std::memory_order_relaxed))
                std::this_thread::yield();
        }
    }
    ++heldHere;
    return true;
}

void give()
{
    if (--heldHere == 0)
        lockTaken.store(false, std::memory_order_release);
}

}  // namespace

SmartPageLocksHeld::SmartPageLocksHeld() { take(true); }

SmartPageLocksHeld::~SmartPageLocksHeld() { give(); }

SmartPageLocksIfFree::SmartPageLocksIfFree() : taken(take(false)) {}

SmartPageLocksIfFree::~SmartPageLocksIfFree()
{
    if (taken)
        give();
}
