/*
 * Reports a window's show state and normal rectangle, and puts them back. The getter copies
 * straight from the window record under one lock. The setter takes no lock itself and works
 * through the public calls, in a fixed order: restore, move, then show, so that the rectangle is
 * applied to a restored window and not to a minimised or maximised one.
 */
#include "platform/w32/window/window_placement.h"

#include "platform/w32/core/constants.h"
#include "platform/w32/core/user_state.h"
#include "platform/w32/window/window_calls.h"
#include "platform/w32/window/windows.h"

namespace w32 {

using namespace detail;

BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* placement)
{
    if (!placement || placement->length != sizeof(WINDOWPLACEMENT)) {
        setLastErrorCode(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    UserLock lock;
    Window* w = findWindow(hwnd);
    if (!w) {
        setLastErrorCode(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    placement->flags = 0;
    placement->showCmd = w->minimized ? SW_SHOWMINIMIZED : w->maximized ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
    placement->ptMinPosition = POINT{-1, -1};
    placement->ptMaxPosition = POINT{-1, -1};
    // While maximised, rect holds the enlarged place, so the saved one is reported.
    placement->rcNormalPosition = w->maximized ? w->restoreRect : w->rect;
    return TRUE;
}

BOOL SetWindowPlacement(HWND hwnd, const WINDOWPLACEMENT* placement)
{
    if (!placement || placement->length != sizeof(WINDOWPLACEMENT) || !IsWindow(hwnd)) {
        setLastErrorCode(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Taken before the restore below, which may itself show the window.
    const bool visible = IsWindowVisible(hwnd) != FALSE;
    if (IsIconic(hwnd) || IsZoomed(hwnd))
        ShowWindow(hwnd, SW_RESTORE);
    const RECT& r = placement->rcNormalPosition;
    MoveWindow(hwnd, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
    switch (placement->showCmd) {
    case SW_HIDE:
        ShowWindow(hwnd, SW_HIDE);
        break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
        ShowWindow(hwnd, SW_SHOWMINIMIZED);
        break;
    case SW_SHOWMAXIMIZED:
        ShowWindow(hwnd, SW_SHOWMAXIMIZED);
        break;
    default:
        if (!visible)
            ShowWindow(hwnd, SW_SHOW);
        break;
    }
    return TRUE;
}

}  // namespace w32
