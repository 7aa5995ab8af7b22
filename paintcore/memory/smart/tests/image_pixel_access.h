#pragma once

// Reading one 32-bit pixel and writing a box of one value through an image's
// tile calls, as the image tests check them.

#include "paintcore/memory/image/il_image.h"

#include <cstdint>
#include <vector>

namespace smart_test {

inline uint32_t pixelAt(ilImage* image, int x, int y)
{
    uint32_t v = 0;
    image->readTile(x, y, 0, 1, 1, 1, &v, x, y, 0, 1, 1, 1);
    return v;
}

inline void writeBox(ilImage* image, int x, int y, int w, int h, uint32_t value)
{
    std::vector<uint32_t> data(size_t(w) * h, value);
    image->writeTile(x, y, 0, w, h, 1, data.data(), x, y, 0, w, h, 1);
}

}  // namespace smart_test
