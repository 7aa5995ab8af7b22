/*
 * Connects native windows to ZnWin32Window objects and spreads their messages over virtual
 * operations and input handlers. Creating a window or attaching to a dialog item enters the handle
 * in the window map; windowProc looks the object up there and lets dispatch route the message.
 * dispatch offers it to onMessage first, then picks an operation, a handler or DefWindowProcW.
 * Client size and the mouse-inside flag are kept on the way, because y-up positions and
 * enter/leave calls depend on them. WM_NCDESTROY ends the path: the map entry and the window's
 * accelerator tables go, while the object itself lives on.
 */
#include "windows/window/win32_window.h"

#include "platform/w32/w32.h"
#include "services/resources/resource_manager.h"
#include "windows/window/accelerator_registry.h"
#include "windows/window/hotkey_timer.h"
#include "windows/window/tablet_pen_service.h"
#include "windows/window/window_map.h"

using namespace w32;

namespace {
// Set by the first constructor to run and shared by all windows; null before that. Classes are
// registered and windows created under this module.
HINSTANCE g_module = nullptr;
}

HINSTANCE ZnWin32Window::moduleInstance() { return g_module; }

// The handlers get a reference to this object while m_hwnd is still null, so they can't rely on a
// window yet. dispatch checks each handler for null before use.
ZnWin32Window::ZnWin32Window()
{
    if (!g_module)
        g_module = GetModuleHandleW(nullptr);
    ZnInputHandlerFactory& factory = ZnInputHandlerFactory::current();
    m_ink = factory.createInkHandler(*this);
    m_mouse = factory.createMouseHandler(*this);
    m_wintab = factory.createWintabHandler(*this);
    m_penPointer = factory.createPenPointerHandler(*this);
    connectHotkeyTimer();
}

// m_hwnd keeps its value after the window has gone, so IsWindow has to tell whether there is still
// a control to hand back.
ZnWin32Window::~ZnWin32Window()
{
    // A dialog item whose object goes before its window gets its own
    // procedure back: the control still hears its last message then and
    // frees its state.
    if (m_itemProcedure && m_hwnd && IsWindow(m_hwnd))
        SetWindowLongPtrW(m_hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_itemProcedure));
}

void ZnWin32Window::onPenDown(const ZnPenEvent&) {}
void ZnWin32Window::onDoubleClick(const ZnPenEvent&) {}
void ZnWin32Window::onPenDrag(const ZnPenEvent&) {}
void ZnWin32Window::onPenEnter() {}
void ZnWin32Window::onPenLeave() {}
void ZnWin32Window::onMouseHover() {}
void ZnWin32Window::onEraserSide() {}
void ZnWin32Window::onHover(const ZnPenEvent&) {}
void ZnWin32Window::onTipSide() {}
void ZnWin32Window::onPenUp(const ZnPenEvent&) {}
bool ZnWin32Window::onSetCursor() { return false; }
void ZnWin32Window::initialize() {}
void ZnWin32Window::onScrollBar(const ZnScrollBarMessage&) {}
void ZnWin32Window::onMinimize() {}
// dispatch answers the wheel with 0 and does not call DefWindowProcW, which would pass it on to
// the parent. With this empty default the wheel message therefore stops here.
void ZnWin32Window::onMouseWheel(LPARAM, WPARAM) {}
void ZnWin32Window::onRightButtonDown(LPARAM, WPARAM) {}
// IsWindowVisible also looks at the parents, so a shown child of a hidden parent reports 0.
float ZnWin32Window::opacity() { return IsWindowVisible(m_hwnd) ? 1.0f : 0.0f; }
// DestroyWindow delivers WM_DESTROY and WM_NCDESTROY before it returns. An override that does not
// destroy the window keeps it open, since dispatch does nothing further for WM_CLOSE.
void ZnWin32Window::onClose() { DestroyWindow(m_hwnd); }
void ZnWin32Window::onCommand(int, int) {}
void ZnWin32Window::onCreated() {}
void ZnWin32Window::onDestroy() { DefWindowProcW(m_hwnd, WM_DESTROY, 0, 0); }
void ZnWin32Window::onDropFiles(HDROP) {}
// The position argument is ignored: the message holds just 16 bits of it, and scrollBarMessage
// reads the full value from the bar.
void ZnWin32Window::onHScroll(int code, int, HWND scrollBar)
{
    // Only the window's own bar; a scroll-bar control reports to its owner.
    if (!scrollBar)
        scrollBarMessage(SB_HORZ, code);
}
void ZnWin32Window::onInitMenu(HMENU) {}
// DefWindowProcW validates the update region. An override has to do so too, normally with
// BeginPaint and EndPaint, or WM_PAINT keeps coming back.
void ZnWin32Window::onPaint() { DefWindowProcW(m_hwnd, WM_PAINT, 0, 0); }
void ZnWin32Window::resize(int, int) {}
void ZnWin32Window::onSize(int, int) {}
void ZnWin32Window::onVScroll(int code, int, HWND scrollBar)
{
    if (!scrollBar)
        scrollBarMessage(SB_VERT, code);
}
void ZnWin32Window::onActivate(LPARAM) {}
void ZnWin32Window::onActivateApp() {}
void ZnWin32Window::onDeactivateApp() {}
void ZnWin32Window::onDeactivate(LPARAM) {}
void ZnWin32Window::onTimer(WPARAM) {}
void ZnWin32Window::onEnable(WPARAM) {}
void ZnWin32Window::onAppMessage16() {}
LRESULT ZnWin32Window::onAppMessage(UINT, WPARAM, LPARAM) { return 0; }
unsigned ZnWin32Window::hoverTime() { return 0; }
bool ZnWin32Window::onMessage(UINT, WPARAM, LPARAM, LRESULT&) { return false; }
bool ZnWin32Window::hasCapture() { return GetCapture() == m_hwnd; }
void ZnWin32Window::setCapture() { SetCapture(m_hwnd); }
// ReleaseCapture takes the capture from whichever window of the thread holds it, so the check
// keeps this call from ending another window's drag.
void ZnWin32Window::releaseCapture()
{
    if (hasCapture())
        ReleaseCapture();
}

// A class already registered under this name counts as success, and the icon, cursor, brush and
// style passed now are then ignored: the first registration wins.
bool ZnWin32Window::registerClass(const char16_t* className, HICON icon, HCURSOR cursor, HBRUSH background,
                                  UINT classStyle)
{
    WNDCLASSEXW info{};
    info.cbSize = sizeof info;
    if (GetClassInfoExW(g_module, className, &info))
        return true;
    // The lookup used the same structure, so it is cleared and given its size again before it is
    // filled.
    info = WNDCLASSEXW{};
    info.cbSize = sizeof info;
    info.style = classStyle;
    info.lpfnWndProc = &ZnWin32Window::windowProc;
    info.hInstance = g_module;
    info.hIcon = icon;
    info.hCursor = cursor;
    info.hbrBackground = background;
    info.lpszClassName = className;
    return RegisterClassExW(&info) != 0;
}

// Takes edges rather than a size: {10, 20, 110, 70} gives a 100 by 50 window at (10, 20). As in
// Win32, y counts downward here, unlike in setFrame.
bool ZnWin32Window::create(const char16_t* className, HWND parent, HMENU menu, const RECT& rect, DWORD style,
                           DWORD exStyle, const char16_t* title)
{
    return createWindow(className, title, menu, style, exStyle, parent, rect.left, rect.top, rect.right - rect.left,
                        rect.bottom - rect.top);
}

bool ZnWin32Window::createAt(const char16_t* className, const char16_t* title, HMENU menu, DWORD style, DWORD exStyle,
                             HWND parent, int x, int y, int width, int height)
{
    return createWindow(className, title, menu, style, exStyle, parent, x, y, width, height);
}

bool ZnWin32Window::createWindow(const char16_t* className, const char16_t* title, HMENU menu, DWORD style,
                                 DWORD exStyle, HWND parent, int x, int y, int width, int height)
{
    // One object serves one window. m_hwnd is not reset when the window ends, so a later creation
    // on the same object is refused as well.
    if (m_hwnd)
        return false;
    HWND hwnd = CreateWindowExW(exStyle, className, title, style, x, y, width, height, parent, menu, g_module, nullptr);
    if (!hwnd)
        return false;
    m_hwnd = hwnd;
    // The WM_SIZE sent during CreateWindowExW went to DefWindowProcW, so the height is read by
    // hand. Without it, y positions would be flipped against 0 until the next resize. The width is
    // stored by the next WM_SIZE.
    RECT client{};
    GetClientRect(hwnd, &client);
    m_clientHeight = client.bottom - client.top;
    // The entry must exist before onCreated, so that messages caused by the subclass's set-up
    // already reach dispatch.
    enterProgramWindow(hwnd, this);
    onCreated();
    return true;
}

// Returns false and changes nothing when the dialog has no such item. On success initialize() is
// called, not onCreated().
bool ZnWin32Window::attachToDialogItem(HWND dialog, int itemId)
{
    HWND item = GetDlgItem(dialog, itemId);
    if (!item)
        return false;
    m_hwnd = item;
    m_controlId = itemId;
    // Entered before the procedure is swapped: windowProc would send the messages of an unknown
    // handle to DefWindowProcW.
    enterProgramWindow(item, this);
    // If windowProc were kept as the previous procedure, ended() would call it with WM_NCDESTROY
    // while the map entry still stands, and that would lead back into ended() without end.
    const auto previous = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(item, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ZnWin32Window::windowProc)));
    // An item of a program class already ran this procedure.
    m_itemProcedure = previous == &ZnWin32Window::windowProc ? nullptr : previous;
    initialize();
    return true;
}

// Needs an existing window, since the entry is filed under m_hwnd and forgetHandle finds it by
// that handle. Each successful call adds another table, which the registry holds until
// forgetHandle destroys it. With no Windows resource manager or no such table, nothing is entered.
bool ZnWin32Window::loadAccelerators(const char16_t* resourceName)
{
    auto* resources = dynamic_cast<kyWinResourceManager*>(kyResourceManager::instance());
    HACCEL table = resources ? resources->loadAccelerators(resourceName) : nullptr;
    if (!table)
        return false;
    acceleratorRegistry().emplace_back(m_hwnd, table);
    return true;
}

ZnWin32Window* ZnWin32Window::fromHandle(HWND hwnd) { return findProgramWindow(hwnd); }

void ZnWin32Window::forgetHandle(HWND hwnd)
{
    removeProgramWindow(hwnd);
    auto& registry = acceleratorRegistry();
    // A window may have several tables, so the loop runs to the end; erase returns the next entry,
    // and the iterator advances by hand only when nothing was removed.
    for (auto entry = registry.begin(); entry != registry.end();) {
        if (entry->first == hwnd) {
            DestroyAcceleratorTable(entry->second);
            entry = registry.erase(entry);
        } else {
            ++entry;
        }
    }
}

void ZnWin32Window::ended(WPARAM wParam, LPARAM lParam)
{
    const HWND hwnd = m_hwnd;
    // Runs while the map entry still stands, so messages the control sends during its clean-up can
    // still find this object.
    if (m_itemProcedure)
        CallWindowProcW(m_itemProcedure, hwnd, WM_NCDESTROY, wParam, lParam);
    forgetHandle(hwnd);
}

LRESULT ZnWin32Window::windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    ZnWin32Window* window = fromHandle(hwnd);
    if (!window)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    return window->dispatch(message, wParam, lParam);
}

// The coordinates are signed, as a point left of or above the client area is negative. With a
// client height of 300, (12, 40) becomes (12, 260). A mouse has no pressure of its own, so the
// sample carries full pressure, 1.0.
ZnPenEvent ZnWin32Window::doubleClickEvent(LPARAM lParam, WPARAM wParam, int clientHeight)
{
    int modifiers = 0;
    if (wParam & MK_SHIFT)
        modifiers |= ZnPenEvent::kShift;
    if (wParam & MK_CONTROL)
        modifiers |= ZnPenEvent::kCtrl;
    return ZnPenEvent(GET_X_LPARAM(lParam), clientHeight - GET_Y_LPARAM(lParam), 1.0f, modifiers, ZnPenEvent::kMouse,
                      1.0f);
}

// The touch handler is asked first, then the pen handler; the first to return true ends the
// message. What neither takes must reach DefWindowProcW, which turns unhandled pointer input into
// mouse messages.
LRESULT ZnWin32Window::pointerMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_touchHandler && m_touchHandler->handle(message, wParam, lParam))
        return 0;
    if (m_penPointer && m_penPointer->handleMessage(message, wParam, lParam))
        return 0;
    return DefWindowProcW(m_hwnd, message, wParam, lParam);
}

LRESULT ZnWin32Window::dispatch(UINT message, WPARAM wParam, LPARAM lParam)
{
    constexpr UINT kPointerCaptureChanged = 0x024C;
    LRESULT answered = 0;
    // A true answer skips the whole switch, so an override that takes WM_SIZE, for example, also
    // keeps the stored client size from being updated.
    if (onMessage(message, wParam, lParam, answered)) {
        // However it was answered, the map forgets a window that has ended.
        if (message == WM_NCDESTROY)
            ended(wParam, lParam);
        return answered;
    }
    switch (message) {
    // The map entry stays until WM_NCDESTROY, so messages in between, while the children are being
    // destroyed, still arrive here.
    case WM_DESTROY:
        onDestroy();
        return 0;
    // The size is stored before onSize, so operations that flip y already see the new height, and
    // the children follow last. An lParam of 0x012C00C8 gives width 200 and height 300. Minimizing
    // reports 0 by 0 and calls onMinimize after the rest.
    case WM_SIZE:
        m_clientWidth = LOWORD(static_cast<std::uintptr_t>(lParam));
        m_clientHeight = HIWORD(static_cast<std::uintptr_t>(lParam));
        onSize(m_clientWidth, m_clientHeight);
        resizeChildren(m_clientWidth, m_clientHeight);
        if (wParam == SIZE_MINIMIZED)
            onMinimize();
        return 0;
    // DefWindowProcW, which would give the window the keyboard focus, is not called; a subclass
    // that wants the focus takes it in onActivate.
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE)
            onDeactivate(lParam);
        else
            onActivate(lParam);
        return 0;
    case WM_ENABLE:
        onEnable(wParam);
        return 0;
    case WM_PAINT:
        onPaint();
        return 0;
    case WM_CLOSE:
        onClose();
        return 0;
    // Nonzero lets the session end; no operation is asked.
    case WM_QUERYENDSESSION:
        return 1;
    case WM_ACTIVATEAPP:
        if (wParam)
            onActivateApp();
        else
            onDeactivateApp();
        return 0;
    // Returning 1 keeps the cursor the operation has set. Otherwise DefWindowProcW asks the parent
    // and then falls back to the class cursor.
    case WM_SETCURSOR:
        if (onSetCursor())
            return 1;
        return DefWindowProcW(m_hwnd, message, wParam, lParam);
    case WM_NCDESTROY:
        ended(wParam, lParam);
        return 0;
    case WM_COMMAND:
        onCommand(LOWORD(wParam), HIWORD(wParam));
        return 0;
    case WM_TIMER:
        onTimer(wParam);
        return 0;
    case WM_HSCROLL:
        onHScroll(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
        return 0;
    case WM_VSCROLL:
        onVScroll(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
        return 0;
    case WM_INITMENU:
        onInitMenu(reinterpret_cast<HMENU>(wParam));
        return 0;
    case WM_MOUSEMOVE:
        if (m_mouse)
            m_mouse->onMouseMove(lParam, wParam);
        return 0;
    case WM_LBUTTONDOWN:
        if (m_mouse)
            m_mouse->onLeftButtonDown(lParam, wParam);
        return 0;
    case WM_LBUTTONUP:
        if (m_mouse)
            m_mouse->onLeftButtonUp(lParam, wParam);
        return 0;
    // Sent only to classes with CS_DBLCLKS, in place of the second WM_LBUTTONDOWN. The mouse
    // handler therefore sees no press for it, though the release still goes there.
    case WM_LBUTTONDBLCLK:
        onDoubleClick(doubleClickEvent(lParam, wParam, m_clientHeight));
        return 0;
    case WM_RBUTTONDOWN:
    case WM_APP + 2:
        onRightButtonDown(lParam, wParam);
        return 0;
    case WM_MOUSEWHEEL:
        onMouseWheel(lParam, wParam);
        return 0;
    case WM_DROPFILES:
        onDropFiles(reinterpret_cast<HDROP>(wParam));
        return 0;
    case WM_POINTERUPDATE:
    case WM_POINTERDOWN:
    case WM_POINTERUP:
    case WM_POINTERENTER:
    case WM_POINTERLEAVE:
    case WM_POINTERLEAVE + 1:  // WM_POINTERACTIVATE
    case kPointerCaptureChanged:
        return pointerMessage(message, wParam, lParam);
    case WM_MOUSEHOVER:
        handleMouseHover();
        return 0;
    case WM_MOUSELEAVE:
        handleMouseLeave();
        return 0;
    case WT_PACKET:
        if (m_wintab)
            m_wintab->onPacket(wParam, lParam);
        return 0;
    case WM_APP + 1:
        if (m_ink)
            m_ink->onPenDown();
        return 0;
    case WM_APP + 3:
        if (m_ink)
            m_ink->onPacket(lParam, HIWORD(wParam), LOWORD(wParam));
        return 0;
    case WM_APP + 4:
        if (m_ink)
            m_ink->onEraser();
        return 0;
    case WM_APP + 5:
        if (m_ink)
            m_ink->onAppMessage5();
        return 0;
    case WM_APP + 6:
        if (m_ink)
            m_ink->onTip();
        return 0;
    case WM_APP + 7:
        if (m_ink)
            m_ink->onPenUp(lParam);
        return 0;
    case WM_APP + 16:
        onAppMessage16();
        return 0;
    // WM_APP + 8 to WM_APP + 14 return the subclass's result. WM_APP itself and WM_APP + 15 have
    // no case and get the default answer.
    default:
        if (message >= WM_APP + 8 && message <= WM_APP + 14)
            return onAppMessage(message, wParam, lParam);
        return DefWindowProcW(m_hwnd, message, wParam, lParam);
    }
}

// A TrackMouseEvent request ends once it has reported, so it has to be made again for the next
// leave or hover. The Wintab handler hears of every call, but onPenEnter runs only when the flag
// was clear; the flag is set first, so a nested call does not repeat it.
void ZnWin32Window::trackMouse()
{
    TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hwnd, 0};
    const unsigned hover = hoverTime();
    if (hover > 0) {
        track.dwFlags |= TME_HOVER;
        track.dwHoverTime = hover;
    }
    TrackMouseEvent(&track);
    if (m_wintab && m_wintab->isEnabled())
        m_wintab->onMouseEnter();
    if (!m_mouseInside) {
        m_mouseInside = true;
        onPenEnter();
    }
}

// A leave without a matching enter is dropped, for instance one that follows a hover.
void ZnWin32Window::handleMouseLeave()
{
    if (!m_mouseInside)
        return;
    m_mouseInside = false;
    onPenLeave();
}

// A hover clears the inside flag too, so the next trackMouse sends onPenEnter again.
void ZnWin32Window::handleMouseHover()
{
    if (!m_mouseInside)
        return;
    m_mouseInside = false;
    onMouseHover();
}

// Visits direct children and skips those not in the map. The next sibling is looked up after
// resize() returns, so an override must not destroy or restack its own window there.
void ZnWin32Window::resizeChildren(int width, int height)
{
    for (HWND child = GetWindow(m_hwnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (ZnWin32Window* window = fromHandle(child))
            window->resize(width, height);
}

// True means that there is a window, not that it was hidden before.
bool ZnWin32Window::restoreAndShow()
{
    if (!m_hwnd)
        return false;
    // Tested first because a minimized window still counts as visible; the check below would
    // return and leave it minimized.
    if (IsIconic(m_hwnd)) {
        ShowWindow(m_hwnd, SW_RESTORE);
        return true;
    }
    if (IsWindowVisible(m_hwnd))
        return true;
    const bool maximized = (static_cast<DWORD>(GetWindowLongW(m_hwnd, GWL_STYLE)) & WS_MAXIMIZE) != 0;
    ShowWindow(m_hwnd, maximized ? SW_SHOWMAXIMIZED : SW_SHOW);
    return true;
}

// ShowWindow reports the earlier state, so the result is false as well when the window was already
// hidden.
bool ZnWin32Window::hide()
{
    if (!m_hwnd)
        return false;
    return ShowWindow(m_hwnd, SW_HIDE) != FALSE;
}

// The number is used as both ends of the filter. It must not be 0, since a 0 to 0 range matches
// every message, nor WM_PAINT, which stays queued while there is an area to paint and would keep
// the loop running.
void ZnWin32Window::discardMessages(UINT message)
{
    MSG msg;
    while (PeekMessageW(&msg, m_hwnd, message, message, PM_REMOVE)) {
    }
}

void ZnWin32Window::updatePressureCurves()
{
    if (m_ink && m_ink->isEnabled())
        m_ink->updatePressureCurve();
    if (m_wintab && m_wintab->isEnabled())
        m_wintab->updatePressureCurve();
    if (m_penPointer && m_penPointer->isEnabled())
        m_penPointer->updatePressureCurve();
}

void ZnWin32Window::disablePressAndHold(bool recurse) { setTabletPenServiceProperty(m_hwnd, false, recurse); }
