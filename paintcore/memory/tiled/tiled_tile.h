#pragma once

// One tile of a tiled image: either a solid tile (one pixel value standing
// for all 128 x 128 pixels) or a filled tile (a buffer of 128 x 128 pixels,
// rows without padding). Pixel values are opaque: bpp bytes copied and
// compared as they are. Tiles are shared between nodes by counted reference.

#include "foundation/core/reference_count.h"
#include "paintcore/memory/tiled/tiled_geometry.h"

#include <cstdint>

namespace kyTiledImage {

class Tile : public ky::ReferenceCount {
public:
    explicit Tile(int32_t kind) : tileKind(kind) {}

    // Hooks around node access; no tile class needs them yet.
    virtual void lock(bool /*forWrite*/) {}
    virtual void unlock(bool /*forWrite*/) {}
    virtual int bytesPerPixel() const = 0;
    // The tile's page granularity (16 for every tile class).
    virtual int granularity() const = 0;
    // The pixel storage: a filled tile's buffer, a solid tile's one value.
    virtual const void* constData() const { return nullptr; }
    virtual void* data() { return nullptr; }
    virtual int dataBytes() const = 0;
    // True when the pixels are memory that another owner keeps and may
    // share: the tile is read in place and copied before any write.
    virtual bool borrowsMemory() const { return false; }
    // A drawing has written all it will into the tile, on the thread that
    // drew it: a tile may look at its pixels while they are in the cache.
    virtual void drawingFinished() {}

    int32_t kind() const { return tileKind; }
    int rowBytes() const { return bytesPerPixel() * kTileSize; }

    // Local rectangles lie inside {0, 0, 128, 128}; row steps are the caller
    // buffer's, in bytes. writeRect and readRect need a filled tile.
    void writeRect(const void* source, int sourceRowBytes, const Rect& local);
    void readRect(void* destination, int destinationRowBytes, const Rect& local) const;
    // readRect for a filled tile; a solid tile writes its value everywhere.
    void read(void* destination, int destinationRowBytes, const Rect& local) const;
    // A solid tile takes the value; a filled tile gets it in every pixel.
    void fill(const void* pixel);
    void fillRect(const void* pixel, const Rect& local);

private:
    int32_t tileKind;
};

// Writes one pixel value into a width x height block.
void replicatePixel(void* destination, int destinationRowBytes, int width, int height, const void* pixel,
                    int bytesPerPixel);
// Whether every pixel of the block equals the value (true for no rows).
bool isUniform(const void* block, int rowBytes, int width, int height, const void* pixel, int bytesPerPixel);

}  // namespace kyTiledImage
