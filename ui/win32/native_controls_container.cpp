#include "ui/win32/native_controls_container.h"

#include "platform/w32/w32.h"
#include "ui/win32/layered_windows.h"
#include "ui/win32/notification_reflection.h"
#include "ui/window.h"
#include "ui/window_style.h"

#include <vector>

namespace kyUI {

namespace {

constexpr w32::DWORD kContainerStyle = w32::WS_POPUP | w32::WS_VISIBLE;

// Every descendant, parents before their children.
void collectDescendants(w32::HWND parent, std::vector<w32::HWND>* list)
{
    for (w32::HWND child = w32::GetWindow(parent, w32::GW_CHILD); child;
         child = w32::GetWindow(child, w32::GW_HWNDNEXT)) {
        list->push_back(child);
        collectDescendants(child, list);
    }
}

}  // namespace

WinNativeControlsContainerWindow::WinNativeControlsContainerWindow(Window* panel, WinWindow* host)
    : WinWindow(nullptr, true),
      m_panel(panel),
      m_host(host),
      m_keyColour(w32::RGB(0, 255, 0)),
      m_brush(w32::CreateSolidBrush(m_keyColour))
{}

WinNativeControlsContainerWindow::~WinNativeControlsContainerWindow()
{
    // Owned windows can go before their owner hears of it.
    if (m_host)
        m_host->controlsContainerGone(this);
    w32::DeleteObject(m_brush);
}

bool WinNativeControlsContainerWindow::create(w32::HWND panelHandle)
{
    const bool layered = m_panel && isLayeredWindow(m_panel);
    w32::RECT rect{};
    w32::GetWindowRect(panelHandle, &rect);
    if (!createWindow(layered ? w32::WS_EX_LAYERED : w32::WS_EX_TOOLWINDOW, nullptr, kContainerStyle, rect,
                      panelHandle))
        return false;
    applyAlpha();
    return true;
}

void WinNativeControlsContainerWindow::applyAlpha()
{
    if (!m_panel || !isLayeredWindow(m_panel) || !isLive())
        return;
    const int alpha = static_cast<int>(m_panel->style()->opacity * 255.0f + 0.5f);
    if (alpha > 254)
        w32::SetLayeredWindowAttributes(hwnd(), m_keyColour, 0, w32::LWA_COLORKEY);
    else
        w32::SetLayeredWindowAttributes(hwnd(), m_keyColour, static_cast<w32::BYTE>(alpha),
                                        w32::LWA_ALPHA | w32::LWA_COLORKEY);
}

w32::LRESULT WinNativeControlsContainerWindow::forwardToPanel(w32::UINT message, w32::WPARAM wParam, w32::LPARAM lParam)
{
    // The popup lies over the whole panel: the pointer over it outside its
    // controls is over the panel, in the same client coordinates. The popup
    // tracks the pointer's leave for the panel.
    const w32::HWND panel = w32::GetWindow(hwnd(), w32::GW_OWNER);
    if (!m_host || !panel)
        return w32::DefWindowProcW(hwnd(), message, wParam, lParam);
    // While the panel holds the mouse (a drag) the pointer has not left it:
    // a press stops the tracking, which the next move over the popup starts
    // again (the panel reports a release outside itself as its leave).
    if (message == w32::WM_MOUSELEAVE && w32::GetCapture() == panel)
        return 0;
    if (message == w32::WM_LBUTTONDOWN || message == w32::WM_RBUTTONDOWN || message == w32::WM_LBUTTONDBLCLK) {
        w32::TRACKMOUSEEVENT cancel{};
        cancel.cbSize = sizeof(cancel);
        cancel.dwFlags = w32::TME_LEAVE | w32::TME_CANCEL;
        cancel.hwndTrack = hwnd();
        w32::TrackMouseEvent(&cancel);
    }
    const w32::LRESULT result = m_host->onForwardedMouse(message, wParam, lParam);
    if (message == w32::WM_MOUSEMOVE) {
        w32::TRACKMOUSEEVENT track{};
        track.cbSize = sizeof(track);
        track.dwFlags = w32::TME_LEAVE;
        track.hwndTrack = hwnd();
        w32::TrackMouseEvent(&track);
    }
    return result;
}

void WinNativeControlsContainerWindow::redrawChildren()
{
    std::vector<w32::HWND> children;
    collectDescendants(hwnd(), &children);
    for (w32::HWND child : children) {
        w32::InvalidateRect(child, nullptr, 1);
        w32::RedrawWindow(child, nullptr, nullptr, w32::RDW_ALLCHILDREN | w32::RDW_ERASE | w32::RDW_INVALIDATE);
    }
}

w32::LRESULT WinNativeControlsContainerWindow::processWindowMessage(w32::UINT message, w32::WPARAM wParam,
                                                                    w32::LPARAM lParam)
{
    switch (message) {
    case w32::WM_ERASEBKGND: {
        w32::RECT client{};
        w32::GetClientRect(hwnd(), &client);
        w32::HDC dc = w32::GetDC(hwnd());
        w32::FillRect(dc, &client, m_brush);
        w32::ReleaseDC(hwnd(), dc);
        return 1;
    }
    case w32::WM_PAINT: {
        // Nothing of its own to draw: the background is the key colour.
        w32::PAINTSTRUCT paint{};
        w32::BeginPaint(hwnd(), &paint);
        w32::EndPaint(hwnd(), &paint);
        return 0;
    }
    case w32::WM_SYSKEYDOWN:
        return 1;
    case w32::WM_MOUSEMOVE:
    case w32::WM_MOUSEWHEEL:
    case w32::WM_LBUTTONDOWN:
    case w32::WM_LBUTTONUP:
    case w32::WM_LBUTTONDBLCLK:
    case w32::WM_RBUTTONDOWN:
    case w32::WM_RBUTTONUP:
    case w32::WM_MOUSELEAVE:
        return forwardToPanel(message, wParam, lParam);
    case w32::WM_CREATE:
    case w32::WM_WINDOWPOSCHANGED:
    case w32::WM_WINDOWPOSCHANGING:
        return w32::DefWindowProcW(hwnd(), message, wParam, lParam);
    default: {
        w32::LRESULT reflected = 0;
        if (reflectNotification(message, wParam, lParam, &reflected))
            return reflected;
        return w32::DefWindowProcW(hwnd(), message, wParam, lParam);
    }
    }
}

}  // namespace kyUI
