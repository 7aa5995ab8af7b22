/*
 * Tears the memory manager down under its own lock: requests are diverted, thread caches dropped,
 * allocators and their regions freed, and the state object is rebuilt with its default values.
 */
#include "paintcore/memory/manager/pcore_mem.h"
#include "paintcore/memory/manager/pcore_mem_state.h"
#include "paintcore/memory/manager/pcore_mem_thread_cache.h"

#include "foundation/containers/container_allocation.h"

#include <cstdlib>
#include <new>

void PCoreMemShutdownForTests()
{
    using namespace pcore_mem;
    if (!state.started.load(std::memory_order_relaxed))
        return;
    state.lock->lock();
    state.bypass.store(true, std::memory_order_relaxed);
    kyContainer::setAllocatorHooks(nullptr, nullptr, nullptr);
    ForgetThreadCaches();
    auto deleteChain = [](PCoreTinyBlockAllocator* a) {
        while (a != nullptr) {
            PCoreTinyBlockAllocator* next = a->Successor();
            // A region outside every big allocator came from the run-time heap.
            if (a->Region() != nullptr && FindByAddress(a->Region()) == nullptr)
                std::free(a->Region());
            delete a;
            a = next;
        }
    };
    // The small-block chains go before the slots, because deleteChain looks each region up among
    // the big allocators, which must still exist then.
    if (state.tinies != nullptr)
        for (int i = 0; i < kTinyCount; ++i)
            deleteChain(state.tinies[i]);
    delete[] state.tinies;
    deleteChain(state.smallPages);
    for (int j = 0; j < state.slotsInUse && state.slots != nullptr; ++j)
        if (PCoreMemBlockAllocator* a = state.slots[j]) {
            std::free(a->Region());
            delete a;
        }
    delete[] state.slots;
    delete[] state.byAddress;
    // Kept aside because the rebuilt State starts with a null lock, while this mutex is still held
    // and has to be unlocked before it is deleted.
    kyThread::Mutex* lock = state.lock;
    state.~State();
    new (&state) State;
    lock->unlock();
    delete lock;
}
