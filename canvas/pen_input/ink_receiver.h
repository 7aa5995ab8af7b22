#pragma once
// ZnInkReceiver: pen input from the Tablet PC ink collector (before
// Windows 8). The collector's sink posts the pen's messages to the window
// and the receiver turns them into pen events with 1/256 pixel fractions
// and a pressure from the Ink curve. A watchdog posts the pen up when the
// collector falls silent while the pen is down. Never enabled while the
// target's Wintab path is on. User-interface thread only.
#include "canvas/pen_input/ink_events.h"
#include "canvas/pen_input/input_receiver.h"
#include "foundation/core/callback_signal.h"
#include "services/shell/timer.h"
#include "ui/win32/tablet_receivers.h"
#include "windows/window/input_handlers.h"

#include <memory>

// The watchdog: every 100 ms, a pen-up message unless the collector
// reported something since the last tick.
class kyInkHelper {
public:
    static constexpr unsigned kWatchdogMilliseconds = 100;

    kyInkHelper(w32::HWND window, kyInkCollectorHost* host);
    ~kyInkHelper();

    void startWatchdog();
    void stopWatchdog();
    void onWatchdog();
    bool isWatching() const { return m_watchdogTimer.isRunning(); }

private:
    kyRTB::Signal m_trackingSignal;
    w32::HWND m_window;
    kyInkCollectorHost* m_host;
    std::uint32_t m_lastSeenStamp = 0;
    kyTimer m_watchdogTimer{kWatchdogMilliseconds, true};
};

// A program window's Ink handler, or a toolkit window's Ink receiver.
class ZnInkReceiver : public ZnInkInputHandler, public kyUI::TabletInkReceiver, public ZnInputReceiver {
public:
    explicit ZnInkReceiver(ZnWin32Window& window);
    explicit ZnInkReceiver(ZnDeviceEventHandler& handler);
    ~ZnInkReceiver() override;

    bool enableInk() override;
    bool isEnabled() const override { return m_enabled; }
    void updatePressureCurve() override;
    void onPenDown() override;
    void onPacket(w32::LPARAM lParam, unsigned fractions, unsigned pressure) override;
    void onEraser() override;
    void onTip() override;
    void onPenUp(w32::LPARAM lParam) override;
    // While the eyedropper picks: no packets, and a pen down forgotten.
    void suspendInk();
    void resumeInk();
    void suspendCollection() override { suspendInk(); }
    void resumeCollection() override { resumeInk(); }

    kyInkCollectorHost* host() const { return m_host.get(); }
    kyInkHelper* helper() const { return m_inkHelper.get(); }

private:
    ZnPenEvent eventAt(int x, int y, float pressure) const;

    std::unique_ptr<kyInkCollectorHost> m_host;
    std::unique_ptr<kyInkHelper> m_inkHelper;
};
