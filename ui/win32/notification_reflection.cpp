/*
 * Finds the control that a parent's notification came from and sends the message back to it,
 * shifted by kReflectedBase. defaultReflectionResult() takes the shift off again for a control
 * without an answer of its own.
 */
#include "ui/win32/notification_reflection.h"

#include "platform/w32/dialogs/property_sheets.h"
#include "platform/w32/w32.h"

namespace kyUI {

bool reflectNotification(w32::UINT message, w32::WPARAM wParam, w32::LPARAM lParam, w32::LRESULT* result)
{
    w32::HWND control = nullptr;
    switch (message) {
    case w32::WM_COMMAND:
    case w32::WM_CTLCOLORMSGBOX:
    case w32::WM_CTLCOLOREDIT:
    case w32::WM_CTLCOLORLISTBOX:
    case w32::WM_CTLCOLORBTN:
    case w32::WM_CTLCOLORDLG:
    case w32::WM_CTLCOLORSCROLLBAR:
    case w32::WM_CTLCOLORSTATIC:
        // WM_COMMAND from a menu or an accelerator has a zero lParam, so it counts as not
        // reflected below.
        control = reinterpret_cast<w32::HWND>(lParam);
        break;
    case w32::WM_NOTIFY:
        if (lParam)
            control = reinterpret_cast<const w32::NMHDR*>(lParam)->hwndFrom;
        break;
    default:
        return false;
    }
    if (!control || !w32::IsWindow(control))
        return false;
    *result = w32::SendMessageW(control, kReflectedBase + message, wParam, lParam);
    return true;
}

w32::LRESULT defaultReflectionResult(w32::HWND control, w32::UINT message, w32::WPARAM wParam, w32::LPARAM lParam)
{
    // For example, 0x2133 becomes 0x0133 again, which is WM_CTLCOLOREDIT.
    return w32::DefWindowProcW(control, message - kReflectedBase, wParam, lParam);
}

}  // namespace kyUI
