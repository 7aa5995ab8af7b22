// The "BUTTON" class: clicks by mouse, space bar or BM_CLICK notify the
// parent; automatic check boxes and radio buttons change their own check.

#include "platform/w32/controls/buttons.h"
#include "platform/w32/controls/control_state.h"
#include "platform/w32/controls/dialog_controls.h"
#include "platform/w32/controls/standard_controls.h"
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
#include "platform/w32/window/default_procedure.h"
#include "platform/w32/window/windows.h"

namespace w32::detail {
namespace {

struct Button {
    HFONT font = nullptr;
    WPARAM check = BST_UNCHECKED;
    bool pushed = false;
};

DWORD kindOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE)) & BS_TYPEMASK; }

bool isRadio(DWORD kind) { return kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON; }

void setCheck(HWND hwnd, WPARAM check)
{
    Button* b = controlState<Button>(hwnd);
    if (b->check != check) {
        b->check = check;
        InvalidateRect(hwnd, nullptr, TRUE);
    }
}

// An automatic radio button checks itself and clears the others of its group.
void checkRadio(HWND hwnd)
{
    for (HWND other : dialogGroupOf(hwnd))
        if (other != hwnd && kindOf(other) == BS_AUTORADIOBUTTON)
            SendMessageW(other, BM_SETCHECK, BST_UNCHECKED, 0);
    setCheck(hwnd, BST_CHECKED);
}

void click(HWND hwnd)
{
    const DWORD kind = kindOf(hwnd);
    const WPARAM check = controlState<Button>(hwnd)->check;
    if (kind == BS_AUTOCHECKBOX)
        setCheck(hwnd, check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
    else if (kind == BS_AUTO3STATE)
        setCheck(hwnd, (check + 1) % 3);
    else if (kind == BS_AUTORADIOBUTTON)
        checkRadio(hwnd);
    notifyParent(hwnd, BN_CLICKED);
}

// The side of a check box's square and a radio button's circle.
constexpr int kBoxSide = 12;

// A group box is transparent: it draws a frame around the controls it
// groups with its caption on the frame's top edge, and leaves its inside to
// the dialog and to those controls. The caption starts this far in from the
// frame's left edge and has this much room on each side.
constexpr int kCaptionIndent = 8;
constexpr int kCaptionGap = 2;

void paintGroupBox(HWND hwnd)
{
    PAINTSTRUCT ps{};
    HDC hdc = BeginPaint(hwnd, &ps);
    if (!hdc)
        return;
    RECT client{};
    GetClientRect(hwnd, &client);
    HGDIOBJ oldFont = nullptr;
    if (auto font = reinterpret_cast<HGDIOBJ>(SendMessageW(hwnd, WM_GETFONT, 0, 0)))
        oldFont = SelectObject(hdc, font);
    const std::u16string text = windowText(hwnd);
    RECT caption{client.left + kCaptionIndent + kCaptionGap, client.top, client.right, client.bottom};
    DrawTextW(hdc, text.c_str(), static_cast<int>(text.size()), &caption, DT_LEFT | DT_SINGLELINE | DT_CALCRECT);
    // The frame's top edge runs through the middle of the caption.
    const int captionHeight = text.empty() ? 0 : static_cast<int>(caption.bottom - caption.top);
    const RECT frame{client.left, client.top + captionHeight / 2, client.right, client.bottom};
    FrameRect(hdc, &frame, GetSysColorBrush(COLOR_BTNSHADOW));
    if (!text.empty()) {
        const RECT behind{caption.left - kCaptionGap, caption.top, caption.right + kCaptionGap, caption.bottom};
        FillRect(hdc, &behind, controlBackground(hwnd, hdc, WM_CTLCOLORSTATIC, COLOR_BTNFACE));
        SetTextColor(hdc, GetSysColor(IsWindowEnabled(hwnd) ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
        SetBkMode(hdc, TRANSPARENT);
        DrawTextW(hdc, text.c_str(), static_cast<int>(text.size()), &caption, DT_LEFT | DT_SINGLELINE);
    }
    if (oldFont)
        SelectObject(hdc, oldFont);
    EndPaint(hwnd, &ps);
}

// A group box's old caption is painted over by what lies beneath it: the
// parent and the controls there draw that area again.
void redrawBeneath(HWND hwnd)
{
    const HWND parent = GetParent(hwnd);
    RECT area{};
    if (!parent || !GetWindowRect(hwnd, &area))
        return;
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&area), 2);
    RedrawWindow(parent, &area, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void paint(HWND hwnd)
{
    const DWORD kind = kindOf(hwnd);
    if (kind == BS_GROUPBOX) {
        paintGroupBox(hwnd);
        return;
    }
    Button* b = controlState<Button>(hwnd);
    if (kind == BS_OWNERDRAW) {
        PAINTSTRUCT ps{};
        HDC hdc = BeginPaint(hwnd, &ps);
        DRAWITEMSTRUCT item{
            ODT_BUTTON, static_cast<UINT>(GetWindowLongPtrW(hwnd, GWLP_ID)), 0, ODA_DRAWENTIRE, 0, hwnd, hdc, {}, 0};
        GetClientRect(hwnd, &item.rcItem);
        item.itemState = (b->pushed ? ODS_SELECTED : 0) | (IsWindowEnabled(hwnd) ? 0 : ODS_DISABLED) |
                         (GetFocus() == hwnd ? ODS_FOCUS : 0);
        SendMessageW(GetParent(hwnd), WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
        EndPaint(hwnd, &ps);
        return;
    }
    const bool push = kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON;
    const UINT format = push ? DT_CENTER | DT_VCENTER | DT_SINGLELINE : DT_LEFT | DT_VCENTER | DT_SINGLELINE;
    // A check box's or radio button's label starts right of its square.
    const bool boxed = !push;
    // A pushed button looks pressed in: a darker face, its caption a pixel
    // to the right, and a dark frame.
    const bool pressedIn = push && b->pushed;
    const int indent = boxed ? kBoxSide + 4 : pressedIn ? 2 : 0;
    paintControlText(hwnd, push ? WM_CTLCOLORBTN : WM_CTLCOLORSTATIC, pressedIn ? COLOR_BTNSHADOW : COLOR_BTNFACE,
                     windowText(hwnd), format, push ? 2 : 0, indent);
    // The frame, box or circle over the text's background.
    HDC hdc = GetDC(hwnd);
    RECT client{};
    GetClientRect(hwnd, &client);
    HGDIOBJ oldBrush = SelectObject(hdc, GetStockObject(NULL_BRUSH));
    if (pressedIn)
        FrameRect(hdc, &client, GetSysColorBrush(COLOR_WINDOWTEXT));
    else if (push)
        FrameRect(hdc, &client, GetSysColorBrush(kind == BS_DEFPUSHBUTTON ? COLOR_HIGHLIGHT : COLOR_BTNSHADOW));
    else if (isRadio(kind))
        Ellipse(hdc, 0, 2, kBoxSide, 2 + kBoxSide);
    else
        Rectangle(hdc, 0, 2, kBoxSide, 2 + kBoxSide);
    if (boxed && b->check) {
        const RECT mark{3, 5, 9, 11};
        FillRect(hdc, &mark, GetSysColorBrush(b->check == BST_CHECKED ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
    }
    if (GetFocus() == hwnd)
        drawFocusFrame(hdc, push ? RECT{client.left + 3, client.top + 3, client.right - 3, client.bottom - 3}
                                 : RECT{client.left + kBoxSide + 3, client.top, client.right, client.bottom});
    SelectObject(hdc, oldBrush);
    ReleaseDC(hwnd, hdc);
}

// A group box lets the siblings beneath it show through: they are not
// clipped out by it (WS_EX_TRANSPARENT), and it passes the mouse on
// (HTTRANSPARENT).
void markTransparency(HWND hwnd)
{
    const LONG_PTR exStyle = GetWindowLongPtrW(hwnd, GWL_EXSTYLE);
    if (kindOf(hwnd) == BS_GROUPBOX && !(exStyle & WS_EX_TRANSPARENT))
        SetWindowLongPtrW(hwnd, GWL_EXSTYLE, exStyle | LONG_PTR(WS_EX_TRANSPARENT));
}

LRESULT buttonProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NCCREATE:
        markTransparency(hwnd);
        break;
    case WM_NCHITTEST:
        if (kindOf(hwnd) == BS_GROUPBOX)
            return HTTRANSPARENT;
        break;
    case WM_GETDLGCODE: {
        const DWORD kind = kindOf(hwnd);
        if (kind == BS_GROUPBOX)
            return DLGC_STATIC;
        if (kind == BS_DEFPUSHBUTTON)
            return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        if (kind == BS_PUSHBUTTON || kind == BS_OWNERDRAW)
            return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        return DLGC_BUTTON | (isRadio(kind) ? DLGC_RADIOBUTTON : 0);
    }
    case BM_GETCHECK:
        return static_cast<LRESULT>(controlState<Button>(hwnd)->check);
    case BM_SETCHECK:
        setCheck(hwnd, wParam > BST_INDETERMINATE ? BST_CHECKED : wParam);
        return 0;
    case BM_GETSTATE: {
        const Button* b = controlState<Button>(hwnd);
        return static_cast<LRESULT>(b->check) | (b->pushed ? BST_PUSHED : 0) | (GetFocus() == hwnd ? BST_FOCUS : 0);
    }
    case BM_SETSTATE:
        controlState<Button>(hwnd)->pushed = wParam != 0;
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case BM_SETSTYLE: {
        const LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE);
        SetWindowLongPtrW(hwnd, GWL_STYLE, (style & ~LONG_PTR(0xFFFF)) | static_cast<LONG_PTR>(wParam & 0xFFFF));
        markTransparency(hwnd);
        if (lParam)
            InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    }
    case BM_CLICK:
        if (IsWindowEnabled(hwnd))
            click(hwnd);
        return 0;
    case WM_LBUTTONDOWN:
        SetCapture(hwnd);
        SetFocus(hwnd);
        controlState<Button>(hwnd)->pushed = true;
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_LBUTTONUP: {
        Button* b = controlState<Button>(hwnd);
        const bool wasPushed = b->pushed;
        b->pushed = false;
        ReleaseCapture();
        RECT client{};
        GetClientRect(hwnd, &client);
        const int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
        if (wasPushed && x >= client.left && x < client.right && y >= client.top && y < client.bottom)
            click(hwnd);
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    }
    case WM_KEYDOWN:
        if (wParam == VK_SPACE)
            controlState<Button>(hwnd)->pushed = true;
        return 0;
    case WM_KEYUP:
        if (wParam == VK_SPACE && controlState<Button>(hwnd)->pushed) {
            controlState<Button>(hwnd)->pushed = false;
            click(hwnd);
        }
        return 0;
    case WM_SETFONT:
        controlState<Button>(hwnd)->font = reinterpret_cast<HFONT>(wParam);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(controlState<Button>(hwnd)->font);
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_SETTEXT: {
        const LRESULT done = DefWindowProcW(hwnd, message, wParam, lParam);
        if (kindOf(hwnd) == BS_GROUPBOX)
            redrawBeneath(hwnd);
        else
            InvalidateRect(hwnd, nullptr, TRUE);
        return done;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        paint(hwnd);
        return 0;
    case WM_NCDESTROY:
        releaseControlState<Button>(hwnd);
        break;
    default:
        break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

void registerButtonClass() { registerControlClass(u"BUTTON", buttonProcedure); }

}  // namespace w32::detail
