#pragma once

// Runs of bilinear samples whose 2 x 2 blocks lie in one held tile: the
// inner loop of the bilinear line of samples. A run starts at (u, v) and
// steps by (du, dv), added one by one as the line adds them; it writes
// samples until the block of one falls outside the tile's part in the
// filter's rectangle, leaves (u, v) at that sample's position and says how
// many it wrote. Every form gives the same words and leaves the same
// position.

#include <cstdint>

namespace paintcore {

// The part of one tile that a run may read: the tile's words from its
// origin, row after row of kTileSize words, and the positions (x, y) with
// x - left < spanX and y - bottom < spanY (as unsigned) at which a block's
// top-left word may lie.
struct BilinearTile {
    const uint32_t* origin;
    int originX, originY;
    int left, bottom;
    unsigned spanX, spanY;
};

// The line of samples' running position and step.
struct BilinearLine {
    double u, v;
    double du, dv;
};

using BilinearRun = int (*)(const BilinearTile& tile, BilinearLine& line, uint32_t* out, int count);

int BilinearRunPlain(const BilinearTile& tile, BilinearLine& line, uint32_t* out, int count);
#ifdef __SSE2__
int BilinearRunSse2(const BilinearTile& tile, BilinearLine& line, uint32_t* out, int count);
#endif

// The form for the processor we run on, chosen once.
BilinearRun BilinearRunForCpu();

}  // namespace paintcore
