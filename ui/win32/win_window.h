#pragma once
// The native window behind every visible toolkit window: turns window
// messages into toolkit events for its kyUI::Window, records invalidated
// rectangles, runs a nested modal loop, and as a panel's native side shows,
// hides and moves a popup owned by the application's main frame. Labelled
// items get tooltips; a window that asks for tablet input owns the pen
// receivers, which reach it through the device-event relay.

#include "foundation/core/callback_signal.h"
#include "platform/w32/core/types.h"
#include "ui/geometry.h"
#include "ui/toolkit_impl.h"
#include "ui/win32/device_event_handler.h"
#include "ui/win32/win_toolkit_impl.h"

#include <memory>
#include <vector>

namespace kyUI {

class Entity;
class IWinDrawImpl;
class MouseEvent;
class PanelWindow;
class TabletInkReceiver;
class TabletWintabReceiver;
class WheelEvent;
class WinNativeControlsContainerWindow;
class Window;

class WinWindow : public ZnDeviceEventHandler {
public:
    WinWindow(Window* owner, bool deleteOnFinalMessage);
    ~WinWindow() override;
    WinWindow(const WinWindow&) = delete;
    WinWindow& operator=(const WinWindow&) = delete;

    // The one window class of toolkit windows.
    static const char16_t* className();

    w32::HWND hwnd() const { return m_hwnd; }
    Window* owner() const { return m_owner; }
    void forgetOwner() { m_owner = nullptr; }
    bool isLive() const;

    virtual w32::LRESULT processWindowMessage(w32::UINT message, w32::WPARAM wParam, w32::LPARAM lParam);
    // After the handle is gone; may delete this object.
    virtual void onFinalMessage(w32::HWND handle);
    virtual bool onMainWindowMoved(w32::HWND, int, int, bool) { return false; }
    // Carries along a window whose style follows the main window; always true.
    virtual bool onMainWindowMoving(w32::HWND mainHandle, const w32::RECT* proposed);

    w32::HWND windowHandle() override { return m_hwnd; }
    bool acceptsTabletInput() override;
    bool isWintabOpen() override;

    void setShown(bool show);
    // The popup holding this window's native child controls, made on the
    // first request; null when it cannot be made.
    w32::HWND nativeControlsParent();
    void controlsContainerGone(WinNativeControlsContainerWindow* container);
    int runModalLoop();
    void endModalLoop(int result);
    // A rectangle in window-local coordinates, or null (or empty) for all.
    void invalidate(bool erase, const Rectangle* area);

    const std::vector<Rectangle>& dirtyRects() const { return m_dirtyRects; }
    bool isDirty() const { return m_dirty; }
    bool isTrackingLeave() const { return m_trackingLeave; }
    int paintCount() const { return m_paintCount; }

    // Sizes the back buffer, takes its alpha from the style, and gives the
    // labelled items their tooltips.
    void setUpDrawing();
    void destroyTooltips();
    virtual void rebuildTooltips();
    w32::HWND tooltipWindow() const { return m_tooltipWindow; }
    TabletInkReceiver* inkReceiver() const { return m_inkReceiver.get(); }
    TabletWintabReceiver* wintabReceiver() const { return m_wintabReceiver.get(); }
    // Draws the dirty parts of the layout into the back buffer.
    virtual void renderBackBuffer();
    virtual int present(w32::HDC dc, const w32::RECT& rect);
    virtual void drawOverlay(w32::HDC, const w32::RECT&) {}
    // Mode 0 outline and fill, 1 outline only, 2 fill only.
    virtual void drawFrame(w32::HDC dc, int mode);
    // Whether drawFrame(dc, 0) writes every pixel of the back buffer.
    bool frameCoversBackBuffer() const;
    virtual void drawRoundedFrame(w32::HDC dc, const w32::RECT& rect, int mode, int topLeft, int bottomLeft,
                                  int topRight, int bottomRight);
    IWinDrawImpl* drawImpl() const { return m_drawImpl; }

    MouseEvent makeMouseEvent(w32::UINT message, w32::WPARAM wParam, w32::LPARAM lParam);
    // A mouse message that reached the popup of this window's native
    // controls, which tracks the pointer's leave in this window's stead.
    w32::LRESULT onForwardedMouse(w32::UINT message, w32::WPARAM wParam, w32::LPARAM lParam);
    WheelEvent makeWheelEvent(w32::WPARAM wParam, w32::LPARAM lParam);

protected:
    // Creates the window with this object as its creation parameter.
    w32::HWND createWindow(w32::DWORD exStyle, const char16_t* title, w32::DWORD style, const w32::RECT& rect,
                           w32::HWND parent);
    // A modal loop still runs on this object: the final message defers deletion.
    int m_modalDepth = 0;
    bool m_deletePending = false;

private:
    static w32::LRESULT procedure(w32::HWND hwnd, w32::UINT message, w32::WPARAM wParam, w32::LPARAM lParam);

    w32::LRESULT onPaint(w32::WPARAM wParam);
    w32::LRESULT onMouseMessage(w32::UINT message, w32::WPARAM wParam, w32::LPARAM lParam);
    void destroyControlsContainer();
    // Ink first; Wintab when Ink cannot be had.
    void enableTabletInput();
    void releaseTabletInput();

    Window* m_owner;
    IWinDrawImpl* m_drawImpl;
    WinNativeControlsContainerWindow* m_controlsContainer = nullptr;
    w32::HWND m_hwnd = nullptr;
    w32::HWND m_tooltipWindow = nullptr;
    std::unique_ptr<TabletInkReceiver> m_inkReceiver;
    std::unique_ptr<TabletWintabReceiver> m_wintabReceiver;
    std::vector<Rectangle> m_dirtyRects;
    bool m_deleteOnFinalMessage;
    bool m_trackingLeave = false;
    bool m_dirty = true;
    bool m_printing = false;
    bool m_modalDone = false;
    int m_modalResult = -1;
    int m_paintCount = 0;
};

class WinPanelWindow : public ToolkitPanelWindowImpl, public WinToolkitImpl, public WinWindow {
public:
    explicit WinPanelWindow(PanelWindow* panel);
    ~WinPanelWindow() override;

    w32::HWND windowHandle() override { return hwnd(); }
    w32::HWND nativeControlsParent() override { return WinWindow::nativeControlsParent(); }

    void create() override;
    void show() override;
    int runModal() override;
    void endModal(int result) override;
    void hide() override;
    void close() override {}
    void setMode(bool) override {}
    void setFrame(const Rectangle& frame) override;
    void relayout() override;
    void rebuildTooltips() override { WinWindow::rebuildTooltips(); }
    void invalidate(bool erase, const Rectangle* area) override;
    void flipY(Point& point) override;
    void workAreaFrame(Rectangle& frame) override;
    void workAreaSize(int& width, int& height) override;
    void update() override;

    void onFinalMessage(w32::HWND handle) override;

private:
    // A panel that goes away takes its native window with it.
    void onOwnerDestroyed(Entity* owner);

    PanelWindow* m_panel;
    kyRTB::Connection* m_ownerConnection = nullptr;
};

}  // namespace kyUI
