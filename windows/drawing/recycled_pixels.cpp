/*
 * Keeps at most one released pixel buffer for reuse, handing it over under a lock so that it has
 * one owner at a time.
 */
#include "windows/drawing/recycled_pixels.h"

#include <cstdlib>
#include <mutex>

namespace {

// Pictures are released on whichever thread drops the last reference.
std::mutex keptLock;
PixelBuffer kept;

}  // namespace

PixelBuffer takeRecycledPixels(size_t bytes)
{
    {
        std::lock_guard<std::mutex> hold(keptLock);
        // Halving the kept size avoids overflow in doubling the request: a kept buffer of 4000
        // bytes serves requests from 2000 to 4000.
        if (kept.pixels && kept.bytes >= bytes && kept.bytes / 2 <= bytes) {
            const PixelBuffer taken = kept;
            kept = PixelBuffer();
            return taken;
        }
    }
    PixelBuffer fresh;
    fresh.pixels = static_cast<uint32_t*>(std::malloc(bytes));
    if (fresh.pixels)
        fresh.bytes = bytes;
    return fresh;
}

void recyclePixels(PixelBuffer buffer)
{
    if (!buffer.pixels)
        return;
    if (buffer.bytes > kMostRecycledPixelBytes) {
        std::free(buffer.pixels);
        return;
    }
    PixelBuffer older;
    {
        std::lock_guard<std::mutex> hold(keptLock);
        older = kept;
        kept = buffer;
    }
    // Freed after the lock is released, so other threads do not wait for the heap.
    std::free(older.pixels);
}

void releaseRecycledPixels()
{
    PixelBuffer older;
    {
        std::lock_guard<std::mutex> hold(keptLock);
        older = kept;
        kept = PixelBuffer();
    }
    std::free(older.pixels);
}
