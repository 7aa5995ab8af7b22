/*
 * Moves pixel values between tile storage and caller buffers, and tests blocks for a single value.
 * The Tile methods get their storage and pixel size from the virtual accessors, then turn a local
 * rectangle into a byte address and a row step for the shared helpers. Rectangles are taken as
 * given: nothing here clips them to the tile.
 */
#include "paintcore/memory/tiled/tiled_tile.h"

#include <cstddef>
#include <cstring>

namespace kyTiledImage {

namespace {

// Copies a rectangle of pixels between a tile buffer and a caller buffer;
// a whole tile whose caller rows are tile rows goes as one block.
template <typename To, typename From>
void copyRows(To* to, int toRowBytes, From* from, int fromRowBytes, int width, int height, int bpp)
{
    const size_t rowLength = static_cast<size_t>(width) * bpp;
    for (int row = 0; row < height; ++row) {
        std::memcpy(to, from, rowLength);
        to += toRowBytes;
        from += fromRowBytes;
    }
}

// Tile rows have no padding, so with 4-byte pixels the one at x = 3, y = 2 lies (2 * 128 + 3) * 4
// = 1036 bytes in.
size_t tileOffset(const Rect& local, int bpp) { return (static_cast<size_t>(local.y) * kTileSize + local.x) * bpp; }

}  // namespace

void Tile::writeRect(const void* source, int sourceRowBytes, const Rect& local)
{
    auto* buffer = static_cast<uint8_t*>(data());
    const int bpp = bytesPerPixel();
    // With equal row steps the whole tile is one contiguous run in both buffers. A caller whose
    // rows are 1024 bytes apart, against the tile's 512, has to go row by row.
    if (local == kWholeTile && sourceRowBytes == rowBytes()) {
        std::memcpy(buffer, source, static_cast<size_t>(bpp) * kTilePixels);
        return;
    }
    copyRows(buffer + tileOffset(local, bpp), rowBytes(), static_cast<const uint8_t*>(source), sourceRowBytes,
             local.width, local.height, bpp);
}

void Tile::readRect(void* destination, int destinationRowBytes, const Rect& local) const
{
    const auto* buffer = static_cast<const uint8_t*>(constData());
    const int bpp = bytesPerPixel();
    if (local == kWholeTile && destinationRowBytes == rowBytes()) {
        std::memcpy(destination, buffer, static_cast<size_t>(bpp) * kTilePixels);
        return;
    }
    copyRows(static_cast<uint8_t*>(destination), destinationRowBytes, buffer + tileOffset(local, bpp), rowBytes(),
             local.width, local.height, bpp);
}

void Tile::read(void* destination, int destinationRowBytes, const Rect& local) const
{
    // A solid tile stores one value, so there only the size of `local` matters, not its position.
    if (kind() == Filled)
        readRect(destination, destinationRowBytes, local);
    else
        replicatePixel(destination, destinationRowBytes, local.width, local.height, constData(), bytesPerPixel());
}

void Tile::fill(const void* pixel)
{
    // A solid tile's storage is one pixel long; writing a whole block into it would run past its
    // end.
    if (kind() == Filled)
        replicatePixel(data(), rowBytes(), kTileSize, kTileSize, pixel, bytesPerPixel());
    else
        std::memcpy(data(), pixel, static_cast<size_t>(bytesPerPixel()));
}

void Tile::fillRect(const void* pixel, const Rect& local)
{
    // Needs a filled tile, since the offset and the rows address a full pixel buffer.
    auto* buffer = static_cast<uint8_t*>(data());
    replicatePixel(buffer + tileOffset(local, bytesPerPixel()), rowBytes(), local.width, local.height, pixel,
                   bytesPerPixel());
}

// The first row is built pixel by pixel in place and then copied to the
// others, so no row buffer has to be allocated (nor can fail to be).
void replicatePixel(void* destination, int destinationRowBytes, int width, int height, const void* pixel,
                    int bytesPerPixel)
{
    if (width <= 0 || height <= 0)
        return;
    auto* first = static_cast<uint8_t*>(destination);
    // The value may live inside the block: take it before writing.
    uint8_t value[8];
    std::memcpy(value, pixel, static_cast<size_t>(bytesPerPixel));
    for (int i = 0; i < width; ++i)
        std::memcpy(first + static_cast<size_t>(i) * bytesPerPixel, value, static_cast<size_t>(bytesPerPixel));
    const size_t rowLength = static_cast<size_t>(width) * bytesPerPixel;
    uint8_t* row = first;
    // Row 0 is the source of the copies. Rows must lie at least rowLength apart, as memcpy does
    // not allow overlap.
    for (int r = 1; r < height; ++r) {
        row += destinationRowBytes;
        std::memcpy(row, first, rowLength);
    }
}

bool isUniform(const void* block, int rowBytes, int width, int height, const void* pixel, int bytesPerPixel)
{
    if (width <= 0 || height <= 0)
        return true;
    const auto* first = static_cast<const uint8_t*>(block);
    // Only the first row is compared with the value itself. Each later row then needs a single
    // comparison with the first, 512 bytes for 128 pixels of 4 bytes.
    for (int i = 0; i < width; ++i)
        if (std::memcmp(first + static_cast<size_t>(i) * bytesPerPixel, pixel, static_cast<size_t>(bytesPerPixel)))
            return false;
    const size_t rowLength = static_cast<size_t>(width) * bytesPerPixel;
    const uint8_t* row = first;
    for (int r = 1; r < height; ++r) {
        // Bytes between the end of one row and the start of the next are not compared.
        row += rowBytes;
        if (std::memcmp(row, first, rowLength))
            return false;
    }
    return true;
}

}  // namespace kyTiledImage
