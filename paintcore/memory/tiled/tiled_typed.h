#pragma once

// The typed classes of the tiled-image library, for 4-byte pixels
// (kyImage::Byte4, the paint core's pixel word) and 1-byte pixels (masks):
// the solid and filled tiles, the node that makes them, the grid of nodes and
// the image.

#include "paintcore/memory/tiled/tiled_image.h"
#include "paintcore/memory/tiled/tiled_memory_manager.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace kyImage {

// Four 8-bit channels in memory order: one 32-bit pixel word.
struct Byte4 {
    uint8_t channel[4];
};

}  // namespace kyImage

namespace kyTiledImage {

template <typename T>
class TypedTileSolid : public Tile {
public:
    TypedTileSolid() : Tile(Solid) {}

    int bytesPerPixel() const override { return sizeof(T); }
    int granularity() const override { return 16; }
    const void* constData() const override { return &value; }
    void* data() override { return &value; }
    int dataBytes() const override { return sizeof(T); }

private:
    T value;  // set by whoever makes the tile
};

template <typename T>
class TypedTileFilled : public Tile {
public:
    static constexpr int kBufferBytes = static_cast<int>(sizeof(T)) * kTilePixels;

    // Null when no page can be had: a filled tile always has its buffer.
    static Ref<Tile> make()
    {
        void* buffer = MemoryManager::instance().allocate(kBufferBytes);
        if (!buffer)
            return Ref<Tile>();
        return Ref<Tile>(new TypedTileFilled(buffer));
    }
    ~TypedTileFilled() override { MemoryManager::instance().free(buffer); }

    int bytesPerPixel() const override { return sizeof(T); }
    int granularity() const override { return 16; }
    const void* constData() const override { return buffer; }
    void* data() override { return buffer; }
    int dataBytes() const override { return kBufferBytes; }

private:
    explicit TypedTileFilled(void* pixels) : Tile(Filled), buffer(pixels) {}

    void* buffer;
};

template <typename T>
class TypedTileNode : public TileNode {
public:
    Ref<Tile> makeTile(TileKind kind) const override
    {
        if (kind == Filled)
            return TypedTileFilled<T>::make();
        if (kind == Solid)
            return Ref<Tile>(new TypedTileSolid<T>());
        return Ref<Tile>();
    }
};

template <typename T>
class TypedTileContainer : public TileContainer {
public:
    int size() const override { return static_cast<int>(nodes.size()); }
    TileNode* node(int index) override { return &nodes[static_cast<size_t>(index)]; }
    const TileNode* node(int index) const override { return &nodes[static_cast<size_t>(index)]; }

    // Equal node counts keep every node at its index. A grid of another size
    // keeps each tile at its pixel position where the old and new grids
    // overlap; every other node of the new grid is Empty.
    void resize(const Rect& pixels) override
    {
        const Rect old = tiles;
        tiles = tileCover(pixels);
        const size_t count = tiles.empty() ? 0 : static_cast<size_t>(tiles.width) * tiles.height;
        if (count == nodes.size())
            return;
        std::vector<TypedTileNode<T>> grown(count);
        const Rect kept = intersect(old, tiles);
        for (int ty = kept.y; ty < kept.y + kept.height; ++ty)
            for (int tx = kept.x; tx < kept.x + kept.width; ++tx)
                grown[static_cast<size_t>(indexOf(Point{tx, ty}))] =
                    nodes[static_cast<size_t>((ty - old.y) * old.width + (tx - old.x))];
        nodes.swap(grown);
    }

    void swapContents(TypedTileContainer& other)
    {
        std::swap(tiles, other.tiles);
        nodes.swap(other.nodes);
    }

private:
    std::vector<TypedTileNode<T>> nodes;
};

template <typename T>
class TypedImage : public Image {
public:
    TypedImage() : Image(sizeof(T) == 4 ? 1 : 0) { std::memset(&fill, 0, sizeof(T)); }

    void swap(Image& other) override
    {
        auto& peer = static_cast<TypedImage&>(other);
        swapBounds(peer);
        std::swap(fill, peer.fill);
        grid.swapContents(peer.grid);
    }
    int bytesPerPixel() const override { return sizeof(T); }
    int layoutQuery() const override { return 0; }
    const void* fillValue() const override { return &fill; }
    void* fillValue() override { return &fill; }
    void setFillValue(const void* pixel) override { std::memcpy(&fill, pixel, sizeof(T)); }
    TileContainer& container() override { return grid; }
    const TileContainer& container() const override { return grid; }

private:
    TypedTileContainer<T> grid;
    T fill;
};

extern template class TypedImage<kyImage::Byte4>;
extern template class TypedImage<unsigned char>;

}  // namespace kyTiledImage
