#pragma once

// How the fast blur shares an image out over threads: into bands of whole
// rows, each blurred on its own from the source rows it reaches. A band
// redoes the row pass of the w4 rows on each side of it, so bands are kept
// well taller than the radius, and an image too small to repay starting
// threads stays in one band.

#include "paintcore/convolution/pixel_plane.h"

#include <vector>

namespace paintcore {

struct BlurBand {
    int first;  // the band's first result row
    int end;    // one past its last
};

// `count` bands of nearly equal height covering rows 0 to height - 1 in
// order (fewer when there are fewer rows; at least one).
std::vector<BlurBand> BlurBands(int height, int count);

// How many bands the blur of this plane at this radius runs in on this
// machine: one per logical processor, no band shorter than about four
// radii or 64 rows, and one for an image under about a megabyte.
int BlurBandCount(const PixelPlane& plane, int radius);

}  // namespace paintcore
