#pragma once

// Boxes used by the resampling layer operations.

#include "paintcore/memory/image/il_quad.h"
#include "paintcore/memory/image/il_tile.h"

namespace paintcore {

// The box widened to whole 256-pixel cells, so that a target made for it
// still fits while a dragged transform stays inside the same cells.
ilTile AlignBoxTo256(const ilTile& box);
// The integer box that holds the quad's corners: floor of the smallest
// corner, ceiling of the largest.
ilTile QuadIntegerBox(const Quad& quad);

}  // namespace paintcore
