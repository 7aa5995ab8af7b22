#pragma once

// Page locks are taken and given back on several threads at once (bands of
// one piece of work over disjoint pages, reading pages others read too).
// What a lock or an unlock changes beyond the page's pixels (the use counts
// and pins, the directory's entries, the image's valid and damaged boxes,
// the cache's lists and budget, page memory) is guarded by one process-wide
// lock. The pixels of a locked page are the holder's own between the lock
// and the unlock, so they are read and written outside it.
//
// The lock is re-entered: a page lock that needs memory asks the memory
// manager, which may ask the cache for memory back on the same thread.

// Held for one scope.
class SmartPageLocksHeld {
public:
    SmartPageLocksHeld();
    ~SmartPageLocksHeld();
    SmartPageLocksHeld(const SmartPageLocksHeld&) = delete;
    SmartPageLocksHeld& operator=(const SmartPageLocksHeld&) = delete;
};

// Taken only when it can be had at once. The memory manager asks the cache
// for memory back with its own lock held, while a page lock on another
// thread may hold this one and wait for the manager's: waiting here could
// never end, so the cache then has nothing to give.
class SmartPageLocksIfFree {
public:
    SmartPageLocksIfFree();
    ~SmartPageLocksIfFree();
    SmartPageLocksIfFree(const SmartPageLocksIfFree&) = delete;
    SmartPageLocksIfFree& operator=(const SmartPageLocksIfFree&) = delete;
    bool held() const { return taken; }

private:
    bool taken;
};
