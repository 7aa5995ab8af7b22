#pragma once

// Builds a shape's stroke mask: brush dabs of the shape's stroke brush
// stamped along the points of every spline of the stroke path, through the
// same stroke machinery that paints pen strokes.

#include "paintcore/stamps/shapes/shape_renderer.h"

namespace paintcore {

class ShapeStrokeRenderer : public ShapeRenderer {
public:
    // Outside a clip box the dabs stay within +-4096 of the origin.
    static constexpr int kFreeClipReach = 4096;

    ShapeStrokeRenderer() = default;
    ShapeStrokeRenderer(const ShapeStrokeRenderer& other) = default;

    int RenderMask(Shape* shape) override;
    int ApplyMask(PaintOps* ops, Shape* shape) override;
    // The stroke path's box widened by the dab radius.
    void GetBounds(ilTile* out, Shape* shape) override;
};

}  // namespace paintcore
