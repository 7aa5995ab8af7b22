#pragma once

// Small tiled images for the shader tests: made from words, read back as
// words, and held by a counted reference.

#include "paintcore/memory/image/il_image.h"
#include "paintcore/memory/tiled/il_ky_tiled_image.h"
#include "paintcore/memory/tiled/tiled_region.h"

#include <cstdint>
#include <random>
#include <vector>

namespace shadertest {

using Tiled = ilImageRef;

inline std::vector<uint32_t> randomWords(int count, unsigned seed)
{
    std::mt19937 random(seed);
    std::vector<uint32_t> words(static_cast<size_t>(count));
    for (uint32_t& w : words)
        w = static_cast<uint32_t>(random());
    return words;
}

inline Tiled makeTiled(int w, int h, const std::vector<uint32_t>& words)
{
    return Tiled(new ilKYTiledImage(w, h, 1, 4, words.data()));
}

inline std::vector<uint32_t> readWords(const Tiled& image, int w, int h)
{
    std::vector<uint32_t> words(static_cast<size_t>(w) * h);
    kyTiledImage::readRegion(*static_cast<ilKYTiledImage*>(image.get())->getTiledImage(), words.data(),
                             kyTiledImage::Rect{0, 0, w, h});
    return words;
}

}  // namespace shadertest
