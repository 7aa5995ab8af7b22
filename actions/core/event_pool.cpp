#include "actions/core/event_pool.h"

#include <new>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define QM_EVENT_POOL 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define QM_EVENT_POOL 0
#endif
#endif
#ifndef QM_EVENT_POOL
#define QM_EVENT_POOL 1
#endif

namespace {

constexpr std::size_t kGrain = 16;
constexpr std::size_t kClasses = 8;  // blocks of up to 128 bytes
// Beyond this many free blocks of a size, released ones go back to the
// allocator: a deleted recording does not stay held here.
constexpr std::size_t kMostKept = 8192;

struct FreeBlock {
    FreeBlock* next;
};

// Set when the thread's lists are gone: events released later (by objects
// destroyed after the thread's own, at exit) go straight to the allocator.
// Trivially destructible, so it can still be read then.
thread_local bool t_listsGone = false;

struct FreeLists {
    FreeBlock* heads[kClasses] = {};
    std::size_t counts[kClasses] = {};
    ~FreeLists()
    {
        for (FreeBlock* head : heads)
            while (head) {
                FreeBlock* next = head->next;
                ::operator delete(head);
                head = next;
            }
        t_listsGone = true;
    }
};

FreeLists* lists()
{
    if (t_listsGone)
        return nullptr;
    thread_local FreeLists perThread;
    return &perThread;
}

// The class of a size, or kClasses for one too large to pool.
std::size_t classOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / kGrain; }

}  // namespace

void* allocateEventBlock(std::size_t size)
{
    const std::size_t c = classOf(size);
    if (!QM_EVENT_POOL || c >= kClasses)
        return ::operator new(size);
    FreeLists* free = lists();
    if (FreeBlock* block = free ? free->heads[c] : nullptr) {
        free->heads[c] = block->next;
        --free->counts[c];
        return block;
    }
    return ::operator new((c + 1) * kGrain);
}

void releaseEventBlock(void* block, std::size_t size)
{
    if (!block)
        return;
    const std::size_t c = classOf(size);
    if (!QM_EVENT_POOL || c >= kClasses) {
        ::operator delete(block);
        return;
    }
    FreeLists* free = lists();
    if (!free || free->counts[c] >= kMostKept) {
        ::operator delete(block);
        return;
    }
    auto* kept = static_cast<FreeBlock*>(block);
    kept->next = free->heads[c];
    free->heads[c] = kept;
    ++free->counts[c];
}
