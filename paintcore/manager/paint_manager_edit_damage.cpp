// The facade's entries around a layer edit: finishing it, turning a view box
// into damage of the picture, and the patch of the current layer that the
// smudge brush picks up.

#include "paintcore/layers/layer_stack.h"
#include "paintcore/manager/paint_manager.h"

#include <algorithm>
#include <cmath>

namespace paintcore {

void PaintManager::FinishCurrentLayerEdit()
{
    if (!currentStack)
        return;
    currentStack->ExitProxyIfActive();
    currentStack->FlushPendingDamage();
    currentStack->UpdateView();
}

void PaintManager::ExpandDirtyToView(int x, int y, int width, int height, uint8_t damage, int stackIndex)
{
    LayerStack* stack = ResolveLayerStack(stackIndex);
    if (!stack)
        return;
    ilTile box(0, 0, 0, 0, 0, 1);
    if (stack->GetViewTransform().rotation == 0.0f) {
        float x0 = float(x), y0 = float(y);
        float x1 = float(x + width - 1), y1 = float(y + height - 1);
        ViewToImage(&x0, &y0, stackIndex);
        ViewToImage(&x1, &y1, stackIndex);
        box.x = int(std::floor(x0));
        box.y = int(std::floor(y0));
        box.nx = int(std::ceil(x1)) - box.x + 1;
        box.ny = int(std::ceil(y1)) - box.y + 1;
    } else {
        // A rotated view box: the bounds of its four corners.
        const float cornersX[4] = {float(x), float(x + width - 1), float(x), float(x + width - 1)};
        const float cornersY[4] = {float(y), float(y), float(y + height - 1), float(y + height - 1)};
        float lowX = 0, lowY = 0, highX = 0, highY = 0;
        for (int i = 0; i < 4; ++i) {
            float cx = cornersX[i], cy = cornersY[i];
            ViewToImage(&cx, &cy, stackIndex);
            lowX = i ? std::min(lowX, cx) : cx;
            lowY = i ? std::min(lowY, cy) : cy;
            highX = i ? std::max(highX, cx) : cx;
            highY = i ? std::max(highY, cy) : cy;
        }
        box.x = int(lowX);
        box.y = int(lowY);
        box.nx = int(highX) - box.x + 1;
        box.ny = int(highY) - box.y + 1;
    }
    if (damage)
        stack->AddDirtyBox(box);
    else
        stack->AddDirtyBoxInView(box);
}

ilImageRef& PaintManager::CopyLayerPatch(ilImageRef& out, float x, float y, float size, int, float, int stackIndex)
{
    LayerStack* stack = ResolveLayerStack(stackIndex);
    out = stack ? stack->SampleCurrentLayerRegion(x, y, size) : ilImageRef();
    return out;
}

}  // namespace paintcore
