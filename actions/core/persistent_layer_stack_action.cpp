#include "actions/core/persistent_layer_stack_action.h"

#include "paintcore/layers/layer_stack.h"
#include "paintcore/manager/paint_manager.h"

namespace {

// Stack index -2, the current stack: asked for directly, as a recorded pen
// sample is cheap enough to follow the pen only without detours. The paint
// manager is one object for the whole run: found once, not called for on
// every sample.
paintcore::LayerStack* currentStack()
{
    static paintcore::PaintManager& paint = paintcore::PaintManager::Instance();
    return paint.GetCurrentLayerStack();
}

}  // namespace

void ZnPersistentLayerStackAction::record(PointEventType type, float x, float y)
{
    // Two ends rather than one after an optional conversion: the converted
    // position then goes into the event straight from the registers, where
    // a shared end would store it and read it back.
    paintcore::LayerStack* stack = currentStack();
    if (!stack) {
        addEvent(new ZnSimpleFloatEvent(type, x, y));
        return;
    }
    stack->ViewToImage(&x, &y);
    addEvent(new ZnSimpleFloatEvent(type, x, y));
}

void ZnPersistentLayerStackAction::handleEvent(kyActionEvent* event)
{
    // Only point events (and the selection events built on them) are ours.
    const std::uint16_t id = event ? event->typeId() : 0;
    if (id != kSimpleFloatEventId && id != kSelectEventId)
        return;
    const auto* point = static_cast<const ZnSimpleFloatEvent*>(event);
    // Turned into the view in the event the hook receives. With the stack
    // found first, the stored position is read once and offset on its way
    // in, not copied into the event and read back.
    paintcore::LayerStack* stack = currentStack();
    ZnSimpleFloatEvent inView(point->type, point->x, point->y);
    if (stack)
        stack->ImageToView(&inView.x, &inView.y);
    switch (point->type) {
    case kPointPenDown:
        onPenDown(inView);
        break;
    case kPointPenUp:
        onPenUp(inView);
        break;
    case kPointMove:
        onMove(inView);
        break;
    case kPointActivate:
        onActivate(inView);
        break;
    case kPointDeactivate:
        onDeactivate(inView);
        break;
    default:
        break;
    }
}
