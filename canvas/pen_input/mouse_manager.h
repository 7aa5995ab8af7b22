#pragma once
// ZnMouseMgr: the mouse input of a program window. Windows turns pen input
// into mouse messages as well, so while a tablet path (Ink or Wintab) is on,
// a left press is held back for 20 ms to let a pen stroke claim the input
// first, and for 50 ms after a pen lifts mouse input is ignored altogether.
// User-interface thread only; the timers tick through its message loop.
#include "canvas/pen_input/input_receiver.h"
#include "foundation/core/callback_signal.h"
#include "services/shell/timer.h"
#include "windows/window/input_handlers.h"

#include <vector>

class ZnMouseMgr : public ZnMouseInputHandler, public ZnInputReceiver {
public:
    static constexpr unsigned kHoldMilliseconds = 20;
    static constexpr unsigned kQuietMilliseconds = 50;

    explicit ZnMouseMgr(ZnWin32Window& window);
    ~ZnMouseMgr() override;

    void onMouseMove(w32::LPARAM lParam, w32::WPARAM wParam) override;
    void onLeftButtonDown(w32::LPARAM lParam, w32::WPARAM wParam) override;
    void onLeftButtonUp(w32::LPARAM lParam, w32::WPARAM wParam) override;

    // A pen stroke starts: held input is dropped.
    void cancelHeldEvents();
    // A pen lifted: 50 ms of quiet, restarted by every further lift.
    void suppressAfterPenUp();
    void endSuppression();
    void replayHeldEvents();

    bool isHolding() const { return m_holding; }
    bool isSuppressing() const { return m_suppressing; }

private:
    struct HeldMouseEvent {
        enum Kind { Release = 0, Press = 1, Move = 2 } kind;
        ZnPenEvent event;
    };

    ZnPenEvent eventAt(w32::LPARAM lParam, float pressure) const;
    bool tabletPenDown() const;
    bool tabletPathEnabled() const;

    kyRTB::Signal m_trackingSignal;
    kyTimer m_suppressTimer{kQuietMilliseconds, false};
    bool m_suppressing = false;
    bool m_holding = false;
    std::vector<HeldMouseEvent> m_heldEvents;
    kyTimer m_replayTimer{kHoldMilliseconds, false};
};
