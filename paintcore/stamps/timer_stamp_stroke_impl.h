#pragma once

// A stamp stroke that keeps dabbing while the pen rests, like an airbrush
// held in place: after a still delay, a dab every repeat interval, scattered
// more the longer the rest lasts.

#include "paintcore/stamps/stamp_stroke_impl.h"
#include "paintcore/stamps/stroke_timer_host.h"

namespace paintcore {

class TimerStampStrokeImpl : public StampStrokeImpl {
public:
    TimerStampStrokeImpl(Stroke* stroke, PaintOps* ops, Stamp* stamp, Interpolate2D* interpolator, double spacingScale);
    ~TimerStampStrokeImpl() override;

    // Also answers the status of a dwell dab that could not be drawn.
    int Process() override;
    void SetRepeatInterval(int ms);
    void SetStillDelay(int ms);
    // One dwell dab.
    void Tick();

    int GetRepeatTimer() const { return repeatTimer; }
    int GetStillTimer() const { return stillTimer; }

private:
    void RestartStillTimer();
    void StartRepeatTimer();
    static void StopTimer(int& handle);
    static int StartTimer(int intervalMs, StrokeTimerHost::Callback callback, void* context);

    int repeatInterval = 10;
    int stillDelay = 40;
    StrokeSample lastSample;
    unsigned tickCount = 0;
    int repeatTimer = 0;
    int stillTimer = 0;
    // 0, or what the dwell dab that could not be drawn answered.
    int tickStatus = 0;
};

}  // namespace paintcore
