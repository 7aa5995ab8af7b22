// The "STATIC" class: text drawn with '&' underlining its mnemonic, which
// the dialog manager uses to move to the next control, an icon, or the
// parent's own drawing.

#include "platform/w32/controls/static_control.h"
#include "platform/w32/controls/buttons.h"
#include "platform/w32/controls/control_state.h"
#include "platform/w32/controls/dialog_controls.h"
#include "platform/w32/controls/standard_controls.h"
#include "platform/w32/core/constants.h"
#include "platform/w32/core/messages.h"
#include "platform/w32/gdi/gdi_objects.h"
#include "platform/w32/gdi/painting.h"
#include "platform/w32/gdi/primitives.h"
#include "platform/w32/gdi/system_colors.h"
#include "platform/w32/input/input.h"
#include "platform/w32/input/message_queue.h"
#include "platform/w32/text/text.h"
#include "platform/w32/window/default_procedure.h"
#include "platform/w32/window/icons.h"
#include "platform/w32/window/windows.h"

namespace w32::detail {
namespace {

// Per-window state. Both handles are only borrowed: nothing here destroys the font or the icon, so
// whoever set them keeps that duty.
struct Label {
    HFONT font = nullptr;
    HICON icon = nullptr;
};

// The type is a number within the masked bits, not a flag, so it has to be compared whole.
bool showsIcon(HWND hwnd) { return (GetWindowLongPtrW(hwnd, GWL_STYLE) & SS_TYPEMASK) == SS_ICON; }

// The control takes the icon's size, as an icon label is placed by its corner.
LRESULT setIcon(HWND hwnd, HICON icon)
{
    Label* label = controlState<Label>(hwnd);
    const HICON previous = label->icon;
    label->icon = icon;
    ICONINFO info{};
    // With a null icon the control keeps its size and is only repainted, which clears the old
    // picture.
    if (icon && GetIconInfo(icon, &info)) {
        BITMAP bitmap{};
        // An icon without a colour bitmap stacks its two masks in one bitmap of double height, so
        // a 32 by 64 mask means a 32 by 32 icon.
        if (GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap))
            SetWindowPos(hwnd, nullptr, 0, 0, bitmap.bmWidth, info.hbmColor ? bitmap.bmHeight : bitmap.bmHeight / 2,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        // GetIconInfo makes new bitmaps that the caller must delete, or each icon set would leak
        // them.
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
    }
    InvalidateRect(hwnd, nullptr, TRUE);
    // The replaced icon goes back to the sender, undestroyed, as STM_SETICON promises.
    return reinterpret_cast<LRESULT>(previous);
}

void paintIcon(HWND hwnd)
{
    PAINTSTRUCT paint{};
    const HDC hdc = BeginPaint(hwnd, &paint);
    if (!hdc)
        return;
    RECT client{};
    GetClientRect(hwnd, &client);
    // The background is filled here because WM_ERASEBKGND leaves it alone; without this an earlier
    // icon would show through.
    FillRect(hdc, &client, controlBackground(hwnd, hdc, WM_CTLCOLORSTATIC, COLOR_BTNFACE));
    if (const HICON icon = controlState<Label>(hwnd)->icon)
        DrawIconEx(hdc, 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL);
    EndPaint(hwnd, &paint);
}

// The parent draws the whole control; the label paints nothing of its own.
void paintByParent(HWND hwnd)
{
    PAINTSTRUCT paint{};
    const HDC hdc = BeginPaint(hwnd, &paint);
    if (!hdc)
        return;
    DRAWITEMSTRUCT item{ODT_STATIC,
                        static_cast<UINT>(GetWindowLongPtrW(hwnd, GWLP_ID)),
                        0,
                        ODA_DRAWENTIRE,
                        IsWindowEnabled(hwnd) ? 0u : ODS_DISABLED,
                        hwnd,
                        hdc,
                        {},
                        0};
    GetClientRect(hwnd, &item.rcItem);
    // SendMessageW returns only after the parent has drawn, so the structure on the stack and the
    // paint DC stay valid for the whole call.
    SendMessageW(GetParent(hwnd), WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
    EndPaint(hwnd, &paint);
}

// Messages that need the label's state or its own drawing are handled here; the rest reach
// DefWindowProcW, which also stores the window text.
LRESULT staticProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    case WM_SETFONT:
        controlState<Label>(hwnd)->font = reinterpret_cast<HFONT>(wParam);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(controlState<Label>(hwnd)->font);
    case STM_SETICON:
        return setIcon(hwnd, reinterpret_cast<HICON>(wParam));
    case STM_GETICON:
        return reinterpret_cast<LRESULT>(controlState<Label>(hwnd)->icon);
    // A click is reported only with SS_NOTIFY, but the message is consumed either way.
    case WM_LBUTTONDOWN:
        if (GetWindowLongPtrW(hwnd, GWL_STYLE) & SS_NOTIFY)
            notifyParent(hwnd, STN_CLICKED);
        return 0;
    case WM_SETTEXT: {
        // The default procedure stores the new text first, so the repaint asked for next shows it.
        const LRESULT done = DefWindowProcW(hwnd, message, wParam, lParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        return done;
    }
    case WM_ERASEBKGND:
        // Claims the background as erased, leaving it to the WM_PAINT branches and avoiding a
        // flicker between erasing and drawing.
        return 1;
    case WM_PAINT: {
        if (showsIcon(hwnd)) {
            paintIcon(hwnd);
            return 0;
        }
        // This test and the icon test must come before the alignment below, which looks at two
        // bits only: SS_OWNERDRAW, 0x0D, would pass there for SS_CENTER.
        if ((GetWindowLongPtrW(hwnd, GWL_STYLE) & SS_TYPEMASK) == SS_OWNERDRAW) {
            paintByParent(hwnd);
            return 0;
        }
        const LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE);
        const UINT align = (style & 3) == SS_CENTER ? DT_CENTER : (style & 3) == SS_RIGHT ? DT_RIGHT : DT_LEFT;
        paintControlText(hwnd, WM_CTLCOLORSTATIC, COLOR_BTNFACE, windowText(hwnd),
                         align | DT_WORDBREAK | ((style & SS_NOPREFIX) ? DT_NOPREFIX : 0), 0);
        return 0;
    }
    case WM_NCDESTROY:
        // This is the last message a window gets, so the state can go now; the default procedure
        // still runs afterwards.
        releaseControlState<Label>(hwnd);
        break;
    default:
        break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

void registerStaticClass() { registerControlClass(u"STATIC", staticProcedure); }

}  // namespace w32::detail
