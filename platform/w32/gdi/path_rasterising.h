#pragma once
// A finished path drawn through the rasteriser whatever its shape, with the
// context's pen (a stroke) or brush (a fill and its fill mode). The path
// calls fill frames of four sides on whole pixels as boxes instead, and
// stroke them with a one-pixel pen as four boxes, with the same pixels.

#include "platform/w32/gdi/drawing.h"

#include <vector>

namespace w32::detail {

void rasteriseStroke(Drawing& d, const std::vector<PathStep>& steps);
void rasteriseFill(Drawing& d, const std::vector<PathStep>& steps);

}  // namespace w32::detail
