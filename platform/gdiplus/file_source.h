#pragma once
// An image file that a decoder reads a stretch at a time as it goes,
// instead of having it read whole into memory first. Stretches read into a
// small buffer stay in the cache, where reading a file of many megabytes into
// one block of its own, and then reading that block again, cost about as long
// as decoding it.

#include <cstddef>
#include <cstdint>

namespace Gdiplus {

struct FileSource {
    int fd = -1;
    std::uint64_t size = 0;  // when the file was opened

    // Reads up to `count` bytes from `offset`; how many were read, fewer at
    // the end of the file or when reading fails.
    std::size_t readSome(std::uint64_t offset, void* target, std::size_t count) const;
    // Reads exactly `count` bytes from `offset`; false when the file ends
    // sooner (it may have shrunk since it was opened) or reading fails.
    bool readAll(std::uint64_t offset, void* target, std::size_t count) const;
};

}  // namespace Gdiplus
