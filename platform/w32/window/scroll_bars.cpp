/*
 * Keeps the range, page, position and tracking position of window scroll bars in one map, read and
 * written under the user lock. SetScrollRange and SetScrollPos build a SCROLLINFO and go through
 * SetScrollInfo, which clamps the values, compares whether the bar shows before and after, and
 * then changes the frame or asks for a repaint. A bar that was never set reads as zeros.
 * scrollInfoLocked serves callers that already hold the lock, so it takes none itself.
 */
#include "platform/w32/window/scroll_bars.h"

#include "platform/w32/core/constants.h"
#include "platform/w32/core/messages.h"
#include "platform/w32/core/user_state.h"
#include "platform/w32/input/message_queue.h"
#include "platform/w32/window/frame_scroll_bars.h"
#include "platform/w32/window/window_calls.h"
#include "platform/w32/window/windows.h"

#include <algorithm>
#include <map>
#include <utility>

namespace w32 {

using namespace detail;

namespace {

struct BarState {
    int minimum = 0;
    int maximum = 0;
    UINT page = 0;
    int position = 0;
    int trackPosition = 0;
};

// Keyed by handle: a handle is never reused, so a destroyed window's bars
// cannot turn up on another window.
std::map<std::pair<HWND, int>, BarState>& bars()
{
    static std::map<std::pair<HWND, int>, BarState> all;
    return all;
}

// SB_CTL and SB_BOTH are refused: a call names exactly one bar of an existing window.
bool validBar(HWND hwnd, int bar) { return (bar == SB_HORZ || bar == SB_VERT) && findWindow(hwnd); }

void clampBar(BarState& state)
{
    // Counted in 64 bits because the full int range overflows an int. 0 .. 399 gives 400; a
    // reversed range gives zero or less and forces the page to 0.
    const long long span = static_cast<long long>(state.maximum) - state.minimum + 1;
    if (span <= 0)
        state.page = 0;
    else if (state.page > span)
        state.page = static_cast<UINT>(span);
    // For 0 .. 399 with a page of 200 this is 399 - 199 = 200; a page of 0 or 1 leaves the maximum
    // itself. The outer max keeps the upper bound from falling below the minimum, which std::clamp
    // requires.
    const long long highest = std::max<long long>(
        state.minimum, state.maximum - std::max<long long>(static_cast<long long>(state.page) - 1, 0));
    state.position = static_cast<int>(std::clamp<long long>(state.position, state.minimum, highest));
}

}  // namespace

int SetScrollInfo(HWND hwnd, int bar, const SCROLLINFO* info, BOOL redraw)
{
    bool wasShown = false;
    bool nowShown = false;
    int position = 0;
    {
        // The lock ends with this block, so SetWindowPos and SendMessageW below run after it is
        // let go.
        UserLock lock;
        if (!info || !validBar(hwnd, bar)) {
            setLastErrorCode(ERROR_INVALID_PARAMETER);
            return 0;
        }
        const Window* w = findWindow(hwnd);
        // Must be read before the state changes; the second reading, after clamping, tells whether
        // the bar came or went.
        wasShown = frameScrollBarShownLocked(w, bar);
        BarState& state = bars()[{hwnd, bar}];
        if (info->fMask & SIF_RANGE) {
            state.minimum = info->nMin;
            state.maximum = info->nMax;
        }
        if (info->fMask & SIF_PAGE)
            state.page = info->nPage;
        if (info->fMask & SIF_POS)
            state.position = info->nPos;
        clampBar(state);
        // Any successful call resets the tracking position, even one that sets just the range or
        // page.
        state.trackPosition = state.position;
        position = state.position;
        nowShown = frameScrollBarShownLocked(w, bar);
    }
    // A bar that comes or goes changes the frame, and with it the client
    // area; the frame change draws the bars again.
    if (wasShown != nowShown)
        SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    else if (redraw && nowShown)
        SendMessageW(hwnd, WM_NCPAINT, 1, 0);
    return position;
}

BOOL GetScrollInfo(HWND hwnd, int bar, SCROLLINFO* info)
{
    UserLock lock;
    if (!info || !validBar(hwnd, bar)) {
        setLastErrorCode(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const BarState& state = bars()[{hwnd, bar}];
    if (info->fMask & SIF_RANGE) {
        info->nMin = state.minimum;
        info->nMax = state.maximum;
    }
    if (info->fMask & SIF_PAGE)
        info->nPage = state.page;
    if (info->fMask & SIF_POS)
        info->nPos = state.position;
    if (info->fMask & SIF_TRACKPOS)
        info->nTrackPos = state.trackPosition;
    return TRUE;
}

BOOL SetScrollRange(HWND hwnd, int bar, int minimum, int maximum, BOOL redraw)
{
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE, minimum, maximum, 0, 0, 0};
    SetScrollInfo(hwnd, bar, &info, redraw);
    // SetScrollInfo answers a position, and 0 is a valid one, so success is judged by checking the
    // bar again.
    UserLock lock;
    return validBar(hwnd, bar) ? TRUE : FALSE;
}

int SetScrollPos(HWND hwnd, int bar, int position, BOOL redraw)
{
    const int previous = GetScrollPos(hwnd, bar);
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, position, 0};
    SetScrollInfo(hwnd, bar, &info, redraw);
    return previous;
}

int GetScrollPos(HWND hwnd, int bar)
{
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, 0, 0};
    return GetScrollInfo(hwnd, bar, &info) ? info.nPos : 0;
}

bool detail::scrollInfoLocked(HWND hwnd, int bar, SCROLLINFO* info)
{
    if (!info || !validBar(hwnd, bar))
        return false;
    // Looks up without inserting, unlike the [] used elsewhere. Every value is filled in whatever
    // fMask says, and no error code is set on failure.
    const auto found = bars().find({hwnd, bar});
    const BarState state = found == bars().end() ? BarState() : found->second;
    info->nMin = state.minimum;
    info->nMax = state.maximum;
    info->nPage = state.page;
    info->nPos = state.position;
    info->nTrackPos = state.trackPosition;
    return true;
}

void detail::setScrollTrackPosition(HWND hwnd, int bar, int position)
{
    UserLock lock;
    if (validBar(hwnd, bar))
        bars()[{hwnd, bar}].trackPosition = position;
}

}  // namespace w32
