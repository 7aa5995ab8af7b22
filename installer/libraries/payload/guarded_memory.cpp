/*
 * Each block is framed as leading guard, size word, data and trailing guard, and callers see only
 * the data pointer. guardedAllocate writes the frame, and guardedRelease steps back from that
 * pointer to check it, so a pointer must come from guardedAllocate and be released once. Both keep
 * the process-wide totals in step.
 */
#include "installer/libraries/payload/guarded_memory.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace payload {
namespace {

constexpr std::uint64_t kLeadingGuard = 0x55AA55AA55AA55AAull;
constexpr std::uint64_t kTrailingGuard = 0xAA55AA55AA55AA55ull;

std::size_t g_bytesHeld = 0;
std::size_t g_blocksHeld = 0;

[[noreturn]] void guardDamaged(const char* which)
{
    std::fprintf(stderr, "payload memory: %s guard of a block is damaged\n", which);
    std::abort();
}

}  // namespace

void* guardedAllocate(std::size_t n)
{
    // Rounds up to a multiple of 8: 13 bytes become 16 and take 40 from the heap. Near the top of
    // the range the sum wraps and comes out smaller than n, which the next line turns into
    // nullptr.
    const std::size_t rounded = (n + kGuardWordBytes - 1) & ~(kGuardWordBytes - 1);
    if (rounded < n || rounded > SIZE_MAX - kGuardOverheadBytes)
        return nullptr;
    unsigned char* block = static_cast<unsigned char*>(std::malloc(rounded + kGuardOverheadBytes));
    if (!block)
        return nullptr;
    const std::uint64_t size = rounded;
    std::memcpy(block, &kLeadingGuard, kGuardWordBytes);
    std::memcpy(block + kGuardWordBytes, &size, kGuardWordBytes);
    std::memset(block + 2 * kGuardWordBytes, 0, rounded);
    std::memcpy(block + 2 * kGuardWordBytes + rounded, &kTrailingGuard, kGuardWordBytes);
    g_bytesHeld += rounded + kGuardOverheadBytes;
    ++g_blocksHeld;
    return block + 2 * kGuardWordBytes;
}

std::size_t guardedRelease(void* data)
{
    if (!data)
        return 0;
    unsigned char* block = static_cast<unsigned char*>(data) - 2 * kGuardWordBytes;
    std::uint64_t guard = 0;
    std::uint64_t size = 0;
    std::memcpy(&guard, block, kGuardWordBytes);
    if (guard != kLeadingGuard)
        guardDamaged("leading");
    std::memcpy(&size, block + kGuardWordBytes, kGuardWordBytes);
    // The trailing guard is found through the stored size, so the leading guard is checked first.
    std::memcpy(&guard, block + 2 * kGuardWordBytes + size, kGuardWordBytes);
    if (guard != kTrailingGuard)
        guardDamaged("trailing");
    g_bytesHeld -= size + kGuardOverheadBytes;
    --g_blocksHeld;
    std::free(block);
    return size;
}

std::size_t guardedBytesHeld() { return g_bytesHeld; }
std::size_t guardedBlocksHeld() { return g_blocksHeld; }

}  // namespace payload
