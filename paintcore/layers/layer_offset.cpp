/*
 * Keeps the layer's offset and pivot. SetOffset and SetTransformRecord both end in SetTransform,
 * which stores the offset and, in proxy mode, also derives the saved offset that ResetProxy later
 * restores, using the point from GetPivot.
 */
#include "paintcore/layers/layer.h"

#include <cmath>

namespace paintcore {

namespace {

bool UsableScale(float s) { return std::isfinite(s) && s != 0.0f; }

}  // namespace

// The cast drops the fraction toward zero, so -0.5 gives 0.
int Layer::GetOffsetX() const { return int(offsetX); }

int Layer::GetOffsetY() const { return int(offsetY); }

void Layer::GetOffsetF(float* x, float* y) const
{
    *x = offsetX;
    *y = offsetY;
}

void Layer::GetOffset(int* x, int* y) const
{
    *x = int(offsetX);
    *y = int(offsetY);
}

void Layer::SetOffset(float x, float y) { SetTransform(ViewTransform(), x, y); }

Layer* Layer::SetTransform(ViewTransform t, float x, float y)
{
    if ((flags & kPlacedFlags) == 0)
        return this;
    // The saved position is found by dividing by the scale: a zero or
    // non-finite scale would poison it, so such a transform is refused.
    if (!UsableScale(t.scaleX) || !UsableScale(t.scaleY))
        return this;
    if (x != offsetX || y != offsetY)
        SetModified(1);
    offsetX = x;
    offsetY = y;
    if (inProxy) {
        float px = 0, py = 0;
        uint8_t valid = 0;
        GetPivot(&px, &py, &valid);
        // Undoes a scaling about the pivot: pivot 100, x 40, no shift and scale 2 give 100 + (40 -
        // 100) / 2 = 70.
        savedOffsetX = px + (x - px - float(proxyShiftX)) / t.scaleX;
        savedOffsetY = py + (y - py - float(proxyShiftY)) / t.scaleY;
    }
    thumbnailStale = 1;
    return this;
}

void Layer::SetTransformRecord(LayerTransformRecord record) { SetTransform(record.transform, record.x, record.y); }

void Layer::GetPivot(float* x, float* y, uint8_t* valid)
{
    // An unset pivot is worked out anew on each call, as pivotValid stays unchanged. The half size
    // is an integer division: a width of 5 adds 2.
    if (!pivotValid) {
        ShrinkWrap(false, false);
        ilTile box;
        GetContentBounds(&box);
        pivotX = float(box.nx / 2) + (float(box.x) + offsetX);
        pivotY = float(box.ny / 2) + (float(box.y) + offsetY);
    }
    *x = pivotX;
    *y = pivotY;
    *valid = pivotValid;
}

void Layer::SetPivot(float x, float y, uint8_t valid)
{
    pivotX = x;
    pivotY = y;
    pivotValid = valid;
}

}  // namespace paintcore
