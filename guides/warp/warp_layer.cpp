#include "guides/warp/warp_layer.h"

#include "paintcore/layers/layer.h"
#include "paintcore/layers/layer_images.h"
#include "paintcore/layers/layer_stack.h"
#include "paintcore/manager/paint_manager.h"
#include "paintcore/memory/smart/smart_image.h"

using paintcore::Layer;
using paintcore::LayerStack;
using paintcore::PaintManager;

namespace {

LayerStack* currentStack()
{
    PaintManager& manager = PaintManager::Instance();
    int index = manager.GetCurrentStackIndex();
    return manager.ResolveLayerStack(index);
}

void showChanged(const ilTile& box, const ilTile& clearBox)
{
    PaintManager& manager = PaintManager::Instance();
    manager.AddDirtyRect(box, PaintManager::kCurrentStack);
    manager.AddDirtyRect(clearBox, PaintManager::kCurrentStack);
    manager.UpdateCurrentView();
}

}  // namespace

Layer* warpCurrentLayer()
{
    LayerStack* stack = currentStack();
    return stack ? stack->GetCurrentLayer() : nullptr;
}

bool warpCurrentLayerBox(ilTile& out)
{
    Layer* layer = warpCurrentLayer();
    if (!layer)
        return false;
    layer->BakeOffset();
    layer->ShrinkWrap(false, false);
    ilTile bounds;
    layer->GetBounds(&bounds, false);
    int dx = 0, dy = 0;
    layer->GetOffset(&dx, &dy);
    bounds.x += dx;
    bounds.y += dy;
    out = bounds;
    return true;
}

ilImage* writeWarpPreview(ilImage* picture, const ilTile& box, const ilTile& clearBox)
{
    Layer* layer = warpCurrentLayer();
    if (!picture || !layer)
        return nullptr;
    ilSmartImage* colour = ilSmartImage::isSmartImage(layer->GetColorImage());
    if (!colour)
        return nullptr;
    colour->refresh();
    const ilTile bounds = colour->getBounds();
    if (bounds.nx <= 0 || bounds.ny <= 0)
        return nullptr;
    paintcore::FillWithFillValue(colour, ilTile(clearBox.x, clearBox.y, 0, clearBox.nx, clearBox.ny, 1));
    paintcore::CopyBox(colour, picture, box);
    showChanged(box, clearBox);
    return colour;
}

bool commitWarpResult(ilImage* picture, const ilTile& box, const ilTile& clearBox)
{
    LayerStack* stack = currentStack();
    Layer* layer = warpCurrentLayer();
    if (!stack || !layer || !picture)
        return false;
    ilSmartImage* image = new ilSmartImage(picture->getFillValue());
    ilImageRef held(image);
    paintcore::FillWithFillValue(image, clearBox);
    paintcore::CopyBox(image, picture, box);
    float x = 0, y = 0;
    layer->GetOffsetF(&x, &y);
    layer->SetColorImage(image);
    if (paintcore::PaintOps* ops = stack->GetCurrentPaintOps())
        ops->retarget(image, true, true);
    layer->SetOffset(x, y);
    showChanged(box, clearBox);
    PaintManager::Instance().EndEdit();
    stack->RecordChangedLayer(layer);
    return true;
}
