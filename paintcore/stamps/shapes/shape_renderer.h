#pragma once

// Base of the renderers that draw a shape in two steps: build a one-channel
// coverage mask (rebuilt only when marked dirty), then show the shape's
// source image through it on the layer's paint operations. Also keeps a
// process-wide count of live renderers that a diagnostic mode reports.

#include "paintcore/memory/image/il_image.h"
#include "paintcore/memory/image/il_tile.h"
#include "paintcore/ops/paint_ops.h"

namespace paintcore {

class Shape;

class ShapeRenderer {
public:
    ShapeRenderer();
    // Takes over the flags and shares the other renderer's mask.
    ShapeRenderer(const ShapeRenderer& other);
    ShapeRenderer& operator=(const ShapeRenderer&) = delete;

    // Rebuilds the mask (nothing in the base): 0, or the status of what kept
    // it from being rebuilt whole, when it stays dirty.
    virtual int RenderMask(Shape* shape);
    // Shows the source through the mask (nothing in the base): 0, or the
    // status of the write that failed.
    virtual int ApplyMask(PaintOps* ops, Shape* shape);
    virtual ~ShapeRenderer();
    virtual void GetBounds(ilTile* out, Shape* shape) = 0;
    // The mask rebuilt when dirty (and clipped when the shape asks), then
    // applied. A mask that could not be rebuilt is not applied: its status
    // is returned instead of 0.
    virtual int Render(PaintOps* ops, Shape* shape);

    ilImage* GetMask() const { return mask.get(); }
    // A null image is ignored.
    void SetMask(ilImage* image);
    bool IsMaskDirty() const { return maskDirty != 0; }
    void SetMaskDirty(bool dirty) { maskDirty = dirty; }

    // Everything of the mask outside `box` back to 0; 0, or the fill's
    // status.
    int ClipMaskToBox(const ilTile& box);
    // `source` drawn through `coverage` over the target of `ops`, at the
    // coverage's bounds: 0, or ilNoMemory when a picture or page could not
    // be had (the target may then be part drawn).
    static int CompositeThroughMask(ilImage* coverage, ilImage* source, PaintOps* ops);
    // A one-channel memory image of the four-channel image's grey values;
    // null when it cannot be had whole.
    static ilImageRef ToGrey(ilImage* image);

    static int LiveCount();

protected:
    uint8_t maskDirty = 0;
    ilImageRef mask;
};

}  // namespace paintcore
