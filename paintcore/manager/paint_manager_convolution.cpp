// Blurring and sharpening whole layers through the facade. The facade holds
// the kernel in use, so that a layer can be convolved again with the kernel
// of the last filter.

#include "paintcore/layers/layer.h"
#include "paintcore/layers/layer_stack.h"
#include "paintcore/manager/paint_manager.h"

namespace paintcore {
namespace {

ConvolutionKernel* MakeKernel(const PaintManager::KernelParms& parms)
{
    auto* kernel = new ConvolutionKernel();
    kernel->Init(parms.sharpness, parms.radius, parms.sigma);
    return kernel;
}

}  // namespace

void PaintManager::SetConvolutionKernel(const KernelParms& parms) { heldKernel.reset(MakeKernel(parms)); }

void PaintManager::ConvolveLayer(int handle)
{
    int stackIndex = -1;
    LayerStack* stack = nullptr;
    if (!heldKernel || !FindLayerAnywhere(handle, &stack, &stackIndex))
        return;
    PushLayerUndo(stackIndex, stack, stack->GetCurrentLayer());
    stack->ExitProxyIfActive();
    stack->SetConvolutionKernel(*heldKernel);
    stack->ConvolveLayer(handle);
    stack->ClearCachedComposite();
    stack->Invalidate(true, true);
    EndEdit();
}

void PaintManager::ApplyConvolution(const KernelParms& parms, int stackIndex)
{
    LayerStack* stack = ResolveLayerStack(stackIndex);
    if (!stack)
        return;
    PushLayerUndo(stackIndex, stack, stack->GetCurrentLayer());
    heldKernel.reset(MakeKernel(parms));
    stack->ApplyConvolution(*heldKernel, parms.handle);
    EndEdit();
}

}  // namespace paintcore
