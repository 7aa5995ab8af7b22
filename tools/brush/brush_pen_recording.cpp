// The brush tool's pen handlers. They paint nothing themselves: each pen
// step goes to the tool's recorder, which records it and hands it back to
// the stroke operations, so a live stroke and its replay run one path.
#include "tools/brush/brush_tool.h"

#include "actions/core/action_properties.h"
#include "brushes/apply/brush_application.h"
#include "services/actions/action_manager.h"
#include "services/actions/action_registry.h"
#include "tools/brush/brush_action.h"
#include "tools/brush/brush_selection.h"
#include "tools/brush/brush_tool_context.h"
#include "windows/records/pen_event.h"

using namespace zn_brush_tool;

void ZnBrush::onPenPressed(const ZnPenEvent& event)
{
    float x = event.scaledX(), y = event.scaledY();
    if (surroundings().padTakesPress && surroundings().padTakesPress(x, y))
        return;
    m_penDown = true;
    // Moved onto the active guide before it is recorded, so that a replay
    // paints where the live stroke did, guide or not.
    if (surroundings().snapToGuide)
        surroundings().snapToGuide(x, y);
    if (prepareStrokeAt(x, y) && m_recorder) {
        setEngaged();
        m_recorder->recordStrokeDown(x, y, unsigned(event.modifiers()));
    }
}

bool ZnBrush::prepareStrokeAt(float x, float y)
{
    if (isBrushCaptureMode()) {
        captureStamp(x, y);
        return false;
    }
    return canPaintOnCurrentLayer() && !paint().IsStrokeActive();
}

// Marked hot: it runs on every pen sample, and the hot functions are laid
// out together, so the path takes fewer instruction-cache lines from the
// paint core's work between samples.
[[gnu::hot]] void ZnBrush::onPenDragged(const ZnPenEvent& event)
{
    if (!m_penDown || isBrushCaptureMode() || !isEngaged() || !m_recorder)
        return;
    float x = event.scaledX(), y = event.scaledY();
    if (surroundings().snapToGuide)
        surroundings().snapToGuide(x, y);
    m_recorder->recordStrokePoint(x, y, event.pressure());
    updateCursor(event.scaledX(), event.scaledY());
}

void ZnBrush::onPenReleased(const ZnPenEvent& event)
{
    if (!m_penDown)
        return;
    m_penDown = false;
    if (isBrushCaptureMode() || !isEngaged())
        return;
    clearEngaged();
    if (m_recorder)
        m_recorder->recordStrokeUp(event.scaledX(), event.scaledY());
}

void ZnBrush::onPenHovered(const ZnPenEvent& event)
{
    const float x = event.scaledX(), y = event.scaledY();
    if (surroundings().padClaimsHover && surroundings().padClaimsHover(x, y)) {
        removeOutline();
        paint().FinishCurrentLayerEdit();
        return;
    }
    updateCursor(x, y);
    if (canPaintOnCurrentLayer() && m_recorder)
        m_recorder->recordPreview(x, y);
}

void ZnBrush::onViewAboutToChange()
{
    removeOutline();
    paint().FinishCurrentLayerEdit();
}

void ZnBrush::onPointerLeftView() { onViewAboutToChange(); }
void ZnBrush::onPenOverRondel(const ZnPenEvent&) { onViewAboutToChange(); }
void ZnBrush::onPointerHoverTimeout() { paint().FinishCurrentLayerEdit(); }

namespace {

// Through the "FlipBrush" action when it is registered, so the flip is
// recorded; directly otherwise.
void submitFlip(bool toEraser)
{
    kyDictionary* properties = newPropertyDictionary();
    writeNumber(*properties, u"flipToEraser", toEraser);
    kyAction* flip = kyActionRegistry::instance().createAction("FlipBrush", properties, kyAction::EventList());
    properties->release();
    if (flip)
        kyActionManager::instance().submitAction(flip, true);
    else if (toEraser)
        flipToEraserBrush();
    else
        flipBackFromEraserBrush();
}

}  // namespace

void ZnBrush::onEraserEndEntered() { submitFlip(true); }
void ZnBrush::onEraserEndLeft() { submitFlip(false); }
