/*
 * Hands out a fixed number of timers built on system timers that belong to no window. A slot holds
 * the callback and its data, and a map leads from the system's id back to the slot; start and stop
 * must change both together, since tick finds its callback through the map.
 */
#include "canvas/host/host_timers.h"

#include "platform/w32/w32.h"

ZnHostTimers& ZnHostTimers::instance()
{
    static ZnHostTimers timers;
    return timers;
}

ZnHostTimers::~ZnHostTimers()
{
    for (const auto& entry : m_bySystemId)
        w32::KillTimer(nullptr, entry.first);
}

int ZnHostTimers::start(int intervalMs, Callback callback, void* data)
{
    // A null callback marks a free slot, so start needs a real one. The slot freed last is tried
    // first.
    int index = m_slots[m_hint].callback ? -1 : m_hint;
    for (int i = 0; index < 0 && i < kSlots; ++i)
        if (!m_slots[i].callback)
            index = i;
    if (index < 0)
        return -1;
    const w32::UINT_PTR id = w32::SetTimer(nullptr, 0, static_cast<w32::UINT>(intervalMs < 0 ? 0 : intervalMs),
                                           [](w32::HWND, w32::UINT, w32::UINT_PTR id, w32::DWORD) { tick(id); });
    if (id == 0)
        return -1;
    m_slots[index] = Slot{id, callback, data};
    m_bySystemId[id] = index;
    // Slot 0 becomes number 1, so 0 is never a timer; stop(0) gives index -1 and returns.
    return index + 1;
}

void ZnHostTimers::stop(int number)
{
    const int index = number - 1;
    if (index < 0 || index >= kSlots)
        return;
    Slot& slot = m_slots[index];
    if (static_cast<std::int32_t>(slot.systemId) <= 0)
        return;
    m_bySystemId.erase(slot.systemId);
    w32::KillTimer(nullptr, slot.systemId);
    slot = Slot{};
    m_hint = index;
}

int ZnHostTimers::runningCount() const
{
    int count = 0;
    for (const Slot& slot : m_slots)
        count += slot.callback ? 1 : 0;
    return count;
}

void ZnHostTimers::tick(std::uintptr_t systemId)
{
    ZnHostTimers& timers = instance();
    const auto found = timers.m_bySystemId.find(systemId);
    // A timer message already queued when its timer was killed can still arrive; its id is then no
    // longer in the map.
    if (found == timers.m_bySystemId.end())
        return;
    // Copied out first: the callback may stop its own timer, which clears
    // the slot under us.
    const Slot slot = timers.m_slots[found->second];
    slot.callback(slot.data);
}
