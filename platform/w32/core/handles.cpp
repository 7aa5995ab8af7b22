/*
 * Hands out, resolves and retires handles for a table of object pointers. Adding reuses the most
 * recently freed slot before growing the table; lookup checks type, slot and generation before
 * returning the pointer; removal changes the generation before the slot goes back on the free
 * list.
 */
#include "platform/w32/core/handles.h"

namespace w32 {

namespace {

// Low byte: type; next 24 bits: slot; high 32 bits: generation.
constexpr unsigned typeBits = 8;
constexpr unsigned slotBits = 24;

// Type 1, slot 2, generation 1 pack to 0x100000201. Widening to 64 bits comes before the shifts,
// or the generation would be lost.
HandleValue pack(HandleType type, std::uint32_t slot, std::uint32_t generation)
{
    return static_cast<HandleValue>(type) | (static_cast<HandleValue>(slot) << typeBits) |
           (static_cast<HandleValue>(generation) << (typeBits + slotBits));
}

}  // namespace

HandleValue HandleTable::add(void* object)
{
    std::uint32_t slot;
    if (!m_free.empty()) {
        slot = m_free.back();
        m_free.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(m_slots.size());
        m_slots.emplace_back();
    }
    m_slots[slot].object = object;
    return pack(m_type, slot, m_slots[slot].generation);
}

void* HandleTable::find(HandleValue value) const
{
    if ((value & 0xFF) != static_cast<HandleValue>(m_type))
        return nullptr;
    const auto slot = static_cast<std::uint32_t>((value >> typeBits) & ((1u << slotBits) - 1));
    const auto generation = static_cast<std::uint32_t>(value >> (typeBits + slotBits));
    if (slot >= m_slots.size() || m_slots[slot].generation != generation)
        return nullptr;
    return m_slots[slot].object;
}

bool HandleTable::remove(HandleValue value)
{
    // A second removal of the same handle stops here, which keeps a slot from entering the free
    // list twice.
    if (!find(value))
        return false;
    const auto slot = static_cast<std::uint32_t>((value >> typeBits) & ((1u << slotBits) - 1));
    m_slots[slot].object = nullptr;
    // Generation 0 is never handed out, so a zero handle is never valid.
    if (++m_slots[slot].generation == 0)
        m_slots[slot].generation = 1;
    m_free.push_back(slot);
    return true;
}

}  // namespace w32
