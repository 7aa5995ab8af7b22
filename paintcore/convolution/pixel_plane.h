#pragma once

// The interleaved 8-bit pixels of an in-memory image, one or four channels,
// rows one after another.

#include <cstddef>
#include <cstdint>

namespace paintcore {

struct PixelPlane {
    int width = 0;
    int height = 0;
    int channels = 0;

    size_t RowBytes() const { return static_cast<size_t>(width) * static_cast<size_t>(channels); }
    size_t Bytes() const { return RowBytes() * static_cast<size_t>(height); }
};

}  // namespace paintcore
