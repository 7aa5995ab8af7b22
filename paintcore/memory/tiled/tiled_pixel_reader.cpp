/*
 * Collects node handles for a rectangle and turns pixel positions into addresses within their
 * tiles. The writer's ok should be asked before writing, since a tile that could not be copied is
 * still shared.
 */
#include "paintcore/memory/tiled/tiled_pixel_reader.h"

#include <cstdint>

namespace kyTiledImage {

PixelReader::PixelReader(const Image& target, const Rect& pixels) : image(&target)
{
    tiles.take(TypedTileIteratorRect<ConstType>(target, pixels), pixels);
}

PixelWriter::PixelWriter(Image& target, const Rect& pixels) : image(&target)
{
    // The bounds must come first, because the walk is clipped to the grid they create.
    target.setBounds(pixels);
    tiles.take(TypedTileIteratorRect<Type>(target, pixels), pixels);
}

void* PixelWriter::pixelAddress(int x, int y) const
{
    int pixel = 0;
    TileNode* node = tiles.at(x, y, pixel).node();
    if (node->kind() != Filled)
        return nullptr;
    // At four bytes per pixel, local pixel (3, 2) has index 2 * 128 + 3 = 259 and byte offset
    // 1036.
    return static_cast<uint8_t*>(node->tilePointer()->data()) + static_cast<size_t>(pixel) * image->bytesPerPixel();
}

bool PixelWriter::ok() const
{
    for (const TileNodeWriter& writer : tiles.all())
        if (!writer.ok())
            return false;
    return true;
}

}  // namespace kyTiledImage
