#pragma once

// The host's periodic timers, on the program clock: a started timer calls
// back every interval until it is stopped.

namespace paintcore {

class StrokeTimerHost {
public:
    using Callback = void (*)(void* context);
    virtual ~StrokeTimerHost() = default;
    // A handle above 0, or 0 or less when the host refuses.
    virtual int StartTimer(int intervalMs, Callback callback, void* context) = 0;
    virtual void StopTimer(int handle) = 0;
};

// None until the host installs one; dwell dabbing is off without it.
void SetStrokeTimerHost(StrokeTimerHost* host);
StrokeTimerHost* GetStrokeTimerHost();

}  // namespace paintcore
