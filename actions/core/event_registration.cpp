/*
 * Ties each stored event id to a function that creates the matching class, which is how a
 * recording's events come back as objects.
 */
#include "actions/core/action_event_types.h"

#include "actions/core/point_events.h"
#include "actions/core/scroll_event.h"
#include "actions/core/stroke_events.h"
#include "services/actions/event_factory.h"

namespace {

// Gives each class a plain function of one common signature for the factory to hold. The event
// starts default-constructed; its fields come later through setProperties.
template <class Event>
kyActionEvent* make()
{
    return new Event;
}

}  // namespace

void registerActionEvents()
{
    ZnEventFactory& factory = ZnEventFactory::instance();
    // Each id must pair with the class that reports it from typeId(), because code such as
    // handleEvent casts on the id alone.
    factory.registerEvent(kScrollEventId, make<ZnScrollEvent>);
    factory.registerEvent(kSelectEventId, make<ZnSelectEvent>);
    factory.registerEvent(kSimpleFloatEventId, make<ZnSimpleFloatEvent>);
    factory.registerEvent(kStrokeDeltaEventId, make<ZnStrokeDeltaEvent>);
    factory.registerEvent(kStrokePointEventId, make<ZnStrokePointEvent>);
    factory.registerEvent(kPreviewDeltaEventId, make<ZnPreviewDeltaEvent>);
    factory.registerEvent(kPreviewPointEventId, make<ZnPreviewPointEvent>);
    factory.registerEvent(kStrokeDownEventId, make<ZnStrokeDownEvent>);
    factory.registerEvent(kStrokeUpEventId, make<ZnStrokeUpEvent>);
}
