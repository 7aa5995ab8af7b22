#pragma once

// Test switch: sends every page of a flip or quarter turn through the
// tile-by-tile copy instead of transforming pages in place.

namespace paintcore {

void SetLayerFlipSlowPathForced(bool on);

}  // namespace paintcore
