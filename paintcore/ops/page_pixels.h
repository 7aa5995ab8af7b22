#pragma once

// Primitives on whole pages of 128 x 128 pixels and on pixel-word buffers:
// the page fills and uniformity tests (kept with the image memory, which
// needs them too) and the bilinear scaled read of a memory image.

#include "paintcore/memory/smart/page_words.h"

#include <cstdint>

namespace paintcore {

// Per channel: rows blended by fx, then the two by fy (weights out of 256).
uint32_t BilinearSample(uint32_t p, uint32_t right, uint32_t below, uint32_t belowRight, uint32_t fx, uint32_t fy);

// The fields of a memory image that a scaled read uses: rows of width words,
// and the scale factors in destination pixels per source pixel.
struct ScaledReadImage {
    int width = 0, height = 0;
    const uint32_t* pixels = nullptr;
    float sx = 1.0f, sy = 1.0f;
};

// Where a scaled read of the source rectangle lands: the destination-space
// start and the counts, clipped to the image and the destination.
struct ScaledPlacement {
    int x0 = 0, y0 = 0, cx = 0, cy = 0;
};
ScaledPlacement PlaceScaledRead(const ScaledReadImage& image, float x, float y, float width, float height, int dx,
                                int dy, int rowLength, int rowCount);

// Reads the source rectangle (x, y, width, height) scaled into dst, starting
// at column dx of row dy of a buffer of rowCount rows of rowLength words.
// Columns and rows beyond the image's last ones repeat the edge samples.
int ReadScaledBilinear(const ScaledReadImage& image, float x, float y, float width, float height, uint32_t* dst, int dx,
                       int dy, int rowLength, int rowCount);

}  // namespace paintcore
