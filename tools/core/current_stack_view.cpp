/*
 * Looks up the current stack's view; the static cast is unchecked, so it relies on the view's real
 * type.
 */
#include "tools/core/current_stack_view.h"

#include "canvas/view/layer_stack_view.h"
#include "paintcore/layers/layer_stack.h"
#include "paintcore/manager/paint_manager.h"

ZnLayerStackView* currentStackView()
{
    paintcore::LayerStack* stack = paintcore::PaintManager::Instance().GetCurrentLayerStack();
    return stack ? static_cast<ZnLayerStackView*>(stack->GetView()) : nullptr;
}
