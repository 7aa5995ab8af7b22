/*
 * Links the warp to the current layer of the current stack: measures it, writes previews into its
 * colour image in place, and at commit gives it another colour image. Nothing is held between
 * calls; each one that needs the layer looks it up again. makeWarpResult builds the final image
 * without touching the layer, and commitWarpResult then installs it. The int results are 0 on
 * success and a status otherwise.
 */
#include "guides/warp/warp_layer.h"

#include "paintcore/host/paint_core_host.h"
#include "paintcore/layers/layer.h"
#include "paintcore/layers/layer_images.h"
#include "paintcore/layers/layer_stack.h"
#include "paintcore/manager/paint_manager.h"
#include "paintcore/memory/smart/smart_image.h"
#include "paintcore/memory/smart/smart_page_directory.h"
#include "paintcore/memory/tiled/il_ky_tiled_image.h"

using paintcore::Layer;
using paintcore::LayerStack;
using paintcore::PaintManager;

namespace {

const char16_t kNoMemoryToWarp[] = u"There is not enough memory to warp the layer.\n";
const char16_t kNotWarped[] = u"The layer could not be warped.\n";

LayerStack* currentStack()
{
    PaintManager& manager = PaintManager::Instance();
    int index = manager.GetCurrentStackIndex();
    return manager.ResolveLayerStack(index);
}

// Both boxes are marked before the single view update, because pixels vanish in one and appear in
// the other.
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

// `out` is written only on success. The box is not tested for being empty, so true does not
// promise any pixels.
bool warpCurrentLayerBox(ilTile& out)
{
    Layer* layer = warpCurrentLayer();
    if (!layer)
        return false;
    // Baking comes first, and when it fails the user is told here, so the caller need not report
    // it again.
    if (const int status = layer->BakeOffset()) {
        tellWarpFailure(status);
        return false;
    }
    layer->ShrinkWrap(false, false);
    ilTile bounds;
    layer->GetBounds(&bounds, false);
    int dx = 0, dy = 0;
    layer->GetOffset(&dx, &dy);
    // The bounds are shifted by the layer's offset: x 10 with dx 5 gives 15.
    bounds.x += dx;
    bounds.y += dy;
    out = bounds;
    return true;
}

// Call it only with a failure: each status but ilNoMemory, even 0, reports the general message.
void tellWarpFailure(int status)
{
    PaintCoreHostCallbacks::reportToUser(status == ilNoMemory ? kNoMemoryToWarp : kNotWarped);
}

// Changes the layer's own pixels, so a failure during the copy can leave the box cleared or partly
// written. ilNoSource is returned before anything is changed when the picture, the layer or a
// non-empty smart colour image is missing.
int writeWarpPreview(ilImage* picture, const ilTile& box, const ilTile& clearBox, paintcore::WorkerCrew* crew)
{
    Layer* layer = warpCurrentLayer();
    if (!picture || !layer)
        return ilNoSource;
    ilSmartImage* colour = ilSmartImage::isSmartImage(layer->GetColorImage());
    if (!colour)
        return ilNoSource;
    colour->refresh();
    const ilTile bounds = colour->getBounds();
    if (bounds.nx <= 0 || bounds.ny <= 0)
        return ilNoSource;
    // Cleared before the copy, since the boxes may overlap and the other order would erase the new
    // picture.
    int status = paintcore::FillWithFillValue(colour, ilTile(clearBox.x, clearBox.y, 0, clearBox.nx, clearBox.ny, 1));
    // A tiled picture (the render's and the warp's source are) goes in
    // page by page, its whole tiles copied on several threads at once.
    auto* tiled = dynamic_cast<ilKYTiledImage*>(picture);
    // The copy is skipped when clearing failed, and that status is returned. Only a tiled picture
    // makes use of the crew.
    if (status == 0)
        status = tiled ? tiled->copyToSmartImage(colour, clipTileToPlane(box), crew)
                       : paintcore::CopyBox(colour, picture, box);
    // What was written shows, so that the view matches the layer.
    showChanged(box, clearBox);
    return status;
}

// `made` stays null unless both steps succeed, and the unfinished image is released with its local
// reference. The new image takes over the picture's fill value, which clearBox is then filled
// with.
int makeWarpResult(ilImage* picture, const ilTile& box, const ilTile& clearBox, ilImageRef& made)
{
    made = nullptr;
    if (!picture)
        return ilNoSource;
    ilImageRef image(new ilSmartImage(picture->getFillValue()));
    int status = paintcore::FillWithFillValue(image.get(), clearBox);
    if (status == 0)
        status = paintcore::CopyBox(image.get(), picture, box);
    if (status == 0)
        made = image;
    return status;
}

int commitWarpResult(ilImage* image, const ilTile& box, const ilTile& clearBox)
{
    LayerStack* stack = currentStack();
    Layer* layer = warpCurrentLayer();
    // Checked before the first change, so ilNoSource means the layer is as it was.
    if (!stack || !layer || !image)
        return ilNoSource;
    float x = 0, y = 0;
    // Read before the image is exchanged and set again afterwards, so that the layer keeps its
    // offset whatever the exchange does to it.
    layer->GetOffsetF(&x, &y);
    layer->SetColorImage(image);
    // Paint operations, where the stack has them, must be pointed at the new image as well as the
    // layer.
    if (paintcore::PaintOps* ops = stack->GetCurrentPaintOps())
        ops->retarget(image, true, true);
    layer->SetOffset(x, y);
    showChanged(box, clearBox);
    PaintManager::Instance().EndEdit();
    stack->RecordChangedLayer(layer);
    return 0;
}
