#pragma once
// The buffer of the last croppable drawing released, kept for the next one
// of about its size. A fresh buffer of some megabytes comes from the kernel
// page by page, each page zeroed on its first touch, and whether the heap
// hands back such a buffer or returns it to the kernel changes from run to
// run; reusing the last one makes a text layer's drawing cost the same each
// time.
#include <cstddef>
#include <cstdint>

struct PixelBuffer {
    uint32_t* pixels = nullptr;
    size_t bytes = 0;  // what the buffer holds, at least what was asked for
};

// Buffers above this size (a quarter of the largest text drawing) are
// freed, not kept: the memory they would pin outweighs the time saved.
// Under the address or thread sanitizer nothing is kept, so that it sees
// every buffer's own life.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr size_t kMostRecycledPixelBytes = 0;
#else
constexpr size_t kMostRecycledPixelBytes = size_t(4096) * 1024 * 4;
#endif

// The kept buffer when it holds from bytes to twice that, else a new one
// from malloc; its contents are undefined. No pixels when the memory
// refuses.
PixelBuffer takeRecycledPixels(size_t bytes);
// Keeps the buffer in place of the one kept before, or frees it.
void recyclePixels(PixelBuffer buffer);
// Frees the kept buffer.
void releaseRecycledPixels();
