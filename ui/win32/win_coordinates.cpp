/*
 * Converts between toolkit coordinates, with y up, and Win32 pixels, with y down, and turns mouse
 * message flags into toolkit masks. Screen conversions subtract from the work area height of the
 * monitor nearest to the given window, while toClientRect uses the height of the window's client
 * area. Edges in pixels go through roundPixel, with the size rounded apart from the position.
 * Nothing is cached, so a change of monitor or work area shows in the next call.
 */
#include "ui/win32/win_coordinates.h"

#include "platform/w32/w32.h"
#include "ui/events.h"

namespace kyUI {

namespace {
// Values the window layer does not name yet.
constexpr unsigned kExtraButton1Key = 0x0020;
constexpr unsigned kExtraButton2Key = 0x0040;
constexpr int kLeftMenuKey = 0xA4;
constexpr int kRightMenuKey = 0xA5;
}  // namespace

// The cast truncates toward zero, so halves go up: 50.5 gives 51 and -1.5 gives -1.
int roundPixel(double value) { return static_cast<int>(value + 0.5); }

w32::RECT workAreaRect(w32::HWND hwnd)
{
    w32::MONITORINFO info{};
    // GetMonitorInfoW refuses a structure whose cbSize is not set. As info starts zeroed, a failed
    // call yields an empty rectangle.
    info.cbSize = sizeof(info);
    w32::GetMonitorInfoW(w32::MonitorFromWindow(hwnd, w32::MONITOR_DEFAULTTONEAREST), &info);
    return info.rcWork;
}

int workAreaHeight(w32::HWND hwnd)
{
    const w32::RECT work = workAreaRect(hwnd);
    return work.bottom - work.top;
}

void workAreaSize(w32::HWND hwnd, int& width, int& height)
{
    const w32::RECT work = workAreaRect(hwnd);
    width = work.right - work.left;
    height = work.bottom - work.top;
}

Point flipScreenPoint(w32::HWND hwnd, const Point& point) { return Point(point.x, workAreaHeight(hwnd) - point.y); }

Rectangle flipScreenRect(w32::HWND hwnd, const Rectangle& rect)
{
    // Applying it twice gives the input back. With H = 1000, y = 100 and height 20 become 880, and
    // 1000 - 880 - 20 is 100 again.
    return Rectangle(rect.x(), workAreaHeight(hwnd) - rect.y() - rect.height(), rect.width(), rect.height());
}

w32::RECT toClientRect(w32::HWND hwnd, const Rectangle& rect)
{
    w32::RECT client{};
    w32::GetClientRect(hwnd, &client);
    w32::RECT out;
    out.left = roundPixel(rect.x());
    out.right = out.left + roundPixel(rect.width());
    // With y up, the rectangle's y is its lower edge, so bottom comes first and top follows from
    // it. In a client area 100 high, y = 10 and height 20 give bottom 90 and top 70.
    out.bottom = (client.bottom - client.top) - roundPixel(rect.y());
    out.top = out.bottom - roundPixel(rect.height());
    return out;
}

w32::RECT toRect(const Rectangle& rect)
{
    w32::RECT out;
    out.left = roundPixel(rect.x());
    out.top = roundPixel(rect.y());
    // Adding the rounded width to the rounded left edge keeps the pixel size the same wherever the
    // rectangle lies.
    out.right = out.left + roundPixel(rect.width());
    out.bottom = out.top + roundPixel(rect.height());
    return out;
}

Rectangle fromRect(const w32::RECT& rect)
{
    return Rectangle(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

int mouseButtonsFromKeys(unsigned keys)
{
    int buttons = 0;
    if (keys & w32::MK_LBUTTON)
        buttons |= ButtonLeft;
    if (keys & w32::MK_MBUTTON)
        buttons |= ButtonMiddle;
    if (keys & w32::MK_RBUTTON)
        buttons |= ButtonRight;
    if (keys & kExtraButton1Key)
        buttons |= ButtonExtra1;
    if (keys & kExtraButton2Key)
        buttons |= ButtonExtra2;
    return buttons;
}

int modifiersFromKeys(unsigned keys)
{
    int modifiers = 0;
    if (keys & w32::MK_SHIFT)
        modifiers |= ModShift;
    if (keys & w32::MK_CONTROL)
        modifiers |= ModCtrl;
    // Mouse messages have no MK_ flag for Alt, so the keyboard state is asked instead. A negative
    // GetKeyState result means the key is down.
    if (w32::GetKeyState(w32::VK_MENU) < 0 || w32::GetKeyState(kRightMenuKey) < 0 || w32::GetKeyState(kLeftMenuKey) < 0)
        modifiers |= ModAlt;
    return modifiers;
}

}  // namespace kyUI
