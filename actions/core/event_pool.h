#pragma once
// Blocks for the small recorded events. A pen sample costs one event, so
// the blocks of released events are kept in a free list per size and per
// thread and handed out again, instead of going through the general
// allocator each time. Large events, and every event in a sanitizer build
// (so that the sanitizer sees each block), come from operator new.
//
// Taking a kept block and giving one back are inline: the lists are a
// constant-initialised thread_local without a destructor, read without a
// call. Everything else (a new block, the first block a thread keeps,
// blocks beyond what is kept, a thread already past its exit) goes out of
// line.
#include <cstddef>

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

namespace event_pool_detail {

constexpr std::size_t kGrain = 16;
constexpr std::size_t kClasses = 8;  // blocks of up to 128 bytes
// Beyond this many free blocks of a size, released ones go back to the
// allocator: a deleted recording does not stay held here.
constexpr std::size_t kMostKept = 8192;

// The class of a size, or kClasses and above for one too large to pool.
constexpr std::size_t classOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / kGrain; }

struct FreeBlock {
    FreeBlock* next;
};

struct FreeLists {
    FreeBlock* heads[kClasses];
    std::size_t counts[kClasses];
    // Set once the thread has a hook that frees its kept blocks at its exit;
    // cleared by that hook, which sets exited: from then on every block goes
    // to the allocator.
    bool keeping;
    bool exited;
};

// Zero-initialised and trivially destructible, so reaching it costs no
// guard; the blocks are freed by a separate per-thread hook.
inline thread_local FreeLists t_lists{};

inline void keep(FreeLists& lists, std::size_t c, void* block)
{
    auto* kept = static_cast<FreeBlock*>(block);
    kept->next = lists.heads[c];
    lists.heads[c] = kept;
    ++lists.counts[c];
}

void* allocateNewBlock(std::size_t size);
void releaseBlockSlowly(void* block, std::size_t size);

}  // namespace event_pool_detail

inline void* allocateEventBlock(std::size_t size)
{
    using namespace event_pool_detail;
    const std::size_t c = classOf(size);
    if (QM_EVENT_POOL && c < kClasses) {
        FreeLists& lists = t_lists;
        if (FreeBlock* block = lists.heads[c]) {
            lists.heads[c] = block->next;
            --lists.counts[c];
            return block;
        }
    }
    return allocateNewBlock(size);
}

inline void releaseEventBlock(void* block, std::size_t size)
{
    using namespace event_pool_detail;
    const std::size_t c = classOf(size);
    if (QM_EVENT_POOL && block && c < kClasses) {
        FreeLists& lists = t_lists;
        if (lists.keeping && lists.counts[c] < kMostKept) {
            keep(lists, c, block);
            return;
        }
    }
    releaseBlockSlowly(block, size);
}
