#pragma once

// Renders a warp shape: a smooth displacement field fitted to the point
// pairs between the shape's stroke path and its first copy, through which
// the layer's pixels are resampled; optionally a grid over the canvas shows
// the warp. Made for one render or bounds query; it keeps no mask.

#include "paintcore/stamps/shapes/shape_renderer.h"
#include "paintcore/stamps/shapes/warp_spline.h"

#include <memory>
#include <vector>

namespace paintcore {

class ShapeWarpRenderer : public ShapeRenderer {
public:
    // Fitting stops once every squared residual is at most this.
    static constexpr float kResidualLimit = 5.0f;

    // The grid the fit starts from and the box the warp renders into.
    struct WarpGrid {
        float cell = 0.0f;
        int cols = 0, rows = 0;
        float originX = 0.0f, originY = 0.0f;
        ilTile outputBox;
    };

    // The correspondences of the shape's paths from the host (empty without
    // them): positions on the current path and on the first one.
    struct Correspondences {
        std::vector<WarpPoint> current;
        std::vector<WarpPoint> initial;
    };

    static Correspondences GetCorrespondences(Shape* shape);
    static WarpGrid MakeGrid(const std::vector<WarpPoint>& points, float density, const ilTile& canvas);
    // The multilevel fit of the displacements initial - current at the
    // current positions; `levels` receives the number of levels used and
    // `largestResidual` the last level's largest squared residual.
    static std::unique_ptr<WarpSpline> FitWarp(const Correspondences& pairs, const WarpGrid& grid, int* levels,
                                               float* largestResidual);
    // Grid lines over the canvas: minor every S / 50 pixels (S the smaller
    // canvas side), major every five minor ones.
    static void DrawWarpGrid(PaintOps* ops, const ilTile& canvas);

    void GetBounds(ilTile* out, Shape* shape) override;
    int Render(PaintOps* ops, Shape* shape) override;
};

}  // namespace paintcore
