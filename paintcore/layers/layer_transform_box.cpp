/*
 * Computes the integer boxes that resampling works in, snapped outward to 256-pixel cells or
 * rounded outward around a quad.
 */
#include "paintcore/layers/layer_transform_box.h"

#include <cmath>

namespace paintcore {

namespace {
constexpr int kCellMask = 255;
}

ilTile AlignBoxTo256(const ilTile& box)
{
    const int x = box.x & ~kCellMask;
    const int y = box.y & ~kCellMask;
    // The offset inside the first cell counts too: x 300, nx 300 gives 44 + 300 + 255 = 599,
    // masked to 512.
    const int width = ((box.x & kCellMask) + box.nx + kCellMask) & ~kCellMask;
    const int height = ((box.y & kCellMask) + box.ny + kCellMask) & ~kCellMask;
    return ilTile(x, y, 0, width, height, 1);
}

ilTile QuadIntegerBox(const Quad& quad)
{
    Quad bounds;
    Quad(quad).BoundingQuad(bounds);
    const float x = std::floor(bounds.x(0)), y = std::floor(bounds.y(0));
    const float right = std::ceil(bounds.x(2)), bottom = std::ceil(bounds.y(2));
    return ilTile(int(x), int(y), 0, int(right - x), int(bottom - y), 1);
}

}  // namespace paintcore
