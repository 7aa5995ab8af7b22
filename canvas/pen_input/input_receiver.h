#pragma once
// ZnInputReceiver: the base of a window's input receivers (the mouse
// manager, the Ink and Wintab receivers, the pen pointer handler). Each
// serves either a program window or a toolkit window's device-event
// handler (ui/win32), and calls the pen operations of whichever it serves.
#include "platform/w32/core/types.h"
#include "ui/win32/device_event_handler.h"
#include "windows/records/pen_event.h"
#include "windows/window/input_handlers.h"

#include <cstdint>

class ZnWin32Window;

// No screen reaches this many pixels from the virtual screen's origin. A pen
// position beyond it is none a device can mean, and every position within it
// fits the window layer's integer points, with room for a window's offset.
constexpr std::int32_t kMaxPenCoordinate = 1 << 20;

class ZnInputReceiver {
public:
    explicit ZnInputReceiver(ZnWin32Window& window) : m_window(&window) {}
    explicit ZnInputReceiver(ZnDeviceEventHandler& handler) : m_eventHandler(&handler) {}
    virtual ~ZnInputReceiver() = default;
    ZnInputReceiver(const ZnInputReceiver&) = delete;
    ZnInputReceiver& operator=(const ZnInputReceiver&) = delete;

    bool hasEventHandler() const { return m_eventHandler != nullptr; }
    bool receiverEnabled() const { return m_enabled; }
    bool penDown() const { return m_penDown; }
    bool inverted() const { return m_inverted; }
    // A pen stroke took the input over from the mouse.
    void forgetPenDown() { m_penDown = false; }
    // Back to the normal tip, telling the target when it was the eraser.
    void returnToTip();

    // The window a receiver of a program window serves; null otherwise.
    ZnWin32Window* window() const { return m_window; }

protected:
    w32::HWND targetHandle() const;
    int targetClientHeight() const;
    void targetPenDown(const ZnPenEvent& event);
    void targetPenDrag(const ZnPenEvent& event);
    void targetPenUp(const ZnPenEvent& event);
    void targetEraserSide();
    void targetTipSide();
    bool targetAcceptsTabletPackets() const;
    bool targetWintabActive() const;
    // Sets the side and tells the target when it changed.
    void setInverted(bool inverted);

    // With a window target, the window's mouse manager: drops held mouse
    // input when a stroke starts, and keeps quiet after the pen lifts.
    void mouseStrokeStarts();
    void mousePenLifted();

    ZnWin32Window* m_window = nullptr;
    ZnDeviceEventHandler* m_eventHandler = nullptr;
    bool m_enabled = false;
    bool m_penDown = false;
    bool m_inverted = false;
};

// The receivers of a window as the receiver base, or null.
ZnInputReceiver* inkReceiverOf(const ZnWin32Window& window);
ZnInputReceiver* wintabReceiverOf(const ZnWin32Window& window);
