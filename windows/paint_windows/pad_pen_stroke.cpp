#include "windows/paint_windows/pad_pen_stroke.h"

#include "brushes/apply/brush_application.h"
#include "paintcore/manager/paint_manager.h"
#include "paintcore/manager/stroke_values.h"

using paintcore::PaintManager;

void usePadPenBrush()
{
    setPaintCoreBrush(guideLineBrushParameters());
    PaintManager& manager = PaintManager::Instance();
    paintcore::PaintParms parms = *manager.GetPaintParms();
    parms.color = kyColorRGBA(0.0f, 0.0f, 0.0f, 1.0f);
    parms.minRadius = 1.1f;
    parms.maxRadius = 1.4f;
    parms.minOpacity = 0.05f;
    parms.maxOpacity = 0.4f;
    manager.SetPaintParms(parms, true);
}

void ZnPadPenStroke::strokeTo(const ZnPenEvent& event, float pressure)
{
    PaintManager& manager = PaintManager::Instance();
    const paintcore::PaintParms& parms = *manager.GetPaintParms();
    manager.StrokeTo(event.scaledX(), event.scaledY(), paintcore::PressureRadius(parms, pressure),
                     paintcore::PressureOpacity(parms, pressure), 1.0f, 0.0f);
    m_lastPressure = pressure;
}

bool ZnPadPenStroke::begin(const ZnPenEvent& event)
{
    PaintManager& manager = PaintManager::Instance();
    if (manager.IsStrokeActive())
        return false;
    manager.MarkStrokePending();
    manager.BeginStroke();
    // The stroke starts where the pen touched down, not at its first move.
    if (manager.IsStrokeActive())
        strokeTo(event, event.pressure());
    return true;
}

void ZnPadPenStroke::moveTo(const ZnPenEvent& event)
{
    if (PaintManager::Instance().IsStrokeActive())
        strokeTo(event, event.pressure());
}

void ZnPadPenStroke::end(const ZnPenEvent& event)
{
    PaintManager& manager = PaintManager::Instance();
    if (!manager.IsStrokeActive())
        return;
    // The stroke ends where the pen left. A lifted pen reports no pressure,
    // which would thin the end: the last pressure holds there.
    strokeTo(event, event.pressure() > 0.0f ? event.pressure() : m_lastPressure);
    manager.EndStroke();
    manager.ClearStrokePending();
}
