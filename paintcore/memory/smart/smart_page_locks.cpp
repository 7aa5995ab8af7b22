#include "paintcore/memory/smart/smart_page_locks.h"

namespace {

// Never destroyed: pages are still unlocked while other statics go away.
std::recursive_mutex& pageLocks()
{
    static auto* lock = new std::recursive_mutex;
    return *lock;
}

}  // namespace

SmartPageLocksHeld::SmartPageLocksHeld() { pageLocks().lock(); }

SmartPageLocksHeld::~SmartPageLocksHeld() { pageLocks().unlock(); }

SmartPageLocksIfFree::SmartPageLocksIfFree() : taken(pageLocks().try_lock()) {}

SmartPageLocksIfFree::~SmartPageLocksIfFree()
{
    if (taken)
        pageLocks().unlock();
}
