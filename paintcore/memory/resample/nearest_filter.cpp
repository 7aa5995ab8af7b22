/*
 * Gives each sample the pixel that contains its position, found by flooring both coordinates.
 * Lines over a transparent-edged source hold on to one tile at a time, so that runs of samples
 * inside it skip the reader.
 */
#include "paintcore/memory/resample/resample_filters.h"
#include "paintcore/memory/resample/sample_runs.h"
#include "paintcore/memory/resample/tile_window.h"

#include <cmath>
#include <cstring>

namespace paintcore {

void NearestFilter::SampleChannel(uint8_t& out, double x, double y) const
{
    out = byteAt(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)));
}

void NearestFilter::SamplePixel(uint32_t& out, double x, double y) const
{
    out = wordAt(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)));
}

void NearestFilter::SamplePixels(uint32_t* out, int count, double u, double v, double du, double dv) const
{
    // The loop below writes 0 for every sample outside the source, which suits only the
    // transparent edge.
    if (edgeMode != Transparent) {
        ResampleFilter::SamplePixels(out, count, u, v, du, dv);
        return;
    }
    const SampleRun run = SampleRunsForCpu().nearest;
    TileWindow window(1);
    SampleLine line{u, v, du, dv};
    for (int k = 0; k < count; ++k, line.u += du, line.v += dv) {
        // Samples whose pixels lie in the held tile, at once.
        if (window.isHeld() && !window.isRepeated()) {
            // The run returns how many samples it wrote, and line must then stand at sample k. If
            // samples remain, the one that stopped the run is handled singly below.
            k += run(window.part(), line, out + k, count - k);
            if (k == count)
                break;
        }
        const int ix = floorToInt(line.u), iy = floorToInt(line.v);
        if (!window.holds(ix, iy)) {
            if (ix < x0 || ix >= x1 || iy < y0 || iy >= y1) {
                out[k] = 0;
                continue;
            }
            if (!window.take(*source, ix, iy, x0, y0, x1, y1)) {
                out[k] = wordOf(ix, iy);
                continue;
            }
        }
        std::memcpy(&out[k], window.at(ix, iy), sizeof(uint32_t));
    }
}

}  // namespace paintcore
