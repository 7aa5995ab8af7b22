#pragma once
// The input handlers a program window feeds: the mouse manager, the Ink and
// Wintab receivers, the pen pointer handler, and the touch handler the touch
// device sets. The canvas supplies the real ones through a factory; the
// handlers call the window's pen operations back with ZnPenEvents.

#include "platform/w32/core/types.h"

#include <memory>

class ZnWin32Window;

// The pen-event modifier bits of the keys as they stand now: Shift, Ctrl.
int keyModifiers();

class ZnMouseInputHandler {
public:
    virtual ~ZnMouseInputHandler() = default;
    virtual void onMouseMove(w32::LPARAM lParam, w32::WPARAM wParam) = 0;
    virtual void onLeftButtonDown(w32::LPARAM lParam, w32::WPARAM wParam) = 0;
    virtual void onLeftButtonUp(w32::LPARAM lParam, w32::WPARAM wParam) = 0;
};

// Tablet PC Ink: its event sink posts WM_APP+1 .. WM_APP+7 to the window.
class ZnInkInputHandler {
public:
    virtual ~ZnInkInputHandler() = default;
    virtual void onPenDown() {}
    virtual void onPacket(w32::LPARAM /*lParam*/, unsigned /*highWord*/, unsigned /*lowWord*/) {}
    virtual void onEraser() {}
    virtual void onAppMessage5() {}
    virtual void onTip() {}
    virtual void onPenUp(w32::LPARAM /*lParam*/) {}
    virtual bool enableInk() { return false; }
    virtual bool isEnabled() const { return false; }
    virtual void updatePressureCurve() {}
    virtual void suspendCollection() {}
    virtual void resumeCollection() {}
};

class ZnWintabInputHandler {
public:
    virtual ~ZnWintabInputHandler() = default;
    virtual void onPacket(w32::WPARAM /*wParam*/, w32::LPARAM /*lParam*/) {}
    virtual bool isEnabled() const { return false; }
    virtual void updatePressureCurve() {}
    virtual bool open() { return false; }
    virtual void close() {}
    // The pointer entered the window: drop queued packets, bring the
    // tablet context to the top.
    virtual void onMouseEnter() {}
    virtual void enableContext() {}
    virtual void disableContext() {}
};

class ZnPenPointerInputHandler {
public:
    virtual ~ZnPenPointerInputHandler() = default;
    // True when the pointer message was consumed.
    virtual bool handleMessage(w32::UINT /*message*/, w32::WPARAM /*wParam*/, w32::LPARAM /*lParam*/) { return false; }
    virtual bool isEnabled() const { return false; }
    virtual void updatePressureCurve() {}
};

// Offered pointer messages before the pen pointer handler.
class ZnTouchMessageHandler {
public:
    virtual ~ZnTouchMessageHandler() = default;
    virtual bool handle(w32::UINT message, w32::WPARAM wParam, w32::LPARAM lParam) = 0;
};

// Makes the four owned handlers of each new window.
class ZnInputHandlerFactory {
public:
    virtual ~ZnInputHandlerFactory() = default;
    virtual std::unique_ptr<ZnMouseInputHandler> createMouseHandler(ZnWin32Window& window);
    virtual std::unique_ptr<ZnInkInputHandler> createInkHandler(ZnWin32Window& window);
    virtual std::unique_ptr<ZnWintabInputHandler> createWintabHandler(ZnWin32Window& window);
    virtual std::unique_ptr<ZnPenPointerInputHandler> createPenPointerHandler(ZnWin32Window& window);

    // The installed factory (not owned); a default one until then, whose
    // mouse handler turns the left button into pen strokes and whose tablet
    // handlers take nothing.
    static ZnInputHandlerFactory& current();
    static void install(ZnInputHandlerFactory* factory);
};
