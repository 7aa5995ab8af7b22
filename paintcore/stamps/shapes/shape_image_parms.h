/*
 * Holds the values that renderers read through the getters and that callers alter through setters
 * which mark only real changes. Two flags record those changes, and the fill and stroke sources
 * keep a dirty state of their own, which HasChanges takes in as well. Simple values go through
 * Store; the box, brush and pairs have their own comparisons. The kind is fixed at construction.
 */
#pragma once

// How a shape looks: fill and stroke switches and values, the stroke brush,
// the image sources shown through the fill and stroke masks, an optional
// clip box, inversion and the shape kind. Every effective change marks the
// record changed and dirty; a render of the shape clears both.

#include "paintcore/memory/image/il_tile.h"
#include "paintcore/ops/paint_parms.h"
#include "paintcore/ops/resource.h"
#include "paintcore/stamps/shapes/image_gntr_controller.h"

#include <cstdint>

namespace paintcore {

enum ShapeKind : int32_t {
    kShapePaint = 0,
    kShapeMask = 1,
    kShapeStencil = 2,
    kShapeWarp = 3,
};

class ShapeImageParms : public Resource {
public:
    explicit ShapeImageParms(int kind);
    ShapeImageParms(const ShapeImageParms& other);
    ShapeImageParms& operator=(const ShapeImageParms&) = delete;

    virtual void Reset();

    // Switches are kept as bytes. The cast is needed because Store deduces one type from both
    // arguments, and a plain bool beside a uint8_t slot would not compile.
    void SetFillOn(bool on) { Store(fillOn, uint8_t(on)); }
    void SetStrokeOn(bool on) { Store(strokeOn, uint8_t(on)); }
    void SetFillOpacity(float value) { Store(fillOpacity, value); }
    void SetWarpGridDensity(float value) { Store(warpGridDensity, value); }
    void SetShowWarpGrid(bool on) { Store(showWarpGrid, uint8_t(on)); }
    void SetStrokeOpacity(float value) { Store(strokeOpacity, value); }
    void SetStrokeAspect(float value) { Store(strokeAspect, value); }
    void SetStrokeRotation(float degrees) { Store(strokeRotation, degrees); }
    void SetStrokeSpacingScale(float value) { Store(strokeSpacingScale, value); }
    void SetInverted(bool on) { Store(inverted, uint8_t(on)); }
    void SetClipToBox(bool on) { Store(clipToBox, uint8_t(on)); }
    // Only x, y, width and height take part in the comparison.
    void SetClipBox(int x, int y, int z, int width, int height, int depth);
    void SetStrokeBrush(const PaintParms& brush);
    void SetFillPair(float a, float b);
    void SetStrokePair(float a, float b);
    void SetStrokeFirst(bool on) { Store(strokeFirst, uint8_t(on)); }

    void GetStrokeBrush(PaintParms* out) const { *out = strokeBrush; }
    const PaintParms& StrokeBrush() const { return strokeBrush; }
    // Not const, and neither is the stroke's counterpart, because the image is asked of the
    // controller at the size wanted. The renderer passes the size of its mask's bounds.
    ilImage* GetFillImage(int width, int height) { return fillSource.GetImage(width, height); }
    ilImage* GetStrokeImage(int width, int height) { return strokeSource.GetImage(width, height); }
    // Hands out the controller itself, so changes made through it bypass MarkChanged; they are
    // seen through the controller's IsDirty, which HasChanges asks.
    ImageGntrController& FillSource() { return fillSource; }
    ImageGntrController& StrokeSource() { return strokeSource; }

    // Can stay true after ClearChanges, since that call resets only the two flags here and does
    // not touch the sources.
    bool HasChanges() const { return changed || fillSource.IsDirty() || strokeSource.IsDirty(); }
    // Differences that change the rendered result; null never differs.
    bool Differs(const ShapeImageParms* other) const;
    // Sets both flags, while SetChanged below raises only changed and leaves dirty as it was.
    void MarkChanged() { changed = dirty = 1; }
    void ClearChanges() { changed = dirty = 0; }
    void SetChanged() { changed = 1; }

    int GetKind() const { return kind; }
    bool IsFillOn() const { return fillOn != 0; }
    bool IsStrokeOn() const { return strokeOn != 0; }
    bool IsStrokeFirst() const { return strokeFirst != 0; }
    bool IsInverted() const { return inverted != 0; }
    bool IsClipToBox() const { return clipToBox != 0; }
    bool IsDirty() const { return dirty != 0; }
    bool IsChanged() const { return changed != 0; }
    bool ShowsWarpGrid() const { return showWarpGrid != 0; }
    const ilTile& GetClipBox() const { return clipBox; }
    float GetFillOpacity() const { return fillOpacity; }
    float GetWarpGridDensity() const { return warpGridDensity; }
    float GetStrokeOpacity() const { return strokeOpacity; }
    float GetStrokeAspect() const { return strokeAspect; }
    float GetStrokeRotation() const { return strokeRotation; }
    float GetStrokeSpacingScale() const { return strokeSpacingScale; }
    // The dab radius: the brush's second size value.
    float GetStrokeRadius() const { return strokeBrush.maxRadius; }

private:
    // The comparison is exact: storing 1.0 over 1.0 does nothing, while any other value, however
    // close, marks the record. A NaN never equals anything, so storing one marks it every time.
    template <typename T>
    void Store(T& slot, T value)
    {
        if (slot == value)
            return;
        slot = value;
        MarkChanged();
    }

    // The initial values repeat what Reset assigns, so a default altered in one place must be
    // altered in the other; Reset runs last and wins.
    float fillPair[2] = {0, 0};
    float fillOpacity = 1.0f;
    float warpGridDensity = 40.0f;
    uint8_t showWarpGrid = 0;
    float strokePair[2] = {0, 0};
    float strokeOpacity = 1.0f;
    float strokeAspect = 1.0f;
    float strokeRotation = 0.0f;
    float strokeSpacingScale = 1.0f;
    PaintParms strokeBrush;
    uint8_t strokeFirst = 0;
    uint8_t fillOn = 1;
    uint8_t strokeOn = 1;
    // This switch and the box are independent: the box can be set while clipping is off, and is
    // kept when clipping is turned off.
    uint8_t clipToBox = 0;
    ilTile clipBox;
    // Both flags start at 1, so a new record reads as not yet rendered.
    uint8_t changed = 1;
    uint8_t dirty = 1;
    int32_t kind;
    uint8_t inverted = 0;
    ImageGntrController fillSource;
    ImageGntrController strokeSource;
};

}  // namespace paintcore
