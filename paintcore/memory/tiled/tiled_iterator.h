#pragma once

// Walks the tiles that cover a pixel rectangle, clipped to the image's grid,
// row by row and left to right. The read-only form gives constant nodes, the
// writable form writable ones; neither may outlive its image or a resize of
// the grid.

#include "foundation/core/reference_count.h"
#include "paintcore/memory/tiled/tiled_image.h"

namespace kyTiledImage {

struct ConstType {
    using ImageType = const Image;
    using ContainerType = const TileContainer;
    using NodeType = const TileNode;
};

struct Type {
    using ImageType = Image;
    using ContainerType = TileContainer;
    using NodeType = TileNode;
};

template <typename Access>
class TypedTileIteratorRect : public ky::ReferenceCount {
public:
    using ImageType = typename Access::ImageType;
    using NodeType = typename Access::NodeType;

    TypedTileIteratorRect(ImageType& image, const Rect& pixels) : image(&image), grid(&image.container()), asked(pixels)
    {
        range = intersect(tileCover(pixels), grid->tileRect());
        column = range.x;
        row = range.y;
    }

    bool valid() const { return grid && range.contains(Point{column, row}); }
    void next()
    {
        if (column < range.x + range.width - 1) {
            ++column;
        } else {
            ++row;
            column = range.x;
        }
        edge = column == range.x || row == range.y || column == range.x + range.width - 1 ||
               row == range.y + range.height - 1;
    }

    NodeType* node() const { return grid->nodeAt(tile()); }
    Point tile() const { return Point{column, row}; }
    int tileColumns() const { return range.width; }
    int tileRows() const { return range.height; }
    // Only border tiles can be covered in part.
    bool isEdge() const { return edge; }
    Rect clippedRect() const { return clipToTile(asked, tile()); }
    Rect localRect() const { return localClip(asked, tile()); }

private:
    ImageType* image;
    typename Access::ContainerType* grid;
    int32_t column = 0;
    int32_t row = 0;
    Rect range;
    bool edge = true;
    Rect asked;
};

}  // namespace kyTiledImage
