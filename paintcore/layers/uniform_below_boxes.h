#pragma once
// A damaged box split along the page grid of the composite below it into
// boxes over each of which that composite holds one value and boxes over
// which it does not: the first are composed onto that value, the others
// over a copy of the composite.

#include "paintcore/memory/image/il_tile.h"

#include <vector>

class ilSmartImage;

namespace paintcore {

// The boxes, merged along each row of pages and then down, in `boxes`.
// False, with `boxes` as it was, when no page holds one value or every
// page holds the same one: the box is best composed whole.
bool SplitAtUniformPages(ilSmartImage* below, const ilTile& damage, std::vector<ilTile>& boxes);

}  // namespace paintcore
