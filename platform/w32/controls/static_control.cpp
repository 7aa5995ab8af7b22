// The "STATIC" class: text drawn with '&' underlining its mnemonic, which
// the dialog manager uses to move to the next control.

#include "platform/w32/controls/static_control.h"
#include "platform/w32/controls/control_state.h"
#include "platform/w32/controls/standard_controls.h"
#include "platform/w32/default_procedure.h"
#include "platform/w32/dialogs/dialogs.h"
#include "platform/w32/messages.h"
#include "platform/w32/painting.h"
#include "platform/w32/system_colors.h"
#include "platform/w32/text.h"
#include "platform/w32/w32.h"
#include "platform/w32/windows.h"

namespace w32::detail {
namespace {

struct Label {
    HFONT font = nullptr;
};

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
    case WM_LBUTTONDOWN:
        if (GetWindowLongPtrW(hwnd, GWL_STYLE) & SS_NOTIFY)
            notifyParent(hwnd, STN_CLICKED);
        return 0;
    case WM_SETTEXT: {
        const LRESULT done = DefWindowProcW(hwnd, message, wParam, lParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        return done;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        const LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE);
        const UINT align = (style & 3) == SS_CENTER ? DT_CENTER : (style & 3) == SS_RIGHT ? DT_RIGHT : DT_LEFT;
        paintControlText(hwnd, WM_CTLCOLORSTATIC, COLOR_BTNFACE, windowText(hwnd),
                         align | DT_WORDBREAK | ((style & SS_NOPREFIX) ? DT_NOPREFIX : 0), 0);
        return 0;
    }
    case WM_NCDESTROY:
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
