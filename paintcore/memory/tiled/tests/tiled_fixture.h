#pragma once

// Helpers shared by the tiled-image tests: 4-byte images, pixel words, and a
// memory manager that can be told to have no page left.

#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/tiled/il_ky_tiled_image.h"
#include "paintcore/memory/tiled/tiled_region.h"
#include "paintcore/memory/tiled/tiled_typed.h"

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

inline ilPixel bytes4(uint8_t a, uint8_t b, uint8_t c, uint8_t d)
{
    const uint8_t v[4] = {a, b, c, d};
    return ilPixel(ilUInt8, 4, v);
}

// How many tiles of each kind (Empty, Solid, Filled) the adapter holds.
inline std::vector<int> tileCounts(const ilKYTiledImage& image)
{
    std::vector<int> counts(3, 0);
    const kyTiledImage::TileContainer& grid = image.getTiledImage()->container();
    for (int i = 0; i < grid.size(); ++i)
        ++counts[grid.node(i)->kind()];
    return counts;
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
