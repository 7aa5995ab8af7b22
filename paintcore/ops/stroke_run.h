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

// The clip box's edges as a dab's point is compared with them, the edges
// themselves inside.
struct ClipEdges {
    explicit ClipEdges(const ilTile& box)
        : left(float(box.x)), right(float(box.x + box.nx)), top(float(box.y)), bottom(float(box.y + box.ny))
    {}
    bool Contains(float x, float y) const { return left <= x && x <= right && top <= y && y <= bottom; }
    float left, right, top, bottom;
};

// Books the box a dab changed (empty when none) with the stroke's box and
// its damage bands.
inline void BookDab(ilTile& strokeBox, DamageBandRun& bands, const ilTile& changed)
{
    PaintOps::unite_box(strokeBox, changed);
    bands.add(changed);
}

class StrokeRun {
public:
    StrokeRun(PointStream& points, const ClipEdges& clip, StrokeCanvas& canvas, ilTile& strokeBox,
              DamageBandRun& bands)
        : points(points), canvas(canvas), strokeBox(strokeBox), bands(bands), clip(clip)
    {}

    // Draws each point's dab by `draw(x, y, changed)` and books it, until a
    // dab is not drawn: its status, or 0.
    template <typename Draw>
    int DrawEach(Draw&& draw)
    {
        float x = 0.0f, y = 0.0f;
        int status = 0;
        while (status == 0 && Next(x, y)) {
            ilTile changed(0, 0, 0, 0, 0, 1);
            status = draw(x, y, changed);
            Drawn(changed);
        }
        return status;
    }

private:
    // The next dab's position (the point less half a pixel each way); false
    // when the stream has no point left.
    bool Next(float& x, float& y)
    {
        float px = 0.0f, py = 0.0f;
        while (points.NextPoint(px, py)) {
            if (!clip.Contains(px, py))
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
    void Drawn(const ilTile& changed) { BookDab(strokeBox, bands, changed); }


    PointStream& points;
    StrokeCanvas& canvas;
    ilTile& strokeBox;
    DamageBandRun& bands;
    // Nothing a quiet stroke does moves the clip box.
    const ClipEdges clip;
};

}  // namespace paintcore
