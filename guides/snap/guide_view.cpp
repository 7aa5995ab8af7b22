#include "guides/snap/guide_view.h"

#include "canvas/controller/sketch_view_controller.h"
#include "canvas/view/lsv_base.h"
#include "paintcore/layers/layer_stack.h"
#include "paintcore/manager/paint_manager.h"

ZnLSVBase* guideOverlayView()
{
    ZnSketchViewController* controller = ZnSketchViewController::current();
    if (!controller)
        return nullptr;
    paintcore::LayerStack* stack = paintcore::PaintManager::Instance().GetLayerStack(controller->stackId());
    return stack ? static_cast<ZnLSVBase*>(stack->GetView()) : nullptr;
}

void guideViewSize(int& width, int& height)
{
    width = height = 0;
    if (ZnSketchViewController* controller = ZnSketchViewController::current()) {
        width = controller->viewWidth();
        height = controller->viewHeight();
    }
}
