// Blurring and sharpening whole layers through the facade. The facade holds
// the kernel in use, so that a layer can be convolved again with the kernel
// of the last filter.

#include "paintcore/layers/layer.h"
#include "paintcore/layers/layer_stack.h"
#include "paintcore/manager/paint_manager.h"

namespace paintcore {
namespace {

// Builds a kernel from the caller's values, keeps it in heldKernel and runs it over one layer
// inside a whole-layer edit. ApplyConvolution replaces the held kernel and uses it at once, while
// ConvolveLayer reuses whichever kernel was held last. EndEdit is reached only when the edit
// succeeds.
const char16_t kNoMemoryToConvolve[] = u"There is not enough memory to blur or sharpen the layer.\n";
const char16_t kNotConvolved[] = u"The layer could not be blurred or sharpened.\n";

// The caller owns the result; both callers hand it to heldKernel, which frees the kernel held
// before.
ConvolutionKernel* MakeKernel(const PaintManager::KernelParms& parms)
{
    auto* kernel = new ConvolutionKernel();
    kernel->Init(parms.sharpness, parms.radius, parms.sigma);
    return kernel;
}

}  // namespace

void PaintManager::SetConvolutionKernel(const KernelParms& parms) { heldKernel.reset(MakeKernel(parms)); }

// Searches beyond the current stack for the handle. Returns false if no kernel has been held yet,
// the layer is not found or the edit fails.
bool PaintManager::ConvolveLayer(int handle)
{
    int stackIndex = -1;
    LayerStack* stack = nullptr;
    Layer* layer = heldKernel ? FindLayerAnywhere(handle, &stack, &stackIndex) : nullptr;
    if (!layer)
        return false;
    const bool done = EditLayerWhole(stackIndex, stack, layer,
                                     [&] {
                                         // The stack convolves with its own kernel, so the held
                                         // one must be passed on first.
                                         stack->SetConvolutionKernel(*heldKernel);
                                         return stack->ConvolveLayer(handle);
                                     },
                                     {kNoMemoryToConvolve, kNotConvolved});
    if (!done)
        return false;
    stack->ClearCachedComposite();
    stack->Invalidate(true, true);
    EndEdit();
    return true;
}

bool PaintManager::ApplyConvolution(const KernelParms& parms, int stackIndex)
{
    LayerStack* stack = ResolveLayerStack(stackIndex);
    Layer* layer = stack ? stack->FindLayerByHandle(parms.handle) : nullptr;
    if (!layer)
        return false;
    // Replaced only once the layer is found, but before the edit: a failed edit still leaves the
    // new kernel for ConvolveLayer.
    heldKernel.reset(MakeKernel(parms));
    const bool done =
        EditLayerWhole(stackIndex, stack, layer, [&] { return stack->ApplyConvolution(*heldKernel, parms.handle); },
                       {kNoMemoryToConvolve, kNotConvolved});
    if (!done)
        return false;
    EndEdit();
    return true;
}

}  // namespace paintcore
