#pragma once

// The rest of a quiet stroke once its first dab is drawn, as draw_stroke
// hands it to the stamp renderer: each point the clip box and the canvas's
// symmetry ranges let through, in turn, and the box each dab changed booked
// as draw_stroke books its own dabs. Nothing comes between the dabs, so a
// renderer can draw them as one run. Inline: the renderer calls it for every
// dab.

#include "paintcore/memory/image/il_tile.h"
#include "paintcore/ops/damage_bands.h"
#include "paintcore/ops/paint_ops.h"
#include "paintcore/ops/stroke_canvas.h"

namespace paintcore {

class StrokeRun {
public:
    StrokeRun(PointStream& points, const ilTile& clipBox, StrokeCanvas& canvas, ilTile& strokeBox, DamageBandRun& bands)
        : points(points),
          canvas(canvas),
          strokeBox(strokeBox),
          bands(bands),
          left(float(clipBox.x)),
          right(float(clipBox.x + clipBox.nx)),
          top(float(clipBox.y)),
          bottom(float(clipBox.y + clipBox.ny))
    {}

    // The next dab's position (the point less half a pixel each way); false
    // when the stream has no point left.
    bool Next(float& x, float& y)
    {
        float px = 0.0f, py = 0.0f;
        while (points.NextPoint(px, py)) {
            if (!(left <= px && px <= right && top <= py && py <= bottom))
                continue;
            if (!(canvas.ClipToSymmetryRangeX(px, py) && canvas.ClipToSymmetryRangeY(px, py)))
                continue;
            x = px - 0.5f;
            y = py - 0.5f;
            return true;
        }
        return false;
    }
    // Books the box the dab at the last position changed (empty when none).
    void Drawn(const ilTile& changed)
    {
        PaintOps::unite_box(strokeBox, changed);
        bands.add(changed);
    }

private:
    PointStream& points;
    StrokeCanvas& canvas;
    ilTile& strokeBox;
    DamageBandRun& bands;
    // The clip box's edges as the points are compared with them: nothing a
    // quiet stroke does moves them.
    const float left, right, top, bottom;
};

}  // namespace paintcore
