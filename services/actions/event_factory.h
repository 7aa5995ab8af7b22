#pragma once
// ZnEventFactory: recreates recorded input events by their type id when a
// recording is read. Each event class registers a creator for its id.
#include "services/actions/action_event.h"

#include <cstdint>
#include <map>

class ZnEventFactory {
public:
    using Creator = kyActionEvent* (*)();

    static ZnEventFactory& instance();

    // A later registration for the same id replaces the earlier one.
    void registerEvent(std::uint16_t typeId, Creator creator);
    // A new event of the class registered for the id; null for an unknown id.
    kyActionEvent* createEvent(int typeId) const;

private:
    std::map<std::uint16_t, Creator> m_creators;
};
