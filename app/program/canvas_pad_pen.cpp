#include "app/program/canvas_pad_pen.h"

#include "canvas/controller/sketch_view_controller.h"
#include "paintcore/manager/paint_manager.h"

ZnCanvasPadPen::ZnCanvasPadPen(ZnSketchViewController& controller) : m_controller(controller)
{
    ZnToolManagerPort& tools = controller.tools();
    tools.penPressed.connect([this](const ZnPenEvent& event) { press(event); });
    tools.penDragged.connect([this](const ZnPenEvent& event) { m_stroke.moveTo(event); });
    tools.penReleased.connect([this](const ZnPenEvent& event) { m_stroke.end(event); });
}

ZnCanvasPadPen::~ZnCanvasPadPen()
{
    // The only listener of these signals until tools exist.
    ZnToolManagerPort& tools = m_controller.tools();
    tools.penPressed.disconnectAll();
    tools.penDragged.disconnectAll();
    tools.penReleased.disconnectAll();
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
