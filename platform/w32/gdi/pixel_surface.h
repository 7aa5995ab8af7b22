#pragma once
// A view of device-independent pixel memory: 32, 24 or 8 bits a pixel, rows
// bottom-up or top-down. Drawing code addresses it in top-down coordinates;
// the row lookup does the flip, so bottom-up memory is never copied.
// Pixels travel as words with blue in bits 0-7, green 8-15, red 16-23 and
// the alpha byte in 24-31, the order they have in 32-bit memory.

#include "platform/w32/gdi/gdi_types.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace w32::detail {

struct PixelSurface {
    unsigned char* bits = nullptr;
    int width = 0;
    int height = 0;
    std::ptrdiff_t stride = 0;  // bytes a row, rows padded to 4 bytes
    int bitsPerPixel = 32;
    bool topDown = true;
    std::vector<RGBQUAD> palette;  // 8 bits a pixel only
    // 32 bits a pixel with colour masks other than the usual ones: where
    // blue, green, red and the alpha byte sit in each word.
    bool customMasks = false;
    int shifts[4] = {0, 8, 16, 24};

    unsigned char* row(int y) const
    {
        return bits + static_cast<std::ptrdiff_t>(topDown ? y : height - 1 - y) * stride;
    }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    std::uint32_t read(int x, int y) const;
    void write(int x, int y, std::uint32_t pixel);
    // The same pixel written to columns x .. end - 1 of row y, as write
    // would one by one; whole words at once in the usual layout.
    void writeRun(int x, int end, int y, std::uint32_t pixel);
    // 32 bits a pixel in the usual layout, so words copy as they are.
    bool plainWords() const { return bitsPerPixel == 32 && !customMasks; }
    // The palette entry nearest a colour (8 bits a pixel).
    BYTE nearestIndex(std::uint32_t pixel) const;
};

// Bytes a row of a DIB: whole 32-bit words, computed in 64 bits.
std::int64_t dibStride(std::int64_t width, int bitsPerPixel);

constexpr std::uint32_t pixelOf(COLORREF c)
{
    return static_cast<std::uint32_t>(GetBValue(c)) | (static_cast<std::uint32_t>(GetGValue(c)) << 8) |
           (static_cast<std::uint32_t>(GetRValue(c)) << 16);
}
constexpr COLORREF colorOf(std::uint32_t pixel)
{
    return RGB(static_cast<int>((pixel >> 16) & 0xFF), static_cast<int>((pixel >> 8) & 0xFF),
               static_cast<int>(pixel & 0xFF));
}

}  // namespace w32::detail
