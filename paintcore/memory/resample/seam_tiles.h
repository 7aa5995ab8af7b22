#pragma once

// The tiles that a run of cubic blocks over tile seams reads, each asked of
// the reader once: a line of samples along a seam, or a batch's samples
// beside one, meets the same two or four tiles block after block, and the
// reader would otherwise be asked again for every row of every block.

#include "paintcore/memory/tiled/tiled_geometry.h"
#include "paintcore/memory/tiled/tiled_pixel_reader.h"

#include <cstdint>
#include <cstring>

namespace paintcore {

class SeamTiles {
public:
    explicit SeamTiles(const kyTiledImage::PixelReader& reader) : reader(reader) {}

    // The `count` words of row y from x on, which lie in one tile, as the
    // reader's runAddress gives them; false, nothing read, when the reader
    // answers that tile pixel by pixel.
    bool read(int x, int y, int count, uint32_t* out)
    {
        using kyTiledImage::tileNumber;
        constexpr int kSide = kyTiledImage::kTileSize;
        const int tx = tileNumber(x), ty = tileNumber(y);
        // Neighbouring tiles take different places.
        Tile& tile = tiles[(tx & 1) | (ty & 1) << 1];
        if (!tile.known || tile.column != tx || tile.row != ty) {
            tile.layout = reader.tileAt(x, y, &tile.address);
            tile.column = tx;
            tile.row = ty;
            tile.known = true;
        }
        if (tile.layout == kyTiledImage::PixelReader::Contiguous) {
            const uint32_t* first =
                static_cast<const uint32_t*>(tile.address) + (y - ty * kSide) * kSide + (x - tx * kSide);
            std::memcpy(out, first, static_cast<size_t>(count) * sizeof(uint32_t));
            return true;
        }
        if (tile.layout == kyTiledImage::PixelReader::Repeated) {
            uint32_t word;
            std::memcpy(&word, tile.address, sizeof word);
            for (int i = 0; i < count; ++i)
                out[i] = word;
            return true;
        }
        return false;
    }

private:
    struct Tile {
        bool known = false;
        int column = 0, row = 0;
        kyTiledImage::PixelReader::RunLayout layout = kyTiledImage::PixelReader::Scattered;
        const void* address = nullptr;
    };
    const kyTiledImage::PixelReader& reader;
    Tile tiles[4];
};

}  // namespace paintcore
