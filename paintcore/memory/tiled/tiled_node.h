#pragma once

// One cell of a tile grid and the scoped access to it. A node holds no tile
// (every pixel reads the image's fill value), a solid tile or a filled tile;
// copying a node shares its tile. Nodes are written only through a
// TileNodeWriter, which first gives the node a tile of its own.

#include "foundation/core/reference_count.h"
#include "paintcore/memory/tiled/tiled_geometry.h"
#include "paintcore/memory/tiled/tiled_ref.h"
#include "paintcore/memory/tiled/tiled_tile.h"

namespace kyTiledImage {

class Image;

class TileNode : public ky::ReferenceCount {
public:
    TileNode() = default;
    TileNode(const TileNode& other) : ky::ReferenceCount(), held(other.held) {}
    TileNode& operator=(const TileNode& other)
    {
        held = other.held;
        return *this;
    }
    ~TileNode() override { held.reset(); }

    // A new tile of the node's pixel type: Filled or Solid; null for any
    // other kind, and for Filled when no page can be had.
    virtual Ref<Tile> makeTile(TileKind kind) const = 0;

    // Inline: pixel readers ask it for every sample.
    TileKind kind() const
    {
        if (!held)
            return Empty;
        return held->kind() == Filled ? Filled : Solid;
    }
    // Gives the node a tile of `kind`; with `preserve` an Empty or Solid node
    // keeps reading as before. False when the new tile could not be made: the
    // node is then left as it was.
    bool setKind(TileKind kind, const Image& image, bool preserve);

    // A node without a tile writes the image's fill value into the block.
    void read(void* destination, int destinationRowBytes, const Rect& local, const Image& image) const;
    // The node must hold a filled tile.
    void writeRect(const void* source, int sourceRowBytes, const Rect& local);
    // The node must hold a tile (fillRect: a filled one).
    void fill(const void* pixel);
    void fillRect(const void* pixel, const Rect& local);

    // The value of a uniform cell: the solid value, else the fill value.
    const void* uniformValue(const Image& image) const;
    void* uniformValue(Image& image);

    Ref<Tile> tile() const { return held; }
    Tile* tilePointer() const { return held.get(); }
    void setTile(Ref<Tile> tile) { held = std::move(tile); }

private:
    Ref<Tile> held;
};

// Read access to one node while it lives.
class TileNodeReader : public ky::ReferenceCount {
public:
    explicit TileNodeReader(const TileNode* node);
    TileNodeReader(const TileNodeReader& other) : ky::ReferenceCount(), target(other.target) {}
    TileNodeReader& operator=(const TileNodeReader&) = delete;
    ~TileNodeReader() override;

    const TileNode* node() const { return target; }

private:
    const TileNode* target;
};

// Write access to one node while it lives: a shared tile, or one that
// borrows its memory, is copied first so that the other holders see no
// change. When the copy cannot be made (no page for a filled tile) the
// writer is not usable and the node keeps the shared tile.
class TileNodeWriter : public ky::ReferenceCount {
public:
    explicit TileNodeWriter(TileNode* node);
    // A copy refers to the same node without repeating the copy on write.
    TileNodeWriter(const TileNodeWriter& other) : ky::ReferenceCount(), target(other.target), usable(other.usable) {}
    TileNodeWriter& operator=(const TileNodeWriter&) = delete;
    ~TileNodeWriter() override;

    bool ok() const { return usable; }
    TileNode* node() const { return target; }

private:
    TileNode* target;
    bool usable = true;
};

}  // namespace kyTiledImage
