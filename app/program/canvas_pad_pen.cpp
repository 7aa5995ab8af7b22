#include "app/program/canvas_pad_pen.h"

#include "canvas/controller/sketch_view_controller.h"
#include "paintcore/manager/paint_manager.h"
#include "tools/core/sketch_tool_manager.h"

ZnCanvasPadPen::ZnCanvasPadPen(ZnSketchViewController& controller, ZnSketchToolManager& tools)
    : m_controller(controller)
{
    tools.penPressed.connect(kyRTB::bind(this, &ZnCanvasPadPen::press), m_connections);
    tools.penDragged.connect(kyRTB::bind(this, &ZnCanvasPadPen::drag), m_connections);
    tools.penReleased.connect(kyRTB::bind(this, &ZnCanvasPadPen::release), m_connections);
}

void ZnCanvasPadPen::press(const ZnPenEvent& event)
{
    paintcore::PaintManager& manager = paintcore::PaintManager::Instance();
    if (manager.IsStrokeActive())
        return;
    // Pads make their own stacks current and choose their own brushes while
    // the pen is over them: the canvas takes both back at every press.
    manager.SetCurrentLayerStack(m_controller.stackId());
    usePadPenBrush();
    paintcore::PaintParms parms = *manager.GetPaintParms();
    parms.color = m_color;
    manager.SetPaintParms(parms, true);
    m_stroke.begin(event);
}
