#pragma once
// ZnWin32Window: the base of every native window the program draws itself.
// One window procedure serves them all; it turns messages into the virtual
// operations below or hands them to the window's input handlers, which call
// the pen operations back. Positions handed on count y upward from the
// bottom of the client area (of the parent for frames).
// User-interface thread only.

#include "platform/w32/core/types.h"
#include "platform/w32/gdi/gdi_types.h"
#include "platform/w32/window/drop_files.h"
#include "platform/w32/window/window_placement.h"
#include "windows/records/pen_event.h"
#include "windows/records/scroll_bar_message.h"
#include "windows/window/input_handlers.h"

#include <memory>

class ZnWin32Window {
public:
    ZnWin32Window();
    // Neither destroys the window nor forgets its handle: the owner destroys
    // the window first.
    virtual ~ZnWin32Window();
    ZnWin32Window(const ZnWin32Window&) = delete;
    ZnWin32Window& operator=(const ZnWin32Window&) = delete;

    // Pen operations, called back by the input handlers.
    virtual void onPenDown(const ZnPenEvent& event);
    virtual void onDoubleClick(const ZnPenEvent& event);
    virtual void onPenDrag(const ZnPenEvent& event);
    virtual void onPenEnter();
    virtual void onPenLeave();
    virtual void onMouseHover();
    virtual void onEraserSide();
    virtual void onHover(const ZnPenEvent& event);
    virtual void onTipSide();
    virtual void onPenUp(const ZnPenEvent& event);
    virtual bool onSetCursor();
    virtual void initialize();
    virtual void onScrollBar(const ZnScrollBarMessage& message);
    virtual void onMinimize();
    virtual void onMouseWheel(w32::LPARAM lParam, w32::WPARAM wParam);
    virtual void onRightButtonDown(w32::LPARAM lParam, w32::WPARAM wParam);
    // Frames in the parent's client area, y up from its bottom edge.
    virtual bool setFrame(int x, int y, int width, int height);
    virtual void getFrame(int& x, int& y, int& width, int& height);
    // Below 0.5 hides, above shows; there is no partial transparency.
    virtual void setOpacity(float value);
    virtual float opacity();
    virtual void onClose();
    virtual void onCommand(int id, int notification);
    virtual void onCreated();
    virtual void onDestroy();
    virtual void onDropFiles(w32::HDROP drop);
    virtual void onHScroll(int code, int position, w32::HWND scrollBar);
    virtual void onInitMenu(w32::HMENU menu);
    virtual void onPaint();
    virtual void resize(int parentWidth, int parentHeight);
    virtual void onSize(int width, int height);
    virtual void onVScroll(int code, int position, w32::HWND scrollBar);
    virtual void onActivate(w32::LPARAM lParam);
    virtual void onActivateApp();
    virtual void onDeactivateApp();
    virtual void onDeactivate(w32::LPARAM lParam);
    virtual void onTimer(w32::WPARAM timerId);
    virtual void onEnable(w32::WPARAM wParam);
    virtual void onAppMessage16();
    virtual w32::LRESULT onAppMessage(w32::UINT message, w32::WPARAM wParam, w32::LPARAM lParam);
    // Milliseconds before WM_MOUSEHOVER; 0 tracks no hover.
    virtual unsigned hoverTime();
    virtual bool hasCapture();
    virtual void setCapture();
    virtual void releaseCapture();
    // Sees every message before the operations above; true when it has
    // answered the message with the result (the window map still forgets an
    // ended window). For a window whose messages do not fit those
    // operations, such as a popup that runs its own loop.
    virtual bool onMessage(w32::UINT message, w32::WPARAM wParam, w32::LPARAM lParam, w32::LRESULT& result);

    // Registration and creation. Messages sent while CreateWindowExW runs
    // go to DefWindowProcW: subclasses set up in onCreated.
    bool registerClass(const char16_t* className, w32::HICON icon, w32::HCURSOR cursor, w32::HBRUSH background,
                       w32::UINT classStyle);
    bool create(const char16_t* className, w32::HWND parent, w32::HMENU menu, const w32::RECT& rect, w32::DWORD style,
                w32::DWORD exStyle, const char16_t* title);
    bool createAt(const char16_t* className, const char16_t* title, w32::HMENU menu, w32::DWORD style,
                  w32::DWORD exStyle, w32::HWND parent, int x, int y, int width, int height);
    bool createWindow(const char16_t* className, const char16_t* title, w32::HMENU menu, w32::DWORD style,
                      w32::DWORD exStyle, w32::HWND parent, int x, int y, int width, int height);
    // Turns a dialog's placeholder item into this window: every message
    // the procedure does not handle goes to DefWindowProcW from now on.
    bool attachToDialogItem(w32::HWND dialog, int itemId);

    // Loads the resource table and enters it for the keyboard filter.
    bool loadAccelerators(const char16_t* resourceName);

    static ZnWin32Window* fromHandle(w32::HWND hwnd);
    // Drops the map entry and destroys the window's accelerator tables.
    static void forgetHandle(w32::HWND hwnd);
    static w32::LRESULT windowProc(w32::HWND hwnd, w32::UINT message, w32::WPARAM wParam, w32::LPARAM lParam);

    bool restoreAndShow();
    bool hide();
    // Removes every queued message of that number for this window.
    void discardMessages(w32::UINT message);
    void setTouchHandler(ZnTouchMessageHandler* handler) { m_touchHandler = handler; }
    // Rebuilds the pressure curves of the enabled tablet handlers.
    void updatePressureCurves();
    void disablePressAndHold(bool recurse);

    // Window scroll bars; fractions of the scrollable range.
    bool setScrollBar(bool vertical, float position, float visible);
    bool hideScrollBar(bool vertical);
    float scrollPosition(bool vertical);

    // Covers the nearest monitor without frame or menu, and back.
    bool setFullScreen(bool on);
    bool isFullScreen() const { return m_fullScreen; }

    // Registers TrackMouseEvent and sends the enter notification once.
    void trackMouse();

    w32::HWND handle() const { return m_hwnd; }
    int controlId() const { return m_controlId; }
    int clientWidth() const { return m_clientWidth; }
    int clientHeight() const { return m_clientHeight; }
    bool isMouseInside() const { return m_mouseInside; }

    ZnMouseInputHandler* mouseHandler() const { return m_mouse.get(); }
    ZnInkInputHandler* inkHandler() const { return m_ink.get(); }
    ZnWintabInputHandler* wintabHandler() const { return m_wintab.get(); }
    ZnPenPointerInputHandler* penPointerHandler() const { return m_penPointer.get(); }

protected:
    void scrollBarMessage(int bar, int code);
    void resizeChildren(int width, int height);
    void handleMouseLeave();
    void handleMouseHover();
    static ZnPenEvent doubleClickEvent(w32::LPARAM lParam, w32::WPARAM wParam, int clientHeight);
    static w32::HINSTANCE moduleInstance();

    w32::HWND m_hwnd = nullptr;
    int m_controlId = 0;
    int m_clientWidth = 0;
    int m_clientHeight = 0;
    bool m_mouseInside = false;

private:
    w32::LRESULT dispatch(w32::UINT message, w32::WPARAM wParam, w32::LPARAM lParam);
    // The window's last message: a dialog item's own procedure still hears
    // it (the control frees its state then), and the map forgets the window.
    void ended(w32::WPARAM wParam, w32::LPARAM lParam);

    // A dialog item's procedure before this window took the item over.
    w32::WNDPROC m_itemProcedure = nullptr;
    w32::LRESULT pointerMessage(w32::UINT message, w32::WPARAM wParam, w32::LPARAM lParam);

    std::unique_ptr<ZnInkInputHandler> m_ink;
    std::unique_ptr<ZnMouseInputHandler> m_mouse;
    std::unique_ptr<ZnWintabInputHandler> m_wintab;
    std::unique_ptr<ZnPenPointerInputHandler> m_penPointer;
    ZnTouchMessageHandler* m_touchHandler = nullptr;
    bool m_fullScreen = false;
    w32::LONG m_savedStyle = 0;
    w32::HMENU m_savedMenu = nullptr;
    w32::WINDOWPLACEMENT m_savedPlacement{};
};
