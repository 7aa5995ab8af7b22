#pragma once
// Handle values: a type tag, a slot index and the slot's generation packed
// into one pointer-sized value. A slot's generation grows every time its
// object goes, so a handle to a destroyed object never becomes valid again,
// not even when the slot is reused.

#include <cstdint>
#include <vector>

namespace w32 {

enum class HandleType : std::uint8_t {
    Window = 1,
    Monitor,
    Module,
    GlobalMemory,
    Region,
    DeviceContext,
    Cursor,
    Bitmap,
    Brush,
    Pen,
    Font,
    DrawDib,
    ResourcePack,
    AcceleratorTable,
    Menu,
};

using HandleValue = std::uint64_t;

// Slots of one kind of object. Not locked: the owner guards it.
class HandleTable {
public:
    explicit HandleTable(HandleType type) : m_type(type) {}

    HandleValue add(void* object);
    // Null for a value of another type, an unused slot or a stale generation.
    void* find(HandleValue value) const;
    // Frees the slot (the handle is dead from now on); false when not live.
    bool remove(HandleValue value);
    // Every live object, in slot order.
    template <typename Visit>
    void forEach(Visit visit) const
    {
        for (const Slot& slot : m_slots)
            if (slot.object)
                visit(slot.object);
    }

private:
    struct Slot {
        void* object = nullptr;
        std::uint32_t generation = 1;
    };
    HandleType m_type;
    std::vector<Slot> m_slots;
    std::vector<std::uint32_t> m_free;
};

template <typename H>
H toHandle(HandleValue value)
{
    return reinterpret_cast<H>(static_cast<std::uintptr_t>(value));
}
template <typename H>
HandleValue fromHandle(H handle)
{
    return static_cast<HandleValue>(reinterpret_cast<std::uintptr_t>(handle));
}

}  // namespace w32
