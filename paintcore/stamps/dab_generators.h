#pragma once

// The eight ways of filling a dab image, by shape (circular through the
// radial distance table, or any ellipse through the inverse shape matrix),
// texture (none or a grey image) and paint (a colour table, or a paint image
// multiplied by the coverage).

#include "paintcore/stamps/stamp_matrix.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace paintcore {

constexpr int kLargestDabChannels = 16;

// An image's pixels as 8-bit interleaved bytes, row 0 first.
struct DabSourcePixels {
    std::vector<uint8_t> bytes;
    int width = 0, height = 0, channels = 0;
    // Four bytes in the ABGR or RGBA model: sampled as whole pixels.
    bool fourByteColour = false;

    uint8_t At(int x, int y, int channel) const
    {
        return bytes[(static_cast<std::size_t>(y) * width + x) * channels + channel];
    }
};

struct DabJob {
    uint8_t* pixels = nullptr;
    int width = 0, height = 0, channels = 0;
    int pixelStride = 0, rowStride = 0;
    // Circular shapes: where the dab's first pixel falls in the distance table.
    int tableOffset = 0;
    // Coverage by distance index (circular) or profile index (transformed).
    const uint16_t* profileRow = nullptr;
    const uint16_t* lutRow = nullptr;
    StampMatrix matrix;
    // 256 entries of `channels` bytes, or null.
    const uint8_t* colorTable = nullptr;
    // Channels of one colour-table entry; may be fewer than the dab's.
    int colorTableChannels = 0;
    bool fastPath = false;
    const DabSourcePixels* texture = nullptr;
    const DabSourcePixels* paint = nullptr;
};

// Index: texture (1) + paint image (2) + transformed (4).
using DabGenerator = int (*)(const DabJob& job);
DabGenerator GetDabGenerator(int index);

constexpr int kDabGeneratorTexture = 1;
constexpr int kDabGeneratorPaintImage = 2;
constexpr int kDabGeneratorTransformed = 4;

}  // namespace paintcore
