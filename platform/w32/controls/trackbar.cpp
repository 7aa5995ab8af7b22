// The "msctls_trackbar32" class. Keys and clicks move the thumb within the
// range and tell the parent with WM_HSCROLL (WM_VSCROLL when vertical);
// the TBM_ messages set and read it silently.

#include "platform/w32/controls/trackbar.h"
#include "platform/w32/controls/control_state.h"
#include "platform/w32/controls/dialog_controls.h"
#include "platform/w32/controls/standard_controls.h"
#include "platform/w32/core/constants.h"
#include "platform/w32/core/messages.h"
#include "platform/w32/gdi/painting.h"
#include "platform/w32/gdi/primitives.h"
#include "platform/w32/gdi/system_colors.h"
#include "platform/w32/input/input.h"
#include "platform/w32/input/message_queue.h"
#include "platform/w32/window/default_procedure.h"
#include "platform/w32/window/windows.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace w32::detail {
namespace {

// Keeps a thumb position between low and high for each window and turns keys, wheel notches and
// dragging into new positions. User input runs through key or positionAt into setPosition, which
// clamps and repaints, and then tellParent sends the matching code. The position is stored before
// the parent is told, so a parent that answers with TBM_GETPOS reads the new value. Range messages
// run the old position through setPosition again, which keeps it inside the new range.
struct Trackbar {
    int low = 0;
    int high = 100;
    int position = 0;
    int line = 1;
    int page = 20;
    // Ascending and without duplicates, as TBM_SETTIC inserts them; TBM_GETTIC reads by index.
    std::vector<int> ticks;
    // Set from button down to button up; mouse moves outside that time are ignored.
    bool tracking = false;
};

bool vertical(HWND hwnd) { return (GetWindowLongPtrW(hwnd, GWL_STYLE) & TBS_VERT) != 0; }

// Takes a long long so that callers can add a line or page to a position near the limits of int
// without overflow.
void setPosition(HWND hwnd, long long position)
{
    Trackbar* t = controlState<Trackbar>(hwnd);
    // std::clamp needs its lower bound not above the upper one, which a range set one end at a
    // time can break for a while. With low 50 and high 10 the position becomes 50.
    const int clamped = static_cast<int>(std::clamp<long long>(position, t->low, std::max(t->low, t->high)));
    if (clamped != t->position) {
        t->position = clamped;
        InvalidateRect(hwnd, nullptr, TRUE);
    }
}

void tellParent(HWND hwnd, WORD code)
{
    // The two thumb codes carry the position, the others 0. MAKEWPARAM keeps 16 bits of it, so
    // 70000 arrives as 4464; the window handle in lParam lets the parent ask for the full value.
    const WPARAM position =
        code == TB_THUMBPOSITION || code == TB_THUMBTRACK ? controlState<Trackbar>(hwnd)->position : 0;
    if (HWND parent = GetParent(hwnd))
        SendMessageW(parent, vertical(hwnd) ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, static_cast<int>(position)),
                     reinterpret_cast<LPARAM>(hwnd));
}

// The position under a client point, proportionally along the channel.
int positionAt(HWND hwnd, LPARAM point)
{
    const Trackbar* t = controlState<Trackbar>(hwnd);
    RECT client{};
    GetClientRect(hwnd, &client);
    const bool down = vertical(hwnd);
    // At least 1, as it divides below and a window may have no size.
    const int length = std::max(1, static_cast<int>(down ? client.bottom - 1 : client.right - 1));
    // With the mouse captured, the pointer can be outside the window; such points count as the
    // nearer end.
    const int along = std::clamp(down ? GET_Y_LPARAM(point) : GET_X_LPARAM(point), 0, length);
    // Adding half the length rounds to the nearest position: for a range of 0 to 100 and a length
    // of 200, x 51 gives (5100 + 100) / 200, which is 26.
    return t->low + static_cast<int>((static_cast<long long>(t->high - t->low) * along + length / 2) / length);
}

// Also serves the wheel, which sends it VK_UP or VK_DOWN for each notch.
void key(HWND hwnd, WPARAM virtualKey)
{
    Trackbar* t = controlState<Trackbar>(hwnd);
    WORD code = 0;
    long long target = t->position;
    switch (virtualKey) {
    case VK_LEFT:
    case VK_UP:
        code = TB_LINEUP;
        target -= t->line;
        break;
    case VK_RIGHT:
    case VK_DOWN:
        code = TB_LINEDOWN;
        target += t->line;
        break;
    case VK_PRIOR:
        code = TB_PAGEUP;
        target -= t->page;
        break;
    case VK_NEXT:
        code = TB_PAGEDOWN;
        target += t->page;
        break;
    case VK_HOME:
        code = TB_TOP;
        target = t->low;
        break;
    case VK_END:
        code = TB_BOTTOM;
        target = t->high;
        break;
    default:
        return;
    }
    // The parent gets both codes even when the thumb was already at the end and did not move.
    setPosition(hwnd, target);
    tellParent(hwnd, code);
    tellParent(hwnd, TB_ENDTRACK);
}

void paint(HWND hwnd)
{
    const Trackbar* t = controlState<Trackbar>(hwnd);
    PAINTSTRUCT ps{};
    HDC hdc = BeginPaint(hwnd, &ps);
    RECT client{};
    GetClientRect(hwnd, &client);
    FillRect(hdc, &client, GetSysColorBrush(COLOR_BTNFACE));
    // Guards the division below when the range is empty or reversed.
    const int span = std::max(1, t->high - t->low);
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    RECT channel{0, height / 2 - 2, width, height / 2 + 2};
    FillRect(hdc, &channel, GetSysColorBrush(COLOR_BTNSHADOW));
    // The long long product cannot overflow for wide ranges. With 0 to 100 in a width of 201,
    // position 25 puts the thumb at 50 and the knob from 47 to 53.
    const int thumb = static_cast<int>(static_cast<long long>(width - 1) * (t->position - t->low) / span);
    RECT knob{thumb - 3, 0, thumb + 3, height};
    // A disabled trackbar's thumb is greyed, as its label is.
    FillRect(hdc, &knob, GetSysColorBrush(IsWindowEnabled(hwnd) ? COLOR_HIGHLIGHT : COLOR_GRAYTEXT));
    if (GetFocus() == hwnd)
        drawFocusFrame(hdc, client);
    EndPaint(hwnd, &ps);
}

LRESULT trackbarProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    Trackbar* t = controlState<Trackbar>(hwnd);
    switch (message) {
    case WM_GETDLGCODE:
        // Without this a dialog would use the arrow keys to move the focus.
        return DLGC_WANTARROWS;
    case TBM_GETPOS:
        return t->position;
    case TBM_GETRANGEMIN:
        return t->low;
    case TBM_GETRANGEMAX:
        return t->high;
    case TBM_SETPOS:
        setPosition(hwnd, static_cast<int>(lParam));
        return 0;
    case TBM_SETRANGE:
        // Both ends are signed 16-bit values, so a low word of 0xFFF6 means -10. Wider ranges need
        // TBM_SETRANGEMIN and TBM_SETRANGEMAX.
        t->low = static_cast<SHORT>(LOWORD(static_cast<std::uintptr_t>(lParam)));
        t->high = static_cast<SHORT>(HIWORD(static_cast<std::uintptr_t>(lParam)));
        setPosition(hwnd, t->position);
        return 0;
    case TBM_SETRANGEMIN:
        t->low = static_cast<int>(lParam);
        setPosition(hwnd, t->position);
        return 0;
    case TBM_SETRANGEMAX:
        t->high = static_cast<int>(lParam);
        setPosition(hwnd, t->position);
        return 0;
    case TBM_SETTIC: {
        const int tick = static_cast<int>(lParam);
        if (tick < t->low || tick > t->high)
            return FALSE;
        // A tick that is there already still answers TRUE but is not stored again.
        if (std::find(t->ticks.begin(), t->ticks.end(), tick) == t->ticks.end())
            t->ticks.insert(std::upper_bound(t->ticks.begin(), t->ticks.end(), tick), tick);
        return TRUE;
    }
    case TBM_GETTIC:
        // wParam is unsigned, so a negative index also lies past the end and gives -1.
        return wParam < t->ticks.size() ? t->ticks[wParam] : -1;
    case TBM_CLEARTICS:
        t->ticks.clear();
        return 0;
    case TBM_GETNUMTICS:
        // The first and last ticks are always there.
        return (GetWindowLongPtrW(hwnd, GWL_STYLE) & TBS_NOTICKS) ? 0 : static_cast<LRESULT>(t->ticks.size() + 2);
    case TBM_SETPAGESIZE: {
        const int previous = t->page;
        t->page = static_cast<int>(lParam);
        return previous;
    }
    case TBM_GETPAGESIZE:
        return t->page;
    case TBM_SETLINESIZE: {
        const int previous = t->line;
        t->line = static_cast<int>(lParam);
        return previous;
    }
    case TBM_GETLINESIZE:
        return t->line;
    case WM_KEYDOWN:
        key(hwnd, wParam);
        return 0;
    case WM_MOUSEWHEEL: {
        // Each notch away from the user is a line up, each towards a line down.
        const int notches = GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA;
        // A delta of 240 makes two separate line steps, each with its own line and end codes to
        // the parent.
        for (int i = 0; i < std::abs(notches); ++i)
            key(hwnd, notches > 0 ? VK_UP : VK_DOWN);
        return 0;
    }
    case WM_ENABLE:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_LBUTTONDOWN:
        SetFocus(hwnd);
        // Capture keeps moves and the button release coming when the pointer leaves the window in
        // mid-drag.
        SetCapture(hwnd);
        t->tracking = true;
        setPosition(hwnd, positionAt(hwnd, lParam));
        tellParent(hwnd, TB_THUMBTRACK);
        return 0;
    case WM_MOUSEMOVE:
        if (t->tracking) {
            setPosition(hwnd, positionAt(hwnd, lParam));
            tellParent(hwnd, TB_THUMBTRACK);
        }
        return 0;
    case WM_LBUTTONUP:
        if (t->tracking) {
            // Cleared before the parent is told, so a move handled during those calls no longer
            // drags the thumb.
            t->tracking = false;
            ReleaseCapture();
            tellParent(hwnd, TB_THUMBPOSITION);
            tellParent(hwnd, TB_ENDTRACK);
        }
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        paint(hwnd);
        return 0;
    case WM_NCDESTROY:
        // The state is gone after this, so the code leaves the switch for the default procedure
        // without touching t again.
        releaseControlState<Trackbar>(hwnd);
        break;
    default:
        break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

void registerTrackbarClass() { registerControlClass(u"msctls_trackbar32", trackbarProcedure); }

}  // namespace w32::detail
