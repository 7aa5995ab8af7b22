#pragma once
// Window scroll bars (SB_HORZ, SB_VERT): each window keeps a range, a page,
// a position and a tracking position per bar. A window with the bar's style
// shows it in its frame (frame_scroll_bars.h) while the range is longer than
// the page; showing or hiding a bar changes the client size.

#include "platform/w32/core/types.h"

namespace w32 {

constexpr int SB_HORZ = 0;
constexpr int SB_VERT = 1;
constexpr int SB_CTL = 2;
constexpr int SB_BOTH = 3;

// WM_HSCROLL / WM_VSCROLL codes.
constexpr WORD SB_LINEUP = 0;
constexpr WORD SB_LINEDOWN = 1;
constexpr WORD SB_PAGEUP = 2;
constexpr WORD SB_PAGEDOWN = 3;
constexpr WORD SB_THUMBPOSITION = 4;
constexpr WORD SB_THUMBTRACK = 5;
constexpr WORD SB_TOP = 6;
constexpr WORD SB_BOTTOM = 7;
constexpr WORD SB_ENDSCROLL = 8;

// WM_NCHITTEST's answers over the bars.
constexpr LRESULT HTHSCROLL = 6;
constexpr LRESULT HTVSCROLL = 7;

constexpr UINT SIF_RANGE = 0x0001;
constexpr UINT SIF_PAGE = 0x0002;
constexpr UINT SIF_POS = 0x0004;
constexpr UINT SIF_DISABLENOSCROLL = 0x0008;
constexpr UINT SIF_TRACKPOS = 0x0010;
constexpr UINT SIF_ALL = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;

struct SCROLLINFO {
    UINT cbSize;
    UINT fMask;
    int nMin;
    int nMax;
    UINT nPage;
    int nPos;
    int nTrackPos;
};

// The page is clamped to the range's size and the position to
// nMin .. nMax - max(nPage - 1, 0); answers the new position.
int SetScrollInfo(HWND hwnd, int bar, const SCROLLINFO* info, BOOL redraw);
BOOL GetScrollInfo(HWND hwnd, int bar, SCROLLINFO* info);
BOOL SetScrollRange(HWND hwnd, int bar, int minimum, int maximum, BOOL redraw);
int SetScrollPos(HWND hwnd, int bar, int position, BOOL redraw);
int GetScrollPos(HWND hwnd, int bar);

namespace detail {
// Where the user drags the thumb (a back end or a test moves it).
void setScrollTrackPosition(HWND hwnd, int bar, int position);
// The bar's range, page and position, read with the lock already held;
// false for a window or bar that does not exist.
bool scrollInfoLocked(HWND hwnd, int bar, SCROLLINFO* info);
}  // namespace detail

}  // namespace w32
