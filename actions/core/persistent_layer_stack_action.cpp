#include "actions/core/persistent_layer_stack_action.h"

#include "paintcore/manager/paint_manager.h"

namespace {

constexpr int kCurrentStack = -2;

}  // namespace

void ZnPersistentLayerStackAction::record(PointEventType type, float x, float y)
{
    paintcore::PaintManager::Instance().ViewToImage(&x, &y, kCurrentStack);
    addEvent(new ZnSimpleFloatEvent(type, x, y));
}

void ZnPersistentLayerStackAction::handleEvent(kyActionEvent* event)
{
    // Only point events (and the selection events built on them) are ours.
    if (!event || (event->typeId() != kSimpleFloatEventId && event->typeId() != kSelectEventId))
        return;
    const auto* point = static_cast<const ZnSimpleFloatEvent*>(event);
    float x = point->x;
    float y = point->y;
    paintcore::PaintManager::Instance().ImageToView(&x, &y, kCurrentStack);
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
