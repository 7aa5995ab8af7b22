#pragma once

// Helpers shared by the tiled-image tests: 4-byte images, pixel words, and a
// memory manager that can be told to have no page left.

#include "paintcore/memory/tiled_region.h"
#include "paintcore/memory/tiled_typed.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace tiledtest {

using Image4 = kyTiledImage::TypedImage<kyImage::Byte4>;
using Image1 = kyTiledImage::TypedImage<unsigned char>;

inline uint32_t wordAt(const void* address)
{
    uint32_t word;
    std::memcpy(&word, address, 4);
    return word;
}

inline std::vector<uint32_t> readWords(const kyTiledImage::Image& image, const kyTiledImage::Rect& r)
{
    std::vector<uint32_t> out(static_cast<size_t>(r.width) * r.height, 0xdeadbeefu);
    kyTiledImage::readRegion(image, out.data(), r);
    return out;
}

// Counts the pages in use and refuses every page while `starved` is set.
class CountingManager : public kyTiledImage::MemoryManager {
public:
    CountingManager() { previous = replaceInstance(this); }
    ~CountingManager() override { replaceInstance(previous); }

    void* allocate(int bytes) override
    {
        if (starved)
            return nullptr;
        ++pagesInUse;
        return MemoryManager::allocate(bytes);
    }
    void free(void* block) override
    {
        if (block)
            --pagesInUse;
        MemoryManager::free(block);
    }

    bool starved = false;
    int pagesInUse = 0;

private:
    MemoryManager* previous = nullptr;
};

}  // namespace tiledtest
