#pragma once

// The loop of cubic samples, along a line or over a batch, around the form
// that weighs one block: Weigher::Word(x, y, rows, wx, wy) gives the word of
// the block whose top-left tap is (x, y). Each form's file instantiates it
// for both kinds of samples.

#include "paintcore/memory/resample/cubic_block.h"
#include "paintcore/memory/resample/cubic_samples.h"
#include "paintcore/memory/resample/resample_filter.h"
#include "paintcore/memory/resample/seam_tiles.h"
#include "paintcore/memory/resample/tile_window.h"

#include <cstring>

namespace paintcore {

template <class Weigher, class Samples>
void ResampleFilter::sampleCubicWith(Samples samples, int count) const
{
    using kyTiledImage::tileNumber;
    constexpr int kSide = kyTiledImage::kTileSize;
    // The tile a thread's last samples of this begun filter held: a
    // triangle's next row of pixels, or a batch's next sample, mostly reads
    // it again.
    struct HeldTile {
        const ResampleFilter* filter = nullptr;
        uint64_t beginNumber = 0;
        TileWindow window{4};
    };
    thread_local HeldTile held;
    if (held.filter != this || held.beginNumber != beginNumber) {
        held.filter = this;
        held.beginNumber = beginNumber;
        held.window.forget();
    }
    TileWindow& window = held.window;
    SeamTiles seams(*source);
    // What wordRun answers, with each tile asked of the reader once a call.
    const auto run = [&](int x, int y, int n, uint32_t* into) {
        return x >= x0 && x + n <= x1 && y >= y0 && y < y1 && seams.read(x, y, n, into);
    };
    Weigher weigher;
    for (int k = 0; k < count; ++k) {
        // The centre pair, the block's top-left tap and the weights.
        int cx, cy;
        const double *wx, *wy;
        uint32_t* const out = samples.next(cx, cy, wx, wy);
        const int bx = cx - 1, by = cy - 1;
        const uint32_t* rows[4];
        uint32_t words[4][4];
        bool straight = window.holds(bx, by);
        if (!straight) {
            // Another tile, or a block over a seam or an edge.
            const bool inside = bx >= x0 && bx + 4 <= x1 && by >= y0 && by + 4 <= y1;
            straight = inside && tileNumber(bx) == tileNumber(bx + 3) && tileNumber(by) == tileNumber(by + 3) &&
                       window.take(*source, bx, by, x0, y0, x1, y1);
        }
        if (!straight) {
            // Each row at once where it lies inside the source and in one
            // tile, as two runs where it lies inside the source across a
            // seam of tiles, else word by word through the edge rule, as
            // SamplePixel reads them.
            const int split = (tileNumber(bx) + 1) * kSide - bx;
            for (int i = 0; i < 4; ++i) {
                const bool read = split >= 4 ? run(bx, by + i, 4, words[i])
                                             : run(bx, by + i, split, words[i]) &&
                                                   run(bx + split, by + i, 4 - split, words[i] + split);
                if (!read)
                    for (int j = 0; j < 4; ++j)
                        words[i][j] = wordAt(bx + j, by + i);
                rows[i] = words[i];
            }
        } else if (window.isRepeated()) {
            std::memcpy(&words[0][0], window.at(bx, by), sizeof words[0][0]);
            words[0][1] = words[0][2] = words[0][3] = words[0][0];
            for (int i = 0; i < 4; ++i)
                rows[i] = words[0];
        } else {
            const uint32_t* first = window.at(bx, by);
            for (int i = 0; i < 4; ++i)
                rows[i] = first + i * kSide;
        }
        *out = weigher.Word(bx, by, rows, wx, wy);
    }
}

}  // namespace paintcore
