/*
 * Makes images of 8-bit channels and moves pixels in and out of them as 32-bit words, the first
 * channel in the low byte and the fourth in the top one. WritePixels and PixelsOf share one
 * layout, row after row from (0, 0), so what the first stores the second reads back. RefusingImage
 * gives a fill an image whose pages can't all be had, so that its failure path can run.
 */
#pragma once

// Smart images for the fill tests, filled by box and read back by pixel.

#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/smart/smart_image.h"

#include <cstdint>
#include <vector>

namespace paintcore {

inline ilImageRef NewSmartImage(int channels, uint32_t fill = 0)
{
    return ilImageRef(new ilSmartImage(ilPixel(ilUInt8, channels, &fill)));
}

inline void FillBox(ilImage* image, const ilTile& box, uint32_t word) { image->fillTile(box, &word); }

inline uint32_t PixelAt(ilImage* image, int x, int y)
{
    // Zeroed first, since a one-channel read has only one byte to put here.
    uint32_t word = 0;
    image->readTileBox(x, y, 0, 1, 1, 1, &word);
    return image->getCsize() == 1 ? (word & 0xff) : word;
}

// The pixels of (0, 0, width, height), row after row.
inline std::vector<uint32_t> PixelsOf(ilImage* image, int width, int height)
{
    const int channels = image->getCsize();
    std::vector<uint8_t> bytes(size_t(width) * size_t(height) * size_t(channels));
    image->readTileBox(0, 0, 0, width, height, 1, bytes.data());
    std::vector<uint32_t> words(size_t(width) * size_t(height));
    for (size_t i = 0; i < words.size(); ++i) {
        const uint8_t* p = &bytes[i * size_t(channels)];
        // The second branch reads four bytes, so the image must have one or four channels.
        words[i] =
            channels == 1 ? p[0] : uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    }
    return words;
}

// A smart image that refuses to lock pages right of x = 128.
class RefusingImage : public ilSmartImage {
public:
    explicit RefusingImage(uint32_t fill = 0) : ilSmartImage(ilPixel(ilUInt8, 4, &fill)) {}
    int lockPages(ilPageRequest* requests, int flags, int count) override
    {
        for (int i = 0; i < count; ++i) {
            if (requests[i].x >= 128) {
                requests[i].page = nullptr;
                requests[i].status = ilNoMemory;
            } else {
                // Passed on one at a time, so a refused page doesn't keep the others of the same
                // batch from being locked.
                ilSmartImage::lockPages(&requests[i], flags, 1);
            }
        }
        // 0 even after a refusal: the caller learns of it from the request's status and null page.
        return 0;
    }
};

inline void WritePixels(ilImage* image, int width, int height, const std::vector<uint32_t>& words)
{
    const int channels = image->getCsize();
    std::vector<uint8_t> bytes(words.size() * size_t(channels));
    for (size_t i = 0; i < words.size(); ++i)
        for (int c = 0; c < channels; ++c)
            bytes[i * size_t(channels) + size_t(c)] = uint8_t(words[i] >> (8 * c));
    image->writeTileBox(0, 0, 0, width, height, 1, bytes.data());
}

}  // namespace paintcore
