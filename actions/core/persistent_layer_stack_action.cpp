#include "actions/core/persistent_layer_stack_action.h"

#include "paintcore/layers/layer_stack.h"
#include "paintcore/manager/paint_manager.h"

namespace {

// Stack index -2, the current stack: asked for directly, as a recorded pen
// sample is cheap enough to follow the pen only without detours.
paintcore::LayerStack* currentStack() { return paintcore::PaintManager::Instance().GetCurrentLayerStack(); }

}  // namespace

void ZnPersistentLayerStackAction::record(PointEventType type, float x, float y)
{
    if (paintcore::LayerStack* stack = currentStack())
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
    float x = point->x;
    float y = point->y;
    if (paintcore::LayerStack* stack = currentStack())
        stack->ImageToView(&x, &y);
    const ZnSimpleFloatEvent inView(point->type, x, y);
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
