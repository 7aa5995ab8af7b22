/*
 * The free functions look up the current view controller on each call, so no view, stack or size
 * is kept here and a closed canvas simply gives null, 0 x 0 or no redraw. The controller names the
 * stack, the paint manager finds it, and the stack hands over its view. ZnGuideSignals alone has
 * state: it holds a guide's three tool-manager connections from connect() to disconnect().
 */
#include "guides/snap/guide_view.h"

#include "canvas/controller/sketch_view_controller.h"
#include "canvas/view/lsv_base.h"
#include "paintcore/layers/layer_stack.h"
#include "paintcore/manager/paint_manager.h"
#include "tools/core/sketch_tool_manager.h"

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

void refreshGuideView()
{
    paintcore::PaintManager& manager = paintcore::PaintManager::Instance();
    if (manager.IsInProxy(paintcore::PaintManager::kCurrentStack))
        manager.ExitProxy(paintcore::PaintManager::kCurrentStack);
    if (ZnSketchViewController* controller = ZnSketchViewController::current())
        controller->redraw();
}

void ZnGuideSignals::connect(ZnSketchToolManager& tools, kyRTB::FunctionBase* released, kyRTB::FunctionBase* hovered,
                             kyRTB::FunctionBase* resized, kyRTB::Signal& tracker)
{
    m_connections[0] = tools.penReleased.connect(released, tracker);
    m_connections[1] = tools.penHovered.connect(hovered, tracker);
    m_connections[2] = tools.viewResized.connect(resized, tracker);
}

void ZnGuideSignals::disconnect(ZnSketchToolManager& tools)
{
    // Same order as the slots filled in connect(): a connection has to go back to the signal that
    // made it. Used slots are nulled, so a second call does nothing.
    kyRTB::Signal* signals[3] = {&tools.penReleased, &tools.penHovered, &tools.viewResized};
    for (int i = 0; i < 3; ++i) {
        if (m_connections[i])
            signals[i]->disconnect(m_connections[i]);
        m_connections[i] = nullptr;
    }
}
