#pragma once

// How a large four-channel triangle's tile rows are shared out: the first
// band stays on the calling thread, every later one goes to a worker. Each
// band takes one row more than its even share of what is left and the
// caller's band is not counted in the divisor, so the bands are uneven; the
// band that reaches the last row ends exactly there, so every row is drawn
// once.

#include <vector>

namespace paintcore {

struct ShaderBand {
    int firstRow;
    int lastRow;  // inclusive
};

// Bands for rows firstRow..lastRow over `cpus` logical processors: at most
// 2 * cpus - 1 workers after the caller's band.
std::vector<ShaderBand> ShaderBands(int cpus, int firstRow, int lastRow);

}  // namespace paintcore
