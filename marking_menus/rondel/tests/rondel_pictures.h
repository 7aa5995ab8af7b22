#pragma once
// Test support: small in-memory pictures and reading their pixels.
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"

#include <cstdint>

// A new picture of one colour (premultiplied word, red in bits 0-7).
inline ilImage* solidPicture(int width, int height, uint32_t pixel, int channels = 4)
{
    auto* image = new ilMBMemoryImg(ilSize(width, height, 1, channels), ilUInt8, ilInterleaved);
    image->fillTile(0, 0, 0, width, height, 1, &pixel);
    return image;
}

inline uint32_t pixelAt(ilImage* image, int x, int y)
{
    uint32_t pixel = 0;
    image->readTileBox(x, y, 0, 1, 1, 1, &pixel);
    return pixel;
}
