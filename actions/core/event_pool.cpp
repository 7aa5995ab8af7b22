#include "actions/core/event_pool.h"

#include <new>

namespace event_pool_detail {

namespace {

// Frees the thread's kept blocks when the thread ends. Events released
// later (by objects destroyed after it, at exit) find the lists exited and
// go straight to the allocator.
struct ExitHook {
    ~ExitHook()
    {
        FreeLists& lists = t_lists;
        lists.keeping = false;
        lists.exited = true;
        for (std::size_t c = 0; c < kClasses; ++c) {
            FreeBlock* head = lists.heads[c];
            lists.heads[c] = nullptr;
            lists.counts[c] = 0;
            while (head) {
                FreeBlock* next = head->next;
                ::operator delete(head);
                head = next;
            }
        }
    }
};

// The first block a thread keeps puts its exit hook in place.
bool startKeeping(FreeLists& lists)
{
    if (lists.exited)
        return false;
    thread_local ExitHook hook;
    (void)hook;
    lists.keeping = true;
    return true;
}

}  // namespace

void* allocateNewBlock(std::size_t size)
{
    const std::size_t c = classOf(size);
    // A pooled block has the whole size of its class, so that any event of
    // the class can take it over later.
    const bool pooled = QM_EVENT_POOL != 0 && c < kClasses;
    return ::operator new(pooled ? (c + 1) * kGrain : size);
}

void releaseBlockSlowly(void* block, std::size_t size)
{
    if (!block)
        return;
    const std::size_t c = classOf(size);
    FreeLists& lists = t_lists;
    if (QM_EVENT_POOL && c < kClasses && !lists.keeping && startKeeping(lists)) {
        keep(lists, c, block);
        return;
    }
    ::operator delete(block);
}

}  // namespace event_pool_detail
