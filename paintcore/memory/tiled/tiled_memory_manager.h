#pragma once

// Pixel memory of tiled images: every filled tile's buffer is one 64 KB page
// of the paint core's page allocator, whatever the tile's pixel size, so tiled
// images count against the same budget as smart-image pages.

namespace kyTiledImage {

constexpr int kPageBytes = 65536;

class MemoryManager {
public:
    MemoryManager() = default;
    MemoryManager(const MemoryManager&) = delete;
    MemoryManager& operator=(const MemoryManager&) = delete;
    virtual ~MemoryManager() = default;

    // One whole page whatever `bytes` asks (at most a page); null when no
    // page can be had. The page is not cleared.
    virtual void* allocate(int bytes);
    virtual void free(void* block);

    // The process-wide manager, made on first use.
    static MemoryManager& instance();
    // Puts another manager in place (null restores the built-in one) and
    // returns the one that served before; lets tests starve tile memory.
    static MemoryManager* replaceInstance(MemoryManager* manager);
};

// Where tile pages come from: the only place that knows the page allocator.
void* allocateTilePage();
void freeTilePage(void* page);

}  // namespace kyTiledImage
