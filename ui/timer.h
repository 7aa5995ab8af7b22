#pragma once
// A one-shot or repeating timer whose expiries come from its native side.

#include "ui/entity.h"

namespace kyUI {

class ToolkitTimerImpl;

class Timer : public Entity {
public:
    explicit Timer(double seconds);
    ~Timer() override;

    // A negative interval is stored as 0.
    void setInterval(double seconds);
    double interval() const { return m_interval; }
    void setRepeating(bool repeating) { m_repeating = repeating; }
    bool repeating() const { return m_repeating; }

    // Makes the native side on first need; without one the timer never fires.
    void start();
    void stop();
    // Called by the native side at each expiry.
    void fire();

    // While set, no timer emits.
    static void setTimersSuspended(bool suspended);
    static bool timersSuspended();

    kyRTB::Signal timeoutSignal;  // Timer*

private:
    ToolkitTimerImpl* m_impl = nullptr;
    double m_interval = 0;
    bool m_repeating = false;
};

}  // namespace kyUI
