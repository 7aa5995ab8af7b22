/*
 * Keeps one creator function per event type id and calls the matching one to make a new event.
 */
#include "services/actions/event_factory.h"

ZnEventFactory& ZnEventFactory::instance()
{
    static ZnEventFactory factory;
    return factory;
}

void ZnEventFactory::registerEvent(std::uint16_t typeId, Creator creator) { m_creators[typeId] = creator; }

kyActionEvent* ZnEventFactory::createEvent(int typeId) const
{
    // Checked before the narrowing cast, which would turn 65543 into 7 and create an event of
    // another class.
    if (typeId < 0 || typeId > 0xFFFF)
        return nullptr;
    auto found = m_creators.find(static_cast<std::uint16_t>(typeId));
    return found == m_creators.end() || !found->second ? nullptr : found->second();
}
