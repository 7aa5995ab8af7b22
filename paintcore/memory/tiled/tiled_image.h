#pragma once

// The untyped grid and image of the tiled-image library. A container keeps
// one node per tile of its tile rectangle in row-major order; an image has
// pixel bounds, a container laid out over them and a fill value that every
// pixel of an Empty node reads as.

#include "foundation/core/reference_count.h"
#include "paintcore/memory/tiled/tiled_geometry.h"
#include "paintcore/memory/tiled/tiled_node.h"

#include <cstdint>

namespace kyTiledImage {

class TileContainer : public ky::ReferenceCount {
public:
    virtual int size() const = 0;
    virtual TileNode* node(int index) = 0;
    virtual const TileNode* node(int index) const = 0;
    // The tile rectangle becomes the tile cover of `pixels`.
    virtual void resize(const Rect& pixels) = 0;

    const Rect& tileRect() const { return tiles; }
    // No bounds test: the tile must lie inside the tile rectangle.
    TileNode* nodeAt(const Point& tile) { return node(indexOf(tile)); }
    const TileNode* nodeAt(const Point& tile) const { return node(indexOf(tile)); }

protected:
    int indexOf(const Point& tile) const { return (tile.y - tiles.y) * tiles.width + (tile.x - tiles.x); }

    Rect tiles;
};

class Image : public ky::ReferenceCount {
public:
    explicit Image(int32_t format) : formatCode(format) {}

    // Exchanges bounds, fill value and grid with an image of the same type.
    virtual void swap(Image& other) = 0;
    virtual int bytesPerPixel() const = 0;
    // The image's pixel layout variant (0 for both typed images).
    virtual int layoutQuery() const = 0;
    virtual const void* fillValue() const = 0;
    virtual void* fillValue() = 0;
    virtual void setFillValue(const void* pixel) = 0;
    virtual TileContainer& container() = 0;
    virtual const TileContainer& container() const = 0;

    int32_t format() const { return formatCode; }
    const Rect& bounds() const { return imageBounds; }
    // Bounds {0, 0, width, height}, and the grid laid out over them.
    void setSize(int width, int height);
    void setBounds(const Rect& pixels);

protected:
    void swapBounds(Image& other);

private:
    int32_t formatCode;
    Rect imageBounds;
};

}  // namespace kyTiledImage
