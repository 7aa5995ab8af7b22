#pragma once
// The undo steps of the transform-layer tool. A step command records one
// finished gesture of the open transform (before and after, with the layer
// snapshot taken before the first rotation or scale); the committed form
// marks where the open transform was applied to the pixels (the paint
// core's record in the same group restores them). Redo and undo hand the
// values back to the tool, which re-shows or re-opens the transform. The
// text command swaps a text layer's text object and re-places and
// rasterises the layer.
#include "foundation/undo/undo.h"
#include "paintcore/memory/image/il_image.h"
#include "tools/selection/affine_2d.h"

namespace paintcore {
class LayerTextObj;
}

class ZnTransformLayerCommand : public kyUndo::Command {
public:
    // The step form.
    ZnTransformLayerCommand(kyUndo::Group* group, const char* name, const tools::Affine2D& before, float beforeX,
                            float beforeY, const tools::Affine2D& after, float afterX, float afterY);
    // The committed form: the transform is both before and after. Unlike
    // the step form it does not mark the document modified when made.
    ZnTransformLayerCommand(kyUndo::Group* group, const char* name, const tools::Affine2D& matrix, float x, float y,
                            float pivotX, float pivotY);

    bool doIt() override;
    bool undoIt() override;

    // Takes the layer snapshot over (replacing any kept one).
    void setPreview(ilImage* image, float x, float y);
    // A new reference on the kept snapshot; false when there is none.
    bool preview(ilImageRef& image, float& x, float& y) const;

    int layerPosition;
    tools::Affine2D before, after;
    float beforeX = 0, beforeY = 0, afterX = 0, afterY = 0;
    bool committed;
    float pivotX = 0, pivotY = 0;

private:
    ilImageRef m_preview;
    float m_previewX = 0, m_previewY = 0;
};

// Gives the current layer the old (undo) or new (redo) text object, placed
// from its angle, scale and position and rasterised.
class ZnTransformTextCommand : public kyUndo::Command {
public:
    ZnTransformTextCommand(kyUndo::Group* group, paintcore::LayerTextObj* before, paintcore::LayerTextObj* after);
    ~ZnTransformTextCommand() override;
    bool doIt() override { return apply(m_after); }
    bool undoIt() override { return apply(m_before); }

private:
    static bool apply(paintcore::LayerTextObj* text);
    paintcore::LayerTextObj* m_before;
    paintcore::LayerTextObj* m_after;
};

// A new "TransformTextCommand" group holding the text command (not done
// again: the tool has shown the after state already).
bool performTransformText(paintcore::LayerTextObj* before, paintcore::LayerTextObj* after);
