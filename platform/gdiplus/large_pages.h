#pragma once
// Room for a large buffer that is about to be written from end to end.

#include <cstddef>
#include <vector>

namespace Gdiplus {

// Asks the system to back [data, data + bytes) with its large pages where
// it offers them on request. A picture or file of many megabytes is touched
// page by page as soon as it is allocated; with 4 KB pages that costs one
// fault, and one zeroed page, per 4 KB, which took most of a large decode's
// time. Only blocks of at least kLargePageBlockBytes (a megapixel's words)
// are advised, and only the whole 2 MB pages inside them, so the advice
// covers no neighbouring block. The C library maps most blocks that large
// on their own; one that comes from its heap and is used again gains too
// (fewer address translations as it is streamed through). Nothing happens
// when the system refuses.
constexpr std::size_t kLargePageBlockBytes = std::size_t(4) << 20;
// The size of the system's large page.
constexpr std::size_t kLargePageBytes = std::size_t(2) << 20;
void adviseLargePages(void* data, std::size_t bytes);

// Reserves room for `count` elements in an empty vector, untouched, and
// advises it as above; a vector with that much room already keeps it.
template <typename T, typename Allocator>
void reserveOnLargePages(std::vector<T, Allocator>& empty, std::size_t count)
{
    if (empty.capacity() >= count)
        return;
    empty.reserve(count);
    adviseLargePages(empty.data(), count * sizeof(T));
}

}  // namespace Gdiplus
