#include "platform/w32/controls/control_state.h"

#include "platform/w32/controls/dialog_controls.h"
#include "platform/w32/core/constants.h"
#include "platform/w32/core/messages.h"
#include "platform/w32/gdi/dc.h"
#include "platform/w32/gdi/gdi_objects.h"
#include "platform/w32/gdi/painting.h"
#include "platform/w32/gdi/primitives.h"
#include "platform/w32/gdi/system_colors.h"
#include "platform/w32/input/input.h"
#include "platform/w32/input/message_queue.h"
#include "platform/w32/text/text.h"
#include "platform/w32/window/classes.h"
#include "platform/w32/window/default_procedure.h"
#include "platform/w32/window/windows.h"

#include <vector>

namespace w32::detail {

void* controlStateSlot(HWND hwnd) { return reinterpret_cast<void*>(GetWindowLongPtrW(hwnd, 0)); }

void setControlStateSlot(HWND hwnd, void* state) { SetWindowLongPtrW(hwnd, 0, reinterpret_cast<LONG_PTR>(state)); }

void registerControlClass(LPCWSTR name, WNDPROC procedure)
{
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = procedure;
    wc.cbWndExtra = sizeof(void*);
    wc.lpszClassName = name;
    RegisterClassExW(&wc);
}

void notifyParent(HWND control, WORD code)
{
    if (HWND parent = GetParent(control))
        SendMessageW(parent, WM_COMMAND, MAKEWPARAM(static_cast<int>(GetWindowLongPtrW(control, GWLP_ID)), code),
                     reinterpret_cast<LPARAM>(control));
}

std::u16string windowText(HWND hwnd)
{
    std::vector<char16_t> buffer(static_cast<std::size_t>(GetWindowTextLengthW(hwnd)) + 1);
    GetWindowTextW(hwnd, buffer.data(), static_cast<int>(buffer.size()));
    return buffer.data();
}

HBRUSH controlBackground(HWND control, HDC hdc, UINT colourMessage, int fallbackColour)
{
    HBRUSH brush = nullptr;
    if (HWND parent = GetParent(control))
        brush = reinterpret_cast<HBRUSH>(
            SendMessageW(parent, colourMessage, reinterpret_cast<WPARAM>(hdc), reinterpret_cast<LPARAM>(control)));
    return brush ? brush : GetSysColorBrush(fallbackColour);
}

void paintControlText(HWND control, UINT colourMessage, int fallbackColour, const std::u16string& text, UINT format,
                      int inset, int indent, int lift)
{
    PAINTSTRUCT paint{};
    HDC hdc = BeginPaint(control, &paint);
    if (!hdc)
        return;
    RECT client{};
    GetClientRect(control, &client);
    SetTextColor(hdc, GetSysColor(IsWindowEnabled(control) ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
    SetBkMode(hdc, TRANSPARENT);
    FillRect(hdc, &client, controlBackground(control, hdc, colourMessage, fallbackColour));
    HGDIOBJ oldFont = nullptr;
    if (auto font = reinterpret_cast<HGDIOBJ>(SendMessageW(control, WM_GETFONT, 0, 0)))
        oldFont = SelectObject(hdc, font);
    RECT area{client.left + inset + indent, client.top + inset - lift, client.right - inset, client.bottom - inset};
    DrawTextW(hdc, text.c_str(), static_cast<int>(text.size()), &area, format);
    if (oldFont)
        SelectObject(hdc, oldFont);
    EndPaint(control, &paint);
}

void drawFocusFrame(HDC hdc, const RECT& r)
{
    const COLORREF ink = GetSysColor(COLOR_WINDOWTEXT);
    for (int x = r.left; x < r.right; x += 2) {
        SetPixel(hdc, x, r.top, ink);
        SetPixel(hdc, x, r.bottom - 1, ink);
    }
    for (int y = r.top; y < r.bottom; y += 2) {
        SetPixel(hdc, r.left, y, ink);
        SetPixel(hdc, r.right - 1, y, ink);
    }
}

}  // namespace w32::detail
