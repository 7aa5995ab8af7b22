/*
 * Setting bounds also lays the tile grid over them, whereas swapBounds exchanges only the
 * rectangles and not the grids.
 */
#include "paintcore/memory/tiled/tiled_image.h"

#include <utility>

namespace kyTiledImage {

void Image::setSize(int width, int height) { setBounds(Rect{0, 0, width, height}); }

void Image::setBounds(const Rect& pixels)
{
    imageBounds = pixels;
    container().resize(pixels);
}

void Image::swapBounds(Image& other) { std::swap(imageBounds, other.imageBounds); }

}  // namespace kyTiledImage
