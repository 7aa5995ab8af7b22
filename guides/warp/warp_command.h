#pragma once

// The undo steps of the warp: a state of the warp (the warped layer, the
// source pixels and box, the four corners and the bias point) and the
// command that goes from one state to another through the warp tool.

#include "foundation/core/reference_count.h"
#include "foundation/maths/linear_vector.h"
#include "foundation/undo/undo.h"
#include "paintcore/memory/image/il_image.h"
#include "paintcore/memory/image/il_tile.h"

class WarpEngine;

class ZnWarpCommandState : public ky::ReferenceCount {
public:
    // Takes the current layer's position and the engine's source, box,
    // corners and bias point; false when the engine holds no corners.
    bool capture(WarpEngine& engine);
    // Makes the saved layer current and gives the engine the saved source,
    // box, corners and bias (applied when the grid is next built).
    void applyTo(WarpEngine& engine) const;

    int layerPosition = -1;
    ilImageRef sourceImage;
    ilTile sourceBox{0, 0, 0, 0, 0, 1};
    kyLinear::Vec3f leftTop, leftBottom, rightBottom, rightTop, bias;
    // The bias as the engine's parameter: the point alone would come back
    // only to within the mapping's rounding.
    kyLinear::Point2f biasParameter{0.5f, 0.5f};
};

// One step of the "WarpLayer" group: redo applies the after state, undo the
// before state, through the warp tool when it exists; both, and the
// construction, mark the document modified.
class ZnWarpCommand : public kyUndo::Command {
public:
    ZnWarpCommand(kyUndo::Group* group, ZnWarpCommandState* before, ZnWarpCommandState* after);
    bool doIt() override;
    bool undoIt() override;

    ZnWarpCommandState* before() const { return m_before.get(); }
    ZnWarpCommandState* after() const { return m_after.get(); }

private:
    ky::RefPtr<ZnWarpCommandState> m_before, m_after;
};
