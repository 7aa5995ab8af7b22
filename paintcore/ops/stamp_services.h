#pragma once

// What the paint operations need of the stamps, which sit above them: the
// dab description they read, the renderer interface that draws dabs, and a
// factory through which the stamps supply their renderers.

#include "paintcore/memory/image/il_image.h"
#include "paintcore/memory/image/il_tile.h"
#include "paintcore/ops/resource.h"

namespace paintcore {

class SoftPaintOps;
class StrokeRun;

// A dab description as the paint operations see it.
class StampView : public Resource {
public:
    // The first paint source's image at level (0, 0), or null.
    virtual ilImage* GetPaintSourceImage() = 0;
    // The texture's image at level (0, 0), or null.
    virtual ilImage* GetTextureImage() = 0;
    virtual int GetFlags() = 0;
    virtual int GetMode() = 0;
    virtual float GetRadius() = 0;
    virtual bool GetOpacityUseRange() = 0;
    virtual float GetMaxOpacity() = 0;
    virtual void ResetMatrix() = 0;
};

// Called by the feedback renderer for every dab.
using DabCallback = int (*)(float, float, float, float, float, float);

// A stamp renderer; it draws each dab through SoftPaintOps::rect_copy_whole
// (or the small-dab road), so that a dab is drawn whole or not at all.
class StampImpl {
public:
    virtual ~StampImpl() = default;
    // Draws the dab at (x, y); `changed` is assigned the box drawn.
    virtual int DrawStamp(float x, float y, ilTile& changed) = 0;
    // The same for a dab that follows the last this renderer drew with
    // nothing else done in between (the ops, their target and the stamp as
    // that dab left them): what the last dab looked up may serve again.
    virtual int DrawNextStamp(float x, float y, ilTile& changed) { return DrawStamp(x, y, changed); }
    // The dabs of the run's points, each through DrawNextStamp and booked
    // with the run, until one is not drawn: its status, or 0.
    virtual int DrawNextStamps(StrokeRun& run);
    virtual int Prepare() = 0;
    virtual void Finish() = 0;
    virtual int HasStamp() = 0;
    virtual bool IsStamp(StampView* stamp) = 0;
    virtual void SetStamp(StampView* stamp) = 0;
};

// The separable renderer, which owns the image it paints through the dab.
class SeparableStampImpl : public StampImpl {
public:
    // Copies the image's pixels into the paint image at (0, 0).
    virtual void SetTexture(ilImageRef image) = 0;
    virtual void ResetTexture() = 0;
    virtual int TextureWidth() = 0;
    virtual int TextureHeight() = 0;
    virtual void GetTexture(ilImageRef& out) = 0;
};

// Supplied by the stamps; until one is installed no renderer can be made.
class StampRenderers {
public:
    virtual ~StampRenderers() = default;
    virtual StampImpl* CreatePlain(StampView* stamp, SoftPaintOps* ops) = 0;
    virtual SeparableStampImpl* CreateSeparable(StampView* stamp, SoftPaintOps* ops) = 0;
    virtual StampImpl* CreateFeedback(StampView* stamp, SoftPaintOps* ops, DabCallback callback) = 0;
    // Empties the process-wide cache of generated dab images.
    virtual void ClearImageCache() = 0;
};

void SetStampRenderers(StampRenderers* renderers);
StampRenderers* GetStampRenderers();

// 0 while the current stamp draws flat colour from its mode; set by the
// separable renderer, read by the coverage paths of the compositing dispatch.
extern int stampFlatColour;

}  // namespace paintcore
