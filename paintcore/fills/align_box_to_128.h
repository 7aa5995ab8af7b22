#pragma once

// Widens a box outward to whole 128 x 128 pages: origin rounded down, extent
// rounded up so that the old far edges stay covered; z and depth unchanged.

#include "paintcore/memory/image/il_tile.h"

namespace paintcore {

ilTile& AlignBoxTo128(ilTile& box);

}  // namespace paintcore
