#pragma once

// Helpers for the layer tests: smart images filled by box and read back
// pixel by pixel.

#include "paintcore/layers/layer_images.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/smart/smart_image_cache.h"
#include "paintcore/memory/smart/smart_page_memory.h"

#include <cstdint>
#include <vector>

namespace paintcore {

inline void FillBoxWith(ilImage* image, const ilTile& box, uint32_t word)
{
    uint8_t bytes[4] = {uint8_t(word), uint8_t(word >> 8), uint8_t(word >> 16), uint8_t(word >> 24)};
    image->fillTile(box, bytes);
}

inline uint32_t PixelAt(ilImage* image, int x, int y)
{
    uint8_t bytes[4] = {0, 0, 0, 0};
    image->readTileBox(x, y, 0, 1, 1, 1, bytes);
    if (image->getCsize() == 1)
        return bytes[0];
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

// The pixels of `box` row by row from the bottom, one word per pixel.
inline std::vector<uint32_t> PixelsOf(ilImage* image, const ilTile& box)
{
    const int channels = image->getCsize();
    std::vector<uint8_t> bytes(size_t(box.nx) * size_t(box.ny) * size_t(channels));
    image->readTileBox(box.x, box.y, 0, box.nx, box.ny, 1, bytes.data());
    std::vector<uint32_t> words(size_t(box.nx) * size_t(box.ny));
    for (size_t i = 0; i < words.size(); ++i) {
        const uint8_t* p = &bytes[i * size_t(channels)];
        words[i] =
            channels == 1 ? p[0] : uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    }
    return words;
}

inline void WritePixels(ilImage* image, const ilTile& box, const std::vector<uint32_t>& words)
{
    const int channels = image->getCsize();
    std::vector<uint8_t> bytes(words.size() * size_t(channels));
    for (size_t i = 0; i < words.size(); ++i)
        for (int c = 0; c < channels; ++c)
            bytes[i * size_t(channels) + size_t(c)] = uint8_t(words[i] >> (8 * c));
    image->writeTileBox(box.x, box.y, 0, box.nx, box.ny, 1, bytes.data());
}

// Every page of every smart image written out and its memory given back,
// so that reading any pixel needs page memory again.
inline void SwapAllPagesOut()
{
    SmartImageCache* cache = SmartImageCache::Instance();
    while (cache->smallPageCount() > 0) {
        void* memory = cache->EvictForPageMemory();
        if (!memory)
            break;
        SmartPageMemoryFree(memory, false);
    }
    while (void* memory = cache->EvictForBigPage())
        SmartPageMemoryFree(memory, true);
}

}  // namespace paintcore
