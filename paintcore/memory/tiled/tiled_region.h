#pragma once

// Operations over a pixel rectangle of a tiled image, one tile at a time.
// Parts of a rectangle outside the grid are dropped (tiles outside it are not
// visited); inside the grid, pixels beyond the image bounds are stored like
// any other. Each operation that changes tiles reports false when a tile
// needed a page that could not be had; the tiles done before stay done.

#include "paintcore/memory/tiled/tiled_image.h"

namespace kyTiledImage {

// Gives the tiles of `pixels` the kind asked. Tiles covered only in part
// become Filled instead, so that their uncovered pixels can stay as they were
// (with `preserve`).
bool setRegionKind(Image& image, const Rect& pixels, TileKind kind, bool preserve);
// After setRegionKind(Solid, preserve): wholly covered tiles take the value as
// their solid value, the others in their covered pixels.
bool fillRegion(Image& image, const void* pixel, const Rect& pixels);
// The buffers hold the rectangle's pixels row after row, the row of the
// smallest y first, `rowBytes` apart (packed when not given). Writing needs
// every tile of the rectangle Filled first.
bool writeRegion(Image& image, const void* source, const Rect& pixels, int rowBytes = 0);
void readRegion(const Image& image, void* destination, const Rect& pixels, int rowBytes = 0);
// Filled tiles that turn out uniform over all their pixels go back to Empty
// (all `emptyPixel`) or Solid (all one other value), giving back their pages.
bool compactRegion(Image& image, const Rect& pixels, const void* emptyPixel);

}  // namespace kyTiledImage
