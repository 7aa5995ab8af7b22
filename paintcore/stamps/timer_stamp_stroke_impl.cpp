/*
 * Lays further dabs while the pen rests, driven by two host timers. Process restarts the still
 * timer when the newest sample has moved; when that timer fires it starts the repeat timer, whose
 * callback, Tick, draws one scattered dab near lastSample. A dab that fails leaves its status in
 * tickStatus, which ends the dwell dabs and answers later Process calls.
 */
#include "paintcore/stamps/timer_stamp_stroke_impl.h"

#include "foundation/maths/classic_random.h"

#include <cmath>

namespace paintcore {

namespace {
StrokeTimerHost* timerHost = nullptr;
}

void SetStrokeTimerHost(StrokeTimerHost* host) { timerHost = host; }
StrokeTimerHost* GetStrokeTimerHost() { return timerHost; }

TimerStampStrokeImpl::TimerStampStrokeImpl(Stroke* s, PaintOps* o, Stamp* st, Interpolate2D* interp,
                                           double spacingScale)
    : StampStrokeImpl(s, o, st, interp, spacingScale)
{}

TimerStampStrokeImpl::~TimerStampStrokeImpl()
{
    // The host was given a raw pointer to this object as callback context, so both timers must
    // stop before it goes.
    StopTimer(repeatTimer);
    StopTimer(stillTimer);
}

int TimerStampStrokeImpl::StartTimer(int intervalMs, StrokeTimerHost::Callback callback, void* context)
{
    if (!timerHost)
        return 0;
    const int handle = timerHost->StartTimer(intervalMs, callback, context);
    // A refused timer leaves nothing to stop later.
    return handle > 0 ? handle : 0;
}

void TimerStampStrokeImpl::StopTimer(int& handle)
{
    if (handle != 0 && timerHost)
        timerHost->StopTimer(handle);
    handle = 0;
}

int TimerStampStrokeImpl::Process()
{
    // A dwell dab that could not be drawn is the answer of the next call,
    // and no timer starts again.
    if (tickStatus != 0)
        return tickStatus;
    if (stroke && stroke->GetCount() > 0) {
        const StrokeSample& latest = stroke->GetSample(stroke->GetCount() - 1);
        // Movement is measured per axis from the previous call's sample; a step of exactly 1 still
        // counts as rest.
        if (std::fabs(latest.x - lastSample.x) > 1 || std::fabs(latest.y - lastSample.y) > 1)
            RestartStillTimer();
        lastSample = latest;
    }
    return StampStrokeImpl::Process();
}

void TimerStampStrokeImpl::SetRepeatInterval(int ms)
{
    repeatInterval = ms;
    if (repeatTimer)
        StartRepeatTimer();
}

void TimerStampStrokeImpl::SetStillDelay(int ms)
{
    stillDelay = ms;
    if (stillTimer)
        RestartStillTimer();
}

void TimerStampStrokeImpl::RestartStillTimer()
{
    StopTimer(stillTimer);
    // Movement thus ends the dabbing until the pen has rested for stillDelay again; a delay of 0
    // starts neither timer.
    StopTimer(repeatTimer);
    if (stillDelay != 0)
        stillTimer = StartTimer(
            stillDelay, [](void* self) { static_cast<TimerStampStrokeImpl*>(self)->StartRepeatTimer(); }, this);
}

void TimerStampStrokeImpl::StartRepeatTimer()
{
    StopTimer(repeatTimer);
    if (repeatInterval == 0)
        return;
    repeatTimer = StartTimer(
        repeatInterval, [](void* self) { static_cast<TimerStampStrokeImpl*>(self)->Tick(); }, this);
    tickCount = 0;
}

void TimerStampStrokeImpl::Tick()
{
    if (tickStatus != 0)
        return;
    float p[2] = {lastSample.x, lastSample.y};
    for (float& axis : p) {
        float d =
            (static_cast<float>(kyRandom::ClassicRandom()) / 32767.0f - 0.5f) * static_cast<float>(tickCount) / 100.0f;
        // Pushes the offset one more unit away from zero. With tickCount 100 and a random value of
        // 32767, 0.5 becomes 1.5; at tickCount 0 the offset is 0 and takes the second branch,
        // giving -1.
        d = d > 0 ? d + 1 : d - 1;
        axis += d;
    }
    // One that cannot be drawn stops the dwell dabs.
    if (ops && (tickStatus = ops->draw_stamps(p, 1, 0)) != 0) {
        StopTimer(repeatTimer);
        StopTimer(stillTimer);
        return;
    }
    ++tickCount;
}

}  // namespace paintcore
