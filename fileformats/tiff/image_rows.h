#pragma once
// Reads boxes of a 4-channel paint-core image into a word buffer, rows bottom
// first, and finds the box of the pixels that differ from a fill word.
#include <cstdint>
#include <vector>

class ilImage;

struct PixelBox {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Rows y .. y + height - 1 (bottom first), columns x .. x + width - 1.
bool readImageBox(ilImage* image, const PixelBox& box, std::uint32_t* words);
bool writeImageBox(ilImage* image, const PixelBox& box, const std::uint32_t* words);

// The smallest box holding every pixel that differs from fill; empty (0 x 0)
// when there is none.
PixelBox differingBox(ilImage* image, std::uint32_t fill);

// Reverses the order of rows of width words in place.
void reverseRows(std::uint32_t* words, int width, int rows);
