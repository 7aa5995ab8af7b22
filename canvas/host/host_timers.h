#pragma once
// The paint core's timers: 256 numbered slots on window-less program timers.
// The paint core knows a timer by its slot number plus one (1..256); -1 means
// none was free. Callbacks run on the thread that runs the message loop.

#include <cstdint>
#include <map>

class ZnHostTimers {
public:
    using Callback = void (*)(void* data);
    static constexpr int kSlots = 256;

    // The process-wide table that the host callbacks use.
    static ZnHostTimers& instance();

    // Starts a repeating timer; its number 1..256, or -1 when every slot is
    // taken. The slot freed last is tried first.
    int start(int intervalMs, Callback callback, void* data);
    // Stops timer n; numbers below 1 and free slots are ignored.
    void stop(int number);
    // Slots holding a callback.
    int runningCount() const;

    ~ZnHostTimers();

private:
    struct Slot {
        std::uintptr_t systemId = 0;
        Callback callback = nullptr;
        void* data = nullptr;
    };
    static void tick(std::uintptr_t systemId);

    Slot m_slots[kSlots];
    std::map<std::uintptr_t, int> m_bySystemId;
    int m_hint = 0;
};
