/*
 * Reads and writes single pixels in raw image memory, turning each stored layout into one common
 * pixel word and back. Both directions find the row through row(), then branch on the depth; 8-bit
 * writes search the palette for the closest entry. Runs of plain 32-bit words take a block-copy
 * path, other layouts go pixel by pixel. Coordinates are not tested here, so callers must keep
 * them inside the surface.
 */
#include "platform/w32/gdi/pixel_surface.h"

#include <algorithm>
#include <cstring>

namespace w32::detail {

// Rounds the row up to whole words: 5 pixels at 24 bits are 120 bits, (120 + 31) / 32 gives 4
// words, so 16 bytes, one of them padding.
std::int64_t dibStride(std::int64_t width, int bitsPerPixel) { return ((width * bitsPerPixel + 31) / 32) * 4; }

// With red and blue exchanged, shifts {16, 8, 0, 24} give down 0xFF, stay 0xFF00FF00 and up
// 0xFF0000.
bool halfWordMovesOf(const int shifts[4], HalfWordMoves* moves)
{
    HalfWordMoves found;
    for (int c = 0; c < 4; ++c) {
        const std::uint32_t byte = 0xFFu << (8 * c);
        if (shifts[c] == 8 * c)
            found.stay |= byte;
        else if (shifts[c] == 8 * c + 16)
            found.down |= byte;
        else if (shifts[c] == 8 * c - 16)
            found.up |= byte;
        else
            return false;
    }
    *moves = found;
    return true;
}

std::uint32_t PixelSurface::read(int x, int y) const
{
    const unsigned char* p = row(y);
    switch (bitsPerPixel) {
    case 32: {
        const std::uint32_t word = wordAt(p + 4 * x);
        return customMasks ? pixelOfMaskedWord(word, shifts) : word;
    }
    case 24:
        p += 3 * x;
        return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
               (static_cast<std::uint32_t>(p[2]) << 16);
    default: {
        const BYTE index = p[x];
        // An index past the end of a short palette reads as black.
        if (index >= palette.size())
            return 0;
        const RGBQUAD& q = palette[index];
        return static_cast<std::uint32_t>(q.rgbBlue) | (static_cast<std::uint32_t>(q.rgbGreen) << 8) |
               (static_cast<std::uint32_t>(q.rgbRed) << 16);
    }
    }
}

void PixelSurface::write(int x, int y, std::uint32_t pixel)
{
    unsigned char* p = row(y);
    // Channels move to their masked places first, because the byte stores below know nothing of
    // masks.
    if (customMasks) {
        std::uint32_t word = 0;
        for (int c = 0; c < 4; ++c)
            word |= ((pixel >> (8 * c)) & 0xFF) << shifts[c];
        pixel = word;
    }
    switch (bitsPerPixel) {
    case 32:
        p += 4 * x;
        p[3] = static_cast<unsigned char>(pixel >> 24);
        [[fallthrough]];
    case 24:
        // The 32-bit case falls in here with p already advanced by 4 * x, so only 24-bit pixels
        // step now.
        if (bitsPerPixel == 24)
            p += 3 * x;
        p[0] = static_cast<unsigned char>(pixel);
        p[1] = static_cast<unsigned char>(pixel >> 8);
        p[2] = static_cast<unsigned char>(pixel >> 16);
        break;
    default:
        p[x] = nearestIndex(pixel);
        break;
    }
}

void PixelSurface::writeRun(int x, int end, int y, std::uint32_t pixel)
{
    if (!plainWords()) {
        for (; x < end; ++x)
            write(x, y, pixel);
        return;
    }
    // A negative length would turn into a huge size_t in the last copy.
    if (x >= end)
        return;
    // Whole blocks of the word at a time: a copy of a fixed size is a few
    // vector stores, where a word at a time is one store per pixel.
    constexpr int kBlock = 16;
    std::uint32_t block[kBlock];
    std::fill_n(block, kBlock, pixel);
    unsigned char* p = row(y) + 4 * static_cast<std::ptrdiff_t>(x);
    int n = end - x;
    for (; n >= kBlock; n -= kBlock, p += sizeof block)
        std::memcpy(p, block, sizeof block);
    // At most 15 pixels remain, so one block is enough: a run of 37 is two blocks and then 5
    // pixels, 20 bytes.
    std::memcpy(p, block, 4 * static_cast<std::size_t>(n));
}

// Compares squared distances over blue, green and red, ignoring the alpha byte. On a tie the
// lowest index wins, and an empty palette gives 0.
BYTE PixelSurface::nearestIndex(std::uint32_t pixel) const
{
    const int b = static_cast<int>(pixel & 0xFF), g = static_cast<int>((pixel >> 8) & 0xFF),
              r = static_cast<int>((pixel >> 16) & 0xFF);
    int best = 0;
    int bestDistance = 1 << 30;
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const int db = palette[i].rgbBlue - b, dg = palette[i].rgbGreen - g, dr = palette[i].rgbRed - r;
        const int distance = db * db + dg * dg + dr * dr;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = static_cast<int>(i);
        }
    }
    return static_cast<BYTE>(best);
}

}  // namespace w32::detail
