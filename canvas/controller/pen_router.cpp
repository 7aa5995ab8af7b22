/*
 * Passes each pen event along a chain of clients until one takes it, with the tool manager's
 * signals at the end. Press, drag, hover and release have separate chains that differ in who is
 * asked and in what taking an event means. A press suspends gestures and marks the pen as down,
 * and the release undoes both whoever took the press, so the two belong together. The event
 * handlers do nothing while the router is disabled, whereas the setters still work.
 */
#include "canvas/controller/pen_router.h"

#include "canvas/controller/gesture_suspension.h"

#include "paintcore/layers/layer.h"
#include "paintcore/layers/layer_stack.h"
#include "paintcore/manager/paint_manager.h"

namespace {

// Borrowed and shared by all routers; null until something is installed.
ZnGestureSuspension* g_gestureSuspension = nullptr;

// Marked hot: it runs on every pen sample, and the hot functions are laid
// out together, so the path takes fewer instruction-cache lines from the
// paint core's work between samples.
[[gnu::hot]] bool currentLayerIsText()
{
    // Found once: the routing asks on every pen sample. The current stack
    // comes inline and its current layer straight from it, so the question
    // takes one call into the paint core rather than three.
    static paintcore::PaintManager& paint = paintcore::PaintManager::Instance();
    const paintcore::LayerStack* stack = paint.GetCurrentLayerStack();
    // No stack or no current layer counts as not being on a text layer, so painting is not
    // refused.
    const paintcore::Layer* layer = stack ? stack->FindLayer(paintcore::LayerStack::kCurrent) : nullptr;
    return layer && (layer->GetFlags() & paintcore::Layer::kTextLayerFlag);
}

}  // namespace

ZnGestureSuspension* ZnGestureSuspension::installed() { return g_gestureSuspension; }
void ZnGestureSuspension::install(ZnGestureSuspension* suspension) { g_gestureSuspension = suspension; }

// The clients are held by reference, so changes made to that struct later take effect at once, and
// it must outlive the router. The tools are held by pointer because setTools can replace them.
ZnPenRouter::ZnPenRouter(ZnToolManagerPort& tools, ZnPenRoutingClients& clients)
    : m_tools(&tools), m_clients(clients), m_textLayer(currentLayerIsText)
{}

// Null brings back the default query, so m_textLayer can be called without a check.
void ZnPenRouter::setTextLayerQuery(TextLayerQuery query) { m_textLayer = query ? query : currentLayerIsText; }

[[gnu::hot]] bool ZnPenRouter::onTextLayer() const { return m_textLayer(); }

// The layer is asked first: the stroke-shape question walks every tool.
[[gnu::hot]] bool ZnPenRouter::refusedOnTextLayer(bool onText) const
{
    return onText && m_tools->isStrokeShapeModeActive();
}

void ZnPenRouter::showCursor()
{
    // Calling an empty std::function throws, so the hook is tested first.
    if (refreshCursor)
        refreshCursor();
}

void ZnPenRouter::setMarkingMenuIndex(int index)
{
    // An index outside 0 to 6 is ignored and the earlier one stays.
    if (index >= 0 && index <= 6)
        m_markingMenuIndex = index;
}

[[gnu::hot]] void ZnPenRouter::setCursor(int id)
{
    if (m_penDown && id == m_cursorId)
        return;
    // Stored before the refresh, so the hook can already read the new id. With the pen up, even an
    // unchanged id is shown again.
    m_cursorId = id;
    showCursor();
}

// True means that a shape tool took the press and the tool manager must not see it. When a pad
// takes it the answer is false, so the press still goes on to the tool manager.
bool ZnPenRouter::offerPressToPads(const ZnPenEvent& event, bool onText)
{
    if (m_markingMenuArmed || onText || m_tools->isBrushResizeTemporary())
        return false;
    // A pad that takes the press keeps it from the shape tools only.
    if (m_clients.brushResizePad && !m_tools->isFloodFillCurrent() && m_clients.brushResizePad->onPenDown(event))
        return false;
    if (m_clients.colourPad && m_clients.colourPad->onPenDown(event))
        return false;
    // The first active tool in list order gets the press and later ones are not asked. Empty slots
    // are allowed.
    for (ZnShapeToolClient* tool : m_clients.shapeTools)
        if (tool && tool->isActive()) {
            tool->onPenDown(event);
            return true;
        }
    return false;
}

[[gnu::hot]] bool ZnPenRouter::offerDragToPads(const ZnPenEvent& event, bool onText)
{
    // Unlike a press, a drag is offered to the pads during a temporary brush resize too.
    if (onText)
        return false;
    if (m_clients.brushResizePad && !m_tools->isFloodFillCurrent() && m_clients.brushResizePad->onPenDrag(event))
        return false;
    if (m_clients.colourPad && m_clients.colourPad->onPenDrag(event))
        return false;
    for (ZnShapeToolClient* tool : m_clients.shapeTools)
        if (tool && tool->isActive()) {
            tool->onPenDrag(event);
            return true;
        }
    return false;
}

// The colour pad hears of the release only if the resize pad did not take it. Nothing is returned,
// so the tool manager can still receive the same release.
void ZnPenRouter::offerReleaseToPads(const ZnPenEvent& event)
{
    bool taken = false;
    if (m_clients.brushResizePad && !m_tools->isFloodFillCurrent())
        taken = m_clients.brushResizePad->onPenUp(event);
    if (!taken && m_clients.colourPad)
        m_clients.colourPad->onPenUp(event);
}

void ZnPenRouter::onPenDown(const ZnPenEvent& event)
{
    if (m_disabled)
        return;
    // Done before any client is asked, so a press that the Rondel takes suspends gestures as well.
    if (g_gestureSuspension)
        g_gestureSuspension->suspendGestures();
    // Set before the clients run, so a cursor they request during the press already falls under
    // the repeat filter in setCursor.
    m_penDown = true;
    if (m_clients.rondel && m_clients.rondel->onPenDown(event))
        return;
    if (m_clients.eyedropper && m_clients.eyedropper->isPicking()) {
        m_clients.eyedropper->onPenDown(event);
        return;
    }
    // An armed press ends here even if the menu is refused, so it can't turn into a stroke.
    if (m_markingMenuArmed) {
        openMarkingMenuAt(event);
        return;
    }
    bool guided = m_clients.snapGuide && m_clients.snapGuide->onPenDown(event);
    // The symmetry tool is asked only when the snap guide has declined.
    if (!guided && m_clients.symmetryTool && m_clients.symmetryTool->isActive())
        guided = m_clients.symmetryTool->onPenDown(event);
    if (guided)
        return;
    const bool onText = onTextLayer();
    if (offerPressToPads(event, onText) || refusedOnTextLayer(onText))
        return;
    m_tools->penPressed.emit(event);
}

[[gnu::hot]] void ZnPenRouter::onPenDrag(const ZnPenEvent& event)
{
    // A press that began on the Rondel keeps its drags while it is held, even when the pen moves
    // off it.
    if (m_disabled || (m_clients.rondel && m_clients.rondel->isPressed()))
        return;
    if (m_clients.eyedropper && m_clients.eyedropper->isPicking()) {
        m_clients.eyedropper->onPenDrag(event);
        return;
    }
    bool guided = m_clients.snapGuide && m_clients.snapGuide->onPenDrag(event);
    if (!guided && m_clients.symmetryTool && m_clients.symmetryTool->isActive())
        guided = m_clients.symmetryTool->onPenDrag(event);
    if (guided)
        return;
    // One answer for the event: the pads and the refusal both need it.
    const bool onText = onTextLayer();
    if (offerDragToPads(event, onText) || refusedOnTextLayer(onText))
        return;
    m_tools->penDragged.emit(event);
}

void ZnPenRouter::onPenHover(const ZnPenEvent& event)
{
    if (m_disabled)
        return;
    if (m_clients.rondel && m_clients.rondel->onPenHover(event))
        return;
    // The slot is fixed, so the order of shapeTools matters here. This tool only watches the
    // hover; the event still goes on to the tool manager.
    ZnShapeToolClient* polyline = m_clients.shapeTools[3];
    const bool onText = onTextLayer();
    if (!onText && polyline && polyline->isActive())
        polyline->onPenHover(event);
    if (refusedOnTextLayer(onText)) {
        // The not-allowed cursor.
        setCursor(13);
        return;
    }
    m_tools->penHovered.emit(event);
}

void ZnPenRouter::onPenUp(const ZnPenEvent& event)
{
    if (m_disabled)
        return;
    if (g_gestureSuspension)
        g_gestureSuspension->resumeGestures();
    // Both flags are cleared before anyone hears of the release, so a listener that sets a cursor
    // gets it shown even if the id is unchanged.
    m_penDown = false;
    m_markingMenuArmed = false;
    // A release taken by the Rondel skips the pads and the tools.
    if (!(m_clients.rondel && m_clients.rondel->onPenUp(event))) {
        offerReleaseToPads(event);
        if (!refusedOnTextLayer(onTextLayer()))
            m_tools->penReleased.emit(event);
    }
    // Runs whoever took the release, because repeated cursor requests were dropped while the pen
    // was down.
    showCursor();
}

void ZnPenRouter::onPointerLeave()
{
    if (!m_disabled)
        m_tools->pointerLeftView.emit();
}

void ZnPenRouter::onHoverTimeout()
{
    if (!m_disabled)
        m_tools->pointerHoverTimeout.emit();
}

void ZnPenRouter::onEraserEnd()
{
    if (m_disabled)
        return;
    // Set before the signal, so a listener that asks eraserEnd() gets the new state. The tip end
    // below keeps the same order.
    m_eraserEnd = true;
    m_tools->eraserEndEntered.emit();
}

void ZnPenRouter::onTipEnd()
{
    if (m_disabled)
        return;
    m_eraserEnd = false;
    m_tools->eraserEndLeft.emit();
}

void ZnPenRouter::onScrollBar(const ZnScrollBarMessage& message)
{
    if (!m_disabled)
        m_tools->scrollBarMoved.emit(message);
}

void ZnPenRouter::openMarkingMenuAt(const ZnPenEvent& event)
{
    if (m_disabled || !m_tools->canOpenMarkingMenu())
        return;
    // If the Rondel takes the pen here, no menu opens and the armed state stays until the release
    // clears it.
    if (m_clients.rondel && m_clients.rondel->onPenDown(event))
        return;
    // The hook converts the copies in place. Without it the menu gets view coordinates unchanged.
    float x = event.x(), y = event.y();
    if (clientToScreen)
        clientToScreen(&x, &y);
    if (m_clients.markingMenu)
        m_clients.markingMenu->showMenuAt(m_markingMenuIndex, x, y);
    // Arming lasts for one opening.
    m_markingMenuArmed = false;
}
