#include "platform/gdiplus/large_pages.h"

#include <sys/mman.h>

#include <cstdint>

namespace Gdiplus {

void adviseLargePages(void* data, std::size_t bytes)
{
    if (!data || bytes < kLargePageBlockBytes)
        return;
    // Only whole large pages inside the block: the advice works on the
    // mapping's page-aligned ranges.
    constexpr std::uintptr_t kLargePage = kLargePageBytes;
    const std::uintptr_t begin = (reinterpret_cast<std::uintptr_t>(data) + kLargePage - 1) & ~(kLargePage - 1);
    const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~(kLargePage - 1);
    if (end > begin)
        (void)::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);  // refused: ordinary pages serve
}

}  // namespace Gdiplus
