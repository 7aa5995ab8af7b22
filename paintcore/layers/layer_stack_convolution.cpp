// Blurring and sharpening a layer with a convolution kernel. The region
// treated is enlarged by the kernel size on every side, so that the pixels
// taken back never depend on what lies beyond the copied region's edge.

#include "paintcore/convolution/il_convolution_img.h"
#include "paintcore/fills/align_box_to_128.h"
#include "paintcore/layers/layer_images.h"
#include "paintcore/layers/layer_stack.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/smart/smart_image.h"

namespace paintcore {
namespace {

bool IsShapeLayer(const Layer* layer) { return (layer->GetFlags() & Layer::kShapeLayerFlag) != 0; }

constexpr int kTileSize = 128;

}  // namespace

// Reads the member convolutionKernel, so SetConvolutionKernel has to run first, as
// ApplyConvolution does. A missing layer, a shape layer, missing paint operations and an empty
// target all answer 0, the same as success; other values are failures to copy, allocate or paint.
int LayerStack::ConvolveLayer(int32_t handle)
{
    Layer* layer = FindLayerByHandle(handle);
    if (!layer || IsShapeLayer(layer))
        return 0;
    TrimWhereMemoryAllows(handle);
    layer->ShrinkWrap(false, false);
    // The layer the handle names is the one written, current or not.
    ResourceRef<PaintOps> ops = OpsForLayer(layer);
    if (!ops)
        return 0;
    ops->set_pickup_image(nullptr);
    ilTile target;
    ops->get_target_bounds(&target);
    if (target.empty())
        return 0;
    ilTile bounds;
    // Read after the trim and the shrink, so that the box describes the layer as these leave it.
    layer->GetBounds(&bounds, false);
    const int n = convolutionKernel.GetSize();
    // With a kernel size of 3, bounds at (10, 20) of 100 by 50 grow to (7, 17) of 106 by 56.
    const ilTile grown(bounds.x - n, bounds.y - n, bounds.z, bounds.nx + 2 * n, bounds.ny + 2 * n, bounds.nz);
    ilImage* color = layer->GetColorImage();
    auto* picture = new ilConvolutionImg(ilSize(grown.nx, grown.ny, grown.nz, color->getCsize()), ilUInt8);
    // Holds the picture through the early returns below.
    ilImageRef hold(picture);
    if (!picture->getBuffer())
        return ilNoMemory;
    if (const int status =
            picture->copyRegion(0, 0, 0, grown.nx, grown.ny, grown.nz, color, grown.x, grown.y, grown.z, nullptr, 1))
        return status;
    picture->Apply(convolutionKernel);
    ops->set_blend_factors(1, 0);
    // The inner part, which starts at (n, n) in the picture, goes back onto the old bounds, and
    // the margin is dropped. A sharpness of -1 writes the margin as well, so the result may spread
    // past those bounds.
    if (convolutionKernel.GetSharpness() != -1.0f)
        return PaintWriteStatus(
            ops->rect_copy(bounds.x, bounds.y, bounds.nx, bounds.ny, picture, n, n, nullptr, 1.0f, 1.0f));
    return PaintWriteStatus(ops->rect_copy(grown.x, grown.y, grown.nx, grown.ny, picture, 0, 0, nullptr, 1.0f, 1.0f));
}

// Convolves one tile, with x and y as its corner both in the source and in the layer. For a tile
// of 128 and a kernel size of 3 the picture is 134 by 134, and its pixels 3 to 130 are written
// back.
int LayerStack::ConvolveTile(int32_t handle, int32_t x, int32_t y, int32_t, int32_t width, int32_t height,
                             int32_t depth, ilImage* source)
{
    Layer* layer = FindLayerByHandle(handle);
    if (!source || !layer)
        return 0;
    ResourceRef<PaintOps> ops = OpsForLayer(layer);
    if (!ops)
        return 0;
    const int n = convolutionKernel.GetSize();
    auto* picture = new ilConvolutionImg(ilSize(width + 2 * n, height + 2 * n, depth, source->getCsize()), ilUInt8);
    ilImageRef hold(picture);
    if (!picture->getBuffer())
        return ilNoMemory;
    if (const int status =
            picture->copyRegion(0, 0, 0, width + 2 * n, height + 2 * n, depth, source, x - n, y - n, 0, nullptr, 1))
        return status;
    picture->Apply(convolutionKernel);
    ops->set_blend_factors(1, 0);
    return PaintWriteStatus(ops->rect_copy(x, y, width, height, picture, n, n, nullptr, 1.0f, 1.0f));
}

int LayerStack::ApplyConvolution(ConvolutionKernel kernel, int32_t handle)
{
    Layer* layer = FindLayerByHandle(handle);
    if (!layer || IsShapeLayer(layer))
        return 0;
    ilTile bounds;
    layer->GetBounds(&bounds, false);
    if (bounds.empty())
        return 0;
    // With this set, UpdateView leaves painting to the host and composes nothing itself, hence the
    // calls to ComposeIfNeeded before it below.
    presentThroughHost = 1;
    clearDamageAfterUpdate = 1;
    TrimWhereMemoryAllows(handle);
    layer->ShrinkWrap(false, false);
    ResourceRef<PaintOps> ops = OpsForLayer(layer);
    if (!ops)
        return 0;
    ilTile target;
    ops->get_target_bounds(&target);

    // Both ConvolveLayer and ConvolveTile take the kernel from the stack, not as an argument.
    SetConvolutionKernel(kernel);
    if (kernel.GetSharpness() != -1.0f) {
        if (const int status = ConvolveLayer(handle))
            return status;
        ClearCachedComposite();
        AddDirtyBox(target);
        ComposeIfNeeded();
        UpdateView();
        return 0;
    }
    // Every tile reads the unblurred pixels of this copy.
    ilImageRef source(new ilSmartImage(layer->GetColorImage()));
    const int n = kernel.GetSize();
    // Grown by the kernel size because the result reaches that far beyond the target.
    ilTile area(target.x - n, target.y - n, 0, target.nx + 2 * n, target.ny + 2 * n, 1);
    AlignBoxTo128(area);
    for (int32_t ty = area.y; ty < area.y + area.ny; ty += kTileSize) {
        for (int32_t tx = area.x; tx < area.x + area.nx; tx += kTileSize) {
            // A failure ends the loop with the earlier tiles already written and shown.
            if (const int status = ConvolveTile(handle, tx, ty, 0, kTileSize, kTileSize, 1, source.get()))
                return status;
            AddDirtyBox(ilTile(tx, ty, 0, kTileSize, kTileSize, 1));
            ComposeIfNeeded();
            UpdateView();
        }
    }
    return 0;
}

}  // namespace paintcore
