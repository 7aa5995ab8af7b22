/*
 * Changes what a grid cell holds and guards access to it. Reads work on any cell, falling back to
 * the image's fill value, while writes and fills go straight to the held tile, so setKind has to
 * supply one first. The reader and writer lock the tile for their lifetime, and the writer also
 * separates it from other holders.
 */
#include "paintcore/memory/tiled/tiled_node.h"

#include "paintcore/memory/tiled/tiled_image.h"

#include <cstddef>
#include <cstring>

namespace kyTiledImage {

bool TileNode::setKind(TileKind kind, const Image& image, bool preserve)
{
    const TileKind current = this->kind();
    if (current == kind)
        return true;
    // No value has to be carried over in these cases: the caller gives up the old pixels, a Filled
    // tile has no single value to pass on, or the cell ends without a tile.
    if (!preserve || current == Filled || kind == Empty) {
        Ref<Tile> made = makeTile(kind);
        // makeTile gives null for Empty by design, so null is a failure only for the other kinds.
        if (!made && kind != Empty)
            return false;
        held = std::move(made);
        return true;
    }
    // From a uniform cell to a tile that reads the same.
    Ref<Tile> made = makeTile(kind);
    if (!made)
        return false;
    // The fill must come before held is replaced, because a Solid cell's value lives in the old
    // tile.
    made->fill(current == Empty ? image.fillValue() : held->constData());
    held = std::move(made);
    return true;
}

void TileNode::read(void* destination, int destinationRowBytes, const Rect& local, const Image& image) const
{
    if (held)
        held->read(destination, destinationRowBytes, local);
    else
        replicatePixel(destination, destinationRowBytes, local.width, local.height, image.fillValue(),
                       image.bytesPerPixel());
}

void TileNode::writeRect(const void* source, int sourceRowBytes, const Rect& local)
{
    held->writeRect(source, sourceRowBytes, local);
}

void TileNode::fill(const void* pixel) { held->fill(pixel); }

void TileNode::fillRect(const void* pixel, const Rect& local) { held->fillRect(pixel, local); }

const void* TileNode::uniformValue(const Image& image) const
{
    if (held && held->kind() == Solid)
        return held->constData();
    return image.fillValue();
}

void* TileNode::uniformValue(Image& image)
{
    if (held && held->kind() == Solid)
        return held->data();
    return image.fillValue();
}

TileNodeReader::TileNodeReader(const TileNode* node) : target(node)
{
    if (Tile* tile = target->tilePointer())
        tile->lock(false);
}

TileNodeReader::~TileNodeReader()
{
    if (Tile* tile = target->tilePointer())
        tile->unlock(false);
}

TileNodeWriter::TileNodeWriter(TileNode* node) : target(node)
{
    Tile* shared = target->tilePointer();
    if (!shared)
        return;
    // A count of one means this node is the sole holder, so it can be written in place.
    if (shared->referenceCount() <= 1 && !shared->borrowsMemory()) {
        shared->lock(true);
        return;
    }
    shared->lock(true);
    // The copy has the same kind as the shared tile, so their data sizes match for the memcpy.
    Ref<Tile> own = target->makeTile(target->kind());
    if (own)
        std::memcpy(own->data(), shared->constData(), static_cast<size_t>(shared->dataBytes()));
    shared->unlock(true);
    if (!own) {
        usable = false;
        return;
    }
    // Only this node moves to the copy; other holders keep the old tile.
    target->setTile(std::move(own));
}

TileNodeWriter::~TileNodeWriter()
{
    if (Tile* tile = target->tilePointer())
        tile->unlock(true);
}

}  // namespace kyTiledImage
