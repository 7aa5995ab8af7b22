/*
 * Copies boxes of pixels between an image and word buffers through its tile calls, finds the box
 * that differs from a fill by reading row by row, and reverses rows inside a buffer.
 */
#include "fileformats/tiff/image_rows.h"

#include "paintcore/memory/image/il_image.h"

#include <algorithm>

bool readImageBox(ilImage* image, const PixelBox& b, std::uint32_t* words)
{
    return image->readTile(b.x, b.y, 0, b.width, b.height, 1, words, b.x, b.y, 0, b.width, b.height, 1) == 0;
}

bool writeImageBox(ilImage* image, const PixelBox& b, const std::uint32_t* words)
{
    return image->writeTile(b.x, b.y, 0, b.width, b.height, 1, words, b.x, b.y, 0, b.width, b.height, 1) == 0;
}

PixelBox differingBox(ilImage* image, std::uint32_t fill)
{
    const int width = image->getXsize(), height = image->getYsize();
    // The bounds start inside out, so the first differing pixel sets all four, and an untouched
    // right means no difference.
    int left = width, right = -1, bottom = height, top = -1;
    std::vector<std::uint32_t> row(std::size_t(std::max(width, 0)));
    for (int y = 0; y < height; ++y) {
        if (!readImageBox(image, PixelBox{0, y, width, 1}, row.data()))
            continue;
        for (int x = 0; x < width; ++x)
            if (row[std::size_t(x)] != fill) {
                left = std::min(left, x);
                right = std::max(right, x);
                bottom = std::min(bottom, y);
                top = std::max(top, y);
            }
    }
    if (right < 0)
        return PixelBox{};
    // Bounds are inclusive, so columns 2 to 5 give a width of 4.
    return PixelBox{left, bottom, right - left + 1, top - bottom + 1};
}

void reverseRows(std::uint32_t* words, int width, int rows)
{
    // The middle row of an odd count stays in place.
    for (int i = 0, j = rows - 1; i < j; ++i, --j)
        std::swap_ranges(words + std::size_t(i) * std::size_t(width), words + std::size_t(i + 1) * std::size_t(width),
                         words + std::size_t(j) * std::size_t(width));
}
