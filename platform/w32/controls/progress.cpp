// The "msctls_progress32" class: a position within a range, kept inside it,
// drawn as a filled part of the bar.

#include "platform/w32/controls/progress.h"
#include "platform/w32/controls/control_state.h"
#include "platform/w32/controls/standard_controls.h"
#include "platform/w32/core/messages.h"
#include "platform/w32/gdi/painting.h"
#include "platform/w32/gdi/primitives.h"
#include "platform/w32/gdi/system_colors.h"
#include "platform/w32/window/default_procedure.h"
#include "platform/w32/window/windows.h"

#include <algorithm>

namespace w32::detail {
namespace {

// A new bar runs from 0 to 100 in steps of 10. The position is kept by moveTo, which needs to run
// after every change of the range.
struct Progress {
    int low = 0;
    int high = 100;
    int position = 0;
    int step = 10;
};

// Sets the position (kept in range) and answers the previous one.
LRESULT moveTo(HWND hwnd, long long position)
{
    Progress* p = controlState<Progress>(hwnd);
    const int previous = p->position;
    // The wide parameter lets callers pass sums beyond int, which are cut here. std::clamp needs
    // its lower bound not above the upper, so a reversed range such as 50 to 20 holds the position
    // at 50.
    p->position = static_cast<int>(std::clamp<long long>(position, p->low, std::max(p->low, p->high)));
    InvalidateRect(hwnd, nullptr, TRUE);
    return previous;
}

LRESULT progressProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    Progress* p = controlState<Progress>(hwnd);
    switch (message) {
    case PBM_SETRANGE:
    case PBM_SETRANGE32: {
        // The old range is packed into two 16-bit halves, so limits beyond that come back cut;
        // PBM_GETRANGE gives them in full.
        const LRESULT previous = MAKELPARAM(p->low, p->high);
        if (message == PBM_SETRANGE) {
            // These halves are read as unsigned, 0 to 65535. Negative limits need PBM_SETRANGE32.
            p->low = LOWORD(static_cast<std::uintptr_t>(lParam));
            p->high = HIWORD(static_cast<std::uintptr_t>(lParam));
        } else {
            p->low = static_cast<int>(wParam);
            p->high = static_cast<int>(lParam);
        }
        // Brings the position into the new range: 80 becomes 50 when the range shrinks to 0 to 50.
        moveTo(hwnd, p->position);
        return previous;
    }
    case PBM_GETRANGE:
        if (auto* range = reinterpret_cast<PBRANGE*>(lParam))
            *range = PBRANGE{p->low, p->high};
        return wParam ? p->low : p->high;
    case PBM_SETPOS:
        return moveTo(hwnd, static_cast<int>(wParam));
    case PBM_DELTAPOS:
        return moveTo(hwnd, static_cast<long long>(p->position) + static_cast<int>(wParam));
    case PBM_SETSTEP: {
        const int previous = p->step;
        p->step = static_cast<int>(wParam);
        return previous;
    }
    case PBM_STEPIT: {
        // Stepping past the end starts again from the bottom.
        long long next = static_cast<long long>(p->position) + p->step;
        // At 95 with a step of 10 and an end of 100, next is 105 and becomes 5. Landing exactly on
        // 100 stays there, and the next step wraps.
        if (next > p->high)
            next = p->low + (next - p->high);
        return moveTo(hwnd, next);
    }
    case PBM_GETPOS:
        return p->position;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps{};
        HDC hdc = BeginPaint(hwnd, &ps);
        RECT client{};
        GetClientRect(hwnd, &client);
        FillRect(hdc, &client, GetSysColorBrush(COLOR_BTNFACE));
        // At least 1, so that an empty or reversed range does not divide by zero.
        const int span = std::max(1, p->high - p->low);
        RECT done = client;
        // Multiplies in 64 bits before dividing, to keep precision without overflow: 200 pixels at
        // position 25 of 0 to 100 fill 50.
        done.right = client.left + static_cast<LONG>(static_cast<long long>(client.right - client.left) *
                                                     (p->position - p->low) / span);
        FillRect(hdc, &done, GetSysColorBrush(COLOR_HIGHLIGHT));
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_NCDESTROY:
        releaseControlState<Progress>(hwnd);
        break;
    default:
        break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

void registerProgressClass() { registerControlClass(u"msctls_progress32", progressProcedure); }

}  // namespace w32::detail
