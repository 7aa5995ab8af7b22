#pragma once

// Runs of samples that read one held tile: the inner loops of the nearest
// and bilinear lines of samples. A run starts at (u, v) and steps by
// (du, dv), added one by one as the line adds them; it writes samples until
// the pixel (nearest) or the 2 x 2 block (bilinear) of one falls outside
// the tile's part in the filter's rectangle, leaves (u, v) at that sample's
// position and says how many it wrote. Every form of a kind gives the same
// words and leaves the same position.

#include <cstdint>

namespace paintcore {

// The part of one tile that a run may read: the tile's words from its
// origin, row after row of kTileSize words, and the positions (x, y) with
// x - left < spanX and y - bottom < spanY (as unsigned) at which a sample's
// pixel, or a block's top-left word, may lie.
struct TilePart {
    const uint32_t* origin;
    int originX, originY;
    int left, bottom;
    unsigned spanX, spanY;
};

// A line of samples' running position and step.
struct SampleLine {
    double u, v;
    double du, dv;
};

using SampleRun = int (*)(const TilePart& tile, SampleLine& line, uint32_t* out, int count);

// The word at (floor(u), floor(v)).
int NearestRunPlain(const TilePart& tile, SampleLine& line, uint32_t* out, int count);
// The bilinear filter's blend of the block whose lower-right word is at
// (floor(u + 0.5), floor(v + 0.5)).
int BilinearRunPlain(const TilePart& tile, SampleLine& line, uint32_t* out, int count);
#ifdef __SSE2__
int NearestRunSse2(const TilePart& tile, SampleLine& line, uint32_t* out, int count);
int BilinearRunSse2(const TilePart& tile, SampleLine& line, uint32_t* out, int count);
#if defined(__x86_64__) || defined(__i386__)
// Only on a processor that has AVX2.
int NearestRunAvx2(const TilePart& tile, SampleLine& line, uint32_t* out, int count);
int BilinearRunAvx2(const TilePart& tile, SampleLine& line, uint32_t* out, int count);
#endif
#endif

// Whether every position whose pixel (nearest) or block (bilinear) the part
// holds lies at or above 1, where truncation towards zero is the floor and
// the vector runs may skip the floor's correction.
inline bool PartTruncatesPixelsToFloors(const TilePart& tile) { return tile.left >= 1 && tile.bottom >= 1; }
inline bool PartTruncatesBlocksToFloors(const TilePart& tile) { return tile.left >= 0 && tile.bottom >= 0; }

struct SampleRuns {
    SampleRun nearest, bilinear;
};

// The forms for the processor we run on, chosen once.
const SampleRuns& SampleRunsForCpu();

}  // namespace paintcore
