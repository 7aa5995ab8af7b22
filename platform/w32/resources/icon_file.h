#pragma once
// Icon and cursor files (.ico, .cur, and the same bytes kept as resources):
// a directory of images, each a bottom-up DIB twice as high as the image,
// the colour rows followed by a one-bit transparency mask, or a whole PNG
// file (straight alpha).

#include <cstddef>
#include <cstdint>
#include <vector>

namespace w32 {

struct IconFileImage {
    int width = 0;
    int height = 0;
    int hotX = 0;  // cursors only
    int hotY = 0;
    bool cursor = false;
    // Premultiplied words (blue in bits 0-7, alpha in 24-31), rows top-down.
    std::vector<std::uint32_t> pixels;
};

// Premultiplied words and straight ones, each channel rounded to nearest.
std::uint32_t premultipliedWord(std::uint32_t straight);
std::uint32_t straightWord(std::uint32_t premultiplied);

// Reads the image whose width is `wantedWidth`, else the first one that
// reads (with 0, the first one that reads). False for anything that is not
// a whole, consistent file; images in other encodings are passed over.
bool readIconFile(const std::uint8_t* bytes, std::size_t size, int wantedWidth, IconFileImage& image);

// Writes a one-image file (32 bits a pixel, straight alpha in the file);
// the mask is set where alpha is 0.
std::vector<std::uint8_t> writeIconFile(const IconFileImage& image);

}  // namespace w32
