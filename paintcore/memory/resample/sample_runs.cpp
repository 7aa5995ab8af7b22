/*
 * Holds the plain runs of samples and picks, once per process, the widest pair of runs the
 * processor supports. A run stops at the first sample outside the tile's part, and the SampleLine
 * it advanced tells the caller where to go on.
 */
#include "paintcore/memory/resample/sample_runs.h"

#include "paintcore/memory/image/processor_features.h"
#include "paintcore/memory/resample/bilinear_block.h"
#include "paintcore/memory/resample/tile_window.h"
#include "paintcore/memory/tiled/tiled_geometry.h"

namespace paintcore {

int NearestRunPlain(const TilePart& tile, SampleLine& line, uint32_t* out, int count)
{
    int n = 0;
    for (; n < count; ++n, line.u += line.du, line.v += line.dv) {
        const int ix = floorToInt(line.u), iy = floorToInt(line.v);
        // The cast lets one comparison test both ends: with left 128, an ix of 127 gives -1, which
        // as unsigned exceeds any span of a tile.
        if (static_cast<unsigned>(ix - tile.left) >= tile.spanX ||
            static_cast<unsigned>(iy - tile.bottom) >= tile.spanY)
            break;
        out[n] = tile.origin[(iy - tile.originY) * kyTiledImage::kTileSize + (ix - tile.originX)];
    }
    // A break skips the loop's step, so the line stays at the sample not written; a full run
    // leaves it one step past the last.
    return n;
}

int BilinearRunPlain(const TilePart& tile, SampleLine& line, uint32_t* out, int count)
{
    int n = 0;
    for (; n < count; ++n, line.u += line.du, line.v += line.dv) {
        // The bilinear filter's step: the block's lower-right word and the
        // weights of its right column and lower row.
        const double x = line.u + 0.5, y = line.v + 0.5;
        const int ix = floorToInt(x), iy = floorToInt(y);
        // The fraction 0.5 gives 127.5, truncated to 127.
        const uint32_t wx = static_cast<uint32_t>(255 * (x - ix)), wy = static_cast<uint32_t>(255 * (y - iy));
        if (static_cast<unsigned>(ix - 1 - tile.left) >= tile.spanX ||
            static_cast<unsigned>(iy - 1 - tile.bottom) >= tile.spanY)
            break;
        const uint32_t* block =
            tile.origin + (iy - 1 - tile.originY) * kyTiledImage::kTileSize + (ix - 1 - tile.originX);
        out[n] = BilinearBlockPlain(block, kyTiledImage::kTileSize, wx, wy);
    }
    return n;
}

namespace {

SampleRuns chooseRuns()
{
#if defined(__SSE2__) && (defined(__x86_64__) || defined(__i386__))
    if (ProcessorHasAvx2())
        return SampleRuns{NearestRunAvx2, BilinearRunAvx2};
#endif
#ifdef __SSE2__
    if (ProcessorHasSse2())
        return SampleRuns{NearestRunSse2, BilinearRunSse2};
#endif
    return SampleRuns{NearestRunPlain, BilinearRunPlain};
}

}  // namespace

const SampleRuns& SampleRunsForCpu()
{
    static const SampleRuns runs = chooseRuns();
    return runs;
}

}  // namespace paintcore
