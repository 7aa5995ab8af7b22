#pragma once
// The touch device of the pointer messages: the canvas window offers it
// every pointer message first. One finger paints (source 3) once it has
// moved 15 pixels from where it touched, or lifted, before a second finger
// came; a second finger makes the samples a gesture instead, and gesture
// mode lasts until 150 ms after the last finger lifted. Every gesture
// sample goes to the device's gesture set. User-interface thread only.
#include "canvas/touch/touch_contact.h"
#include "canvas/touch/touch_device.h"
#include "foundation/core/callback_signal.h"
#include "foundation/core/stopwatch.h"
#include "services/shell/timer.h"
#include "windows/window/input_handlers.h"

#include <map>
#include <vector>

class ZnWindowsTouchDevice : public ZnTouchDevice {};

class ZnWinWindowsTouchDevice : public ZnWindowsTouchDevice, public ZnTouchMessageHandler {
public:
    enum Mode { kDrawing = 0, kGesture = 1, kUndecided = 2 };
    static constexpr float kDrawDistanceSquared = 225.0f;  // 15 pixels
    static constexpr unsigned kGestureGraceMilliseconds = 150;

    ZnWinWindowsTouchDevice();
    ~ZnWinWindowsTouchDevice() override;

    // Windows 8 or later with a ready multi-touch digitiser: registers a
    // gesture set and becomes the canvas window's touch handler.
    bool start() override;
    void stop() override;
    // True when the pointer message was consumed (touch pointers only).
    bool handle(w32::UINT message, w32::WPARAM wParam, w32::LPARAM lParam) override;
    void onGestureTimer();

    int mode() const { return m_mode; }
    int gestureSetId() const { return m_gestureSetId; }

private:
    bool buildContact(w32::UINT message, w32::UINT32 pointerId, w32::WPARAM wParam, ZnTouchContact* contact);
    void decide(const ZnTouchContact& c);
    void deliverAsPen(const ZnTouchContact& c);
    void forward(const ZnTouchContact& c);
    bool pendingHasDown() const;

    int m_gestureSetId = -1;
    std::vector<ZnTouchContact> m_pending;
    int m_mode = kUndecided;
    int m_drawingPointerId = 0;
    std::map<int, int> m_trackedIds;
    kyRTB::Signal m_trackingSignal;
    kyTimer m_gestureTimer{kGestureGraceMilliseconds, false};
    kyOS::Stopwatch m_stopwatch;
};
