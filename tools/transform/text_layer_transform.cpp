/*
 * Computes where a text layer's bounds begin from the text object's extent, scale, angle and
 * position, and hands that corner to the paint manager as a placement.
 */
#include "tools/transform/text_layer_transform.h"

#include "paintcore/layers/layer_text_obj.h"
#include "paintcore/manager/paint_manager.h"
#include "windows/drawing/text_layer_image.h"

using paintcore::PaintManager;

void applyTextLayerTransform(int layerPosition)
{
    PaintManager& paint = PaintManager::Instance();
    const int handle = paint.GetLayerHandle(layerPosition, PaintManager::kCurrentStack);
    const paintcore::LayerTextObj* text = paint.GetLayerTextObj(handle);
    // A layer without a text object keeps its placement.
    if (!text)
        return;
    float w = 0, h = 0, tx = 0, ty = 0, sx = 1, sy = 1;
    text->GetExtent(&w, &h);
    text->GetPosition(&tx, &ty);
    text->GetScale(&sx, &sy);
    float qx = 0, qy = 0, bw = 0, bh = 0;
    transformedRectBounds(0.0f, 0.0f, w, h, sx, sy, text->GetAngle(), w / 2.0f, h / 2.0f, &qx, &qy, &bw, &bh);
    PaintManager::LayerPlacement placement;
    // The position marks the text's middle, so half the extent comes off before the corner offset
    // is added: a 100 by 40 text at (200, 100) with offset (0, 0) lands at (150, 80).
    placement.x = (tx - w / 2.0f) + qx;
    placement.y = (ty - h / 2.0f) + qy;
    placement.position = layerPosition;
    placement.updateView = 0;
    placement.unconstrained = 1;
    paint.TransformLayerFloat(placement, PaintManager::kCurrentStack);
}
