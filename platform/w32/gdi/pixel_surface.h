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

// The word of 4 bytes at p, first byte lowest, whatever the machine's order.
inline std::uint32_t wordAt(const unsigned char* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// A word of colour masks made into a pixel: shifts[c] says where channel c
// (blue, green, red, the alpha byte) sits in the word.
inline std::uint32_t pixelOfMaskedWord(std::uint32_t word, const int shifts[4])
{
    std::uint32_t pixel = 0;
    for (int c = 0; c < 4; ++c)
        pixel |= ((word >> shifts[c]) & 0xFF) << (8 * c);
    return pixel;
}

// The same rule for masks whose channels each stay where they are or move
// by half a word, such as the usual order with red and blue exchanged:
// which bytes stay, which come down and which go up, so that a pixel takes
// a few whole-word operations.
struct HalfWordMoves {
    std::uint32_t stay = 0, down = 0, up = 0;
};
// False, leaving moves as they were, when a channel moves any other way.
bool halfWordMovesOf(const int shifts[4], HalfWordMoves* moves);
inline std::uint32_t pixelByHalfWordMoves(std::uint32_t word, const HalfWordMoves& moves)
{
    return (word & moves.stay) | ((word >> 16) & moves.down) | ((word << 16) & moves.up);
}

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
