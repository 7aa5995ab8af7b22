/*
 * Paints the two-half swatch and acts as the source of a colour drag. A press arms it, the first
 * move after that sends the start message to the dialog, and once a target is named the moves and
 * the release go there in the target's own coordinates. Its own window procedure sits in front of
 * the shared one, so that a release or a lost capture reaches the target before the shared
 * handling. The target is a borrowed pointer, cleared before the call that ends the drag.
 */
#include "colour/editor/color_swatch.h"

#include "platform/w32/w32.h"

using namespace w32;

void kyColorSwatch::setColor(COLORREF color)
{
    m_left = m_right = color;
    repaint();
}

void kyColorSwatch::setNewColor(COLORREF color)
{
    m_right = color;
    repaint();
}

void kyColorSwatch::repaint()
{
    if (!m_hwnd)
        return;
    InvalidateRect(m_hwnd, nullptr, FALSE);
    UpdateWindow(m_hwnd);
}

void kyColorSwatch::initialize()
{
    // The item may already have its final size, so no WM_SIZE would tell.
    RECT client{};
    GetClientRect(m_hwnd, &client);
    m_clientWidth = client.right;
    m_clientHeight = client.bottom;
    // The window procedure hears of a lost capture before the shared one
    // gets every other message.
    SetWindowLongPtrW(m_hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&kyColorSwatch::swatchProc));
}

LRESULT kyColorSwatch::swatchProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* swatch = dynamic_cast<kyColorSwatch*>(fromHandle(hwnd));
    DragTarget* target = swatch ? swatch->m_target : nullptr;
    if (target && message == WM_LBUTTONUP) {
        // The drop goes first: the input handler lets the capture go before
        // it tells of the release, which would cancel the drag.
        swatch->m_target = nullptr;
        swatch->m_armed = false;
        const ZnPenEvent release(float(GET_X_LPARAM(lParam)), float(swatch->clientHeight() - GET_Y_LPARAM(lParam)),
                                 1.0f, 0, ZnPenEvent::kMouse, 1.0f);
        target->colorDragReleased(swatch->inTarget(*target, release));
    } else if (target && message == WM_CAPTURECHANGED) {
        // Cleared before the call, so that nothing the target does while ending the drag can bring
        // a second cancel here.
        swatch->m_target = nullptr;
        target->colorDragCancelled();
    }
    return ZnWin32Window::windowProc(hwnd, message, wParam, lParam);
}

void kyColorSwatch::onPenDown(const ZnPenEvent&)
{
    m_armed = true;
    m_target = nullptr;
}

ZnPenEvent kyColorSwatch::inTarget(DragTarget& drag, const ZnPenEvent& event) const
{
    const HWND target = drag.dragWindow();
    // The event's y counts up from the bottom and GDI's down from the top, so it is flipped here
    // and flipped back below with the target's own height. In a swatch 40 high, y 30 becomes
    // client y 10.
    POINT point{int(event.x()), clientHeight() - int(event.y())};
    ClientToScreen(m_hwnd, &point);
    ScreenToClient(target, &point);
    RECT client{};
    GetClientRect(target, &client);
    return ZnPenEvent(float(point.x), float(client.bottom - point.y), event.pressure(), event.modifiers(),
                      event.source(), event.scale());
}

void kyColorSwatch::onPenDrag(const ZnPenEvent& event)
{
    if (m_armed) {
        // Disarmed first so that one press sends one start message. SendMessageW returns after the
        // dialog has handled it, so a target named there already gets this same move.
        m_armed = false;
        if (m_hwnd)
            SendMessageW(GetParent(m_hwnd), kNotify, 0, LPARAM(kDragStarted));
    }
    if (m_target)
        m_target->colorDragMoved(inTarget(*m_target, event));
}

void kyColorSwatch::onPenUp(const ZnPenEvent& event)
{
    m_armed = false;
    if (DragTarget* target = m_target) {
        m_target = nullptr;
        target->colorDragReleased(inTarget(*target, event));
    }
}

void kyColorSwatch::onPaint()
{
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(m_hwnd, &paint);
    RECT client{};
    GetClientRect(m_hwnd, &client);
    HBRUSH left = CreateSolidBrush(m_left), right = CreateSolidBrush(m_right);
    const int middle = client.left + (client.left + client.right) / 2;
    const RECT leftHalf{client.left, client.top, middle, client.bottom};
    const RECT rightHalf{middle, client.top, client.right, client.bottom};
    FillRect(dc, &leftHalf, left);
    FillRect(dc, &rightHalf, right);
    FrameRect(dc, &client, GetSysColorBrush(COLOR_BTNSHADOW));
    DeleteObject(left);
    DeleteObject(right);
    EndPaint(m_hwnd, &paint);
}
