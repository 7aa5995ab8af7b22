#include "paintcore/stamps/gap_list.h"

#include <cstdio>

namespace paintcore {

int32_t RoundUpAllocSize(int32_t n, int32_t elementSize)
{
    // The allocator's size classes fall 16 bytes short of a power of two.
    const int64_t bytes = int64_t{n} * elementSize;
    for (int k = 0; k <= 20; ++k) {
        const int64_t sizeClass = (int64_t{1} << (k + 6)) - 16;
        if (bytes < sizeClass)
            return static_cast<int32_t>(sizeClass / elementSize);
    }
    return n;
}

void ListIndexOutOfRange(int32_t index)
{
    std::fprintf(stderr, "internal error: list index %d out of range\n", index);
    std::exit(1);
}

}  // namespace paintcore
