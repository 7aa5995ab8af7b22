/*
 * Works out where a window's own scroll bars lie, draws them and turns presses on them into scroll
 * messages. Painting, hit testing and dragging all take their geometry from layOut, so what is
 * drawn and what is hit agree. Functions ending in Locked count on the caller holding the user
 * lock; the others take it themselves, copy what they need and let it go before they draw or send.
 * Bar rectangles are in window coordinates, so a screen point is first shifted by the window's top
 * left corner.
 */
#include "platform/w32/window/frame_scroll_bars.h"

#include "platform/w32/core/constants.h"
#include "platform/w32/core/messages.h"
#include "platform/w32/core/user_state.h"
#include "platform/w32/gdi/dc.h"
#include "platform/w32/gdi/gdi_objects.h"
#include "platform/w32/gdi/painting.h"
#include "platform/w32/gdi/primitives.h"
#include "platform/w32/input/input.h"
#include "platform/w32/input/message_queue.h"
#include "platform/w32/window/scroll_bars.h"
#include "platform/w32/window/windows.h"

#include <algorithm>
#include <vector>

namespace w32::detail {

namespace {

// The thickness of a bar and the side of its arrow buttons.
constexpr int kThickness = 17;
// A thumb never gets shorter than this.
constexpr int kShortestThumb = 8;

constexpr COLORREF kTroughColor = RGB(240, 240, 240);
constexpr COLORREF kButtonColor = RGB(229, 229, 229);
constexpr COLORREF kThumbColor = RGB(194, 194, 194);
constexpr COLORREF kArrowColor = RGB(96, 96, 96);

DWORD styleOf(int bar) { return bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL; }

// The arrow buttons and the thumb along a bar of the given length, from the
// bar's start. Without room for a thumb its length is 0.
struct BarLayout {
    int arrow = 0;  // each arrow button's length
    int thumbStart = 0;
    int thumbLength = 0;
};

BarLayout layOut(int length, const SCROLLINFO& info)
{
    BarLayout layout;
    // A bar too short for two full buttons is split between them: a length of 20 gives two buttons
    // of 10 and no track.
    layout.arrow = std::min(kThickness, length / 2);
    const int track = length - 2 * layout.arrow;
    // Both ends of the range count, so 0 to 99 spans 100. The sum is done in 64 bits because nMax
    // - nMin can overflow an int.
    const long long span = static_cast<long long>(info.nMax) - info.nMin + 1;
    if (span <= 0 || track <= 0)
        return layout;
    // The thumb takes the page's share of the track. A bar of 234 has a track of 200; with range 0
    // to 99 and page 20 the thumb is 200 * 20 / 100 = 40 long. Without a page it is as long as the
    // bar is thick.
    long long thumb = info.nPage ? static_cast<long long>(info.nPage) * track / span : kThickness;
    thumb = std::max<long long>(thumb, kShortestThumb);
    // Even the shortest thumb may not fit, as on a track of 6; the arrows are then kept and the
    // thumb length stays 0.
    if (thumb > track)
        return layout;
    // The position moves only until the page reaches the range's end, so the page is taken off the
    // span, with 0 counted as 1. In the example above the travel is 80, and position 40 puts the
    // thumb 40 * 160 / 80 = 80 into the track, at 97 from the bar's start.
    const long long travel = span - std::max<long long>(info.nPage, 1);
    const long long offset =
        travel > 0 ? (static_cast<long long>(info.nPos) - info.nMin) * (track - thumb) / travel : 0;
    layout.thumbLength = static_cast<int>(thumb);
    // A position outside the reachable range still leaves the thumb inside the track.
    layout.thumbStart = layout.arrow + static_cast<int>(std::clamp<long long>(offset, 0, track - thumb));
    return layout;
}

// A shown bar lies just outside the client area, along its right or bottom edge. A hidden one
// gives an empty rectangle, which inside() rejects for every point, so callers need no separate
// test.
RECT barRectLocked(const Window* w, int bar)
{
    if (!frameScrollBarShownLocked(w, bar))
        return RECT{0, 0, 0, 0};
    const RECT& c = w->client;
    return bar == SB_VERT ? RECT{c.right, c.top, c.right + kThickness, c.bottom}
                          : RECT{c.left, c.bottom, c.right, c.bottom + kThickness};
}

bool inside(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

// A bar's rectangle (window coordinates), its window's rectangle on the
// screen and the bar's range, page and position, read under the lock.
struct BarPlace {
    RECT bar{};
    RECT window{};
    SCROLLINFO info{};
};

// Copies everything in one hold of the lock, so the bar, the window and the scroll values belong
// together and stay usable after it is released. False when the window or its scroll information
// is not found.
bool placeOf(HWND hwnd, int bar, BarPlace* place)
{
    UserLock lock;
    const Window* w = findWindow(hwnd);
    if (!w || !scrollInfoLocked(hwnd, bar, &place->info))
        return false;
    place->bar = barRectLocked(w, bar);
    place->window = windowRectOnScreen(w);
    return true;
}

void fill(HDC dc, const RECT& r, COLORREF color)
{
    const HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

// A solid triangle of four rows pointing along or against the bar, drawn a
// row at a time so its pixels are exact.
void drawArrow(HDC dc, const RECT& button, bool vertical, bool towardsStart)
{
    const int cx = (button.left + button.right) / 2;
    const int cy = (button.top + button.bottom) / 2;
    for (int row = 0; row < 4; ++row) {
        // Row 0 is the tip.
        const int along = towardsStart ? row - 2 : 1 - row;
        // Row n is 2n + 1 pixels wide: 1, 3, 5 and 7. Towards the start the rows lie at -2 to 1
        // from the centre, the other way at 1 down to -2, so the tip always leads.
        const RECT r = vertical ? RECT{cx - row, cy + along, cx + row + 1, cy + along + 1}
                                : RECT{cx + along, cy - row, cx + along + 1, cy + row + 1};
        fill(dc, r, kArrowColor);
    }
}

void paintBar(HDC dc, const RECT& r, bool vertical, const SCROLLINFO& info)
{
    const int start = vertical ? r.top : r.left;
    const int length = vertical ? r.bottom - r.top : r.right - r.left;
    const BarLayout layout = layOut(length, info);
    // Turns a stretch along the bar into a rectangle over its full thickness, so the rest of the
    // painting need not care about direction.
    auto part = [&](int from, int to) {
        return vertical ? RECT{r.left, start + from, r.right, start + to}
                        : RECT{start + from, r.top, start + to, r.bottom};
    };
    fill(dc, r, kTroughColor);
    const RECT first = part(0, layout.arrow);
    const RECT last = part(length - layout.arrow, length);
    fill(dc, first, kButtonColor);
    fill(dc, last, kButtonColor);
    drawArrow(dc, first, vertical, true);
    drawArrow(dc, last, vertical, false);
    if (layout.thumbLength > 0) {
        // Inset a pixel across the bar, so the trough frames the thumb.
        RECT thumb = part(layout.thumbStart, layout.thumbStart + layout.thumbLength);
        if (vertical) {
            thumb.left += 1;
            thumb.right -= 1;
        } else {
            thumb.top += 1;
            thumb.bottom -= 1;
        }
        fill(dc, thumb, kThumbColor);
    }
}

}  // namespace

bool frameScrollBarShownLocked(const Window* w, int bar)
{
    if (!w || !(w->style & styleOf(bar)))
        return false;
    SCROLLINFO info{};
    if (!scrollInfoLocked(w->handle, bar, &info))
        return false;
    // Shown while the page does not cover the whole range.
    const long long span = static_cast<long long>(info.nMax) - info.nMin + 1;
    // For a range of 0 to 99 a page of 99 still shows the bar and a page of 100 hides it. A range
    // of a single position hides it even when the page is 0.
    return span > 1 && static_cast<long long>(info.nPage) < span;
}

bool hasFrameScrollBarsLocked(const Window* w)
{
    return frameScrollBarShownLocked(w, SB_HORZ) || frameScrollBarShownLocked(w, SB_VERT);
}

RECT frameScrollBarInsetsLocked(const Window* w)
{
    return RECT{0, 0, frameScrollBarShownLocked(w, SB_VERT) ? kThickness : 0,
                frameScrollBarShownLocked(w, SB_HORZ) ? kThickness : 0};
}

int frameScrollBarAtLocked(const Window* w, POINT screen)
{
    const RECT outer = windowRectOnScreen(w);
    const POINT p{screen.x - outer.left, screen.y - outer.top};
    for (int bar : {SB_VERT, SB_HORZ})
        if (inside(barRectLocked(w, bar), p))
            return bar;
    return -1;
}

void paintDescendantScrollBarsLocked(UserLock& lock, Window* w)
{
    // Handles are gathered first and looked up again before each send: the lock is let go during a
    // send, so a handler may destroy windows and leave Window pointers dangling.
    std::vector<HWND> framed;
    std::vector<const Window*> pending(w->children.begin(), w->children.end());
    while (!pending.empty()) {
        const Window* child = pending.back();
        pending.pop_back();
        // A hidden child is skipped together with everything below it.
        if (!(child->style & WS_VISIBLE))
            continue;
        if (hasFrameScrollBarsLocked(child))
            framed.push_back(child->handle);
        pending.insert(pending.end(), child->children.begin(), child->children.end());
    }
    for (HWND hwnd : framed)
        if (Window* child = findWindow(hwnd))
            sendLocked(lock, child, WM_NCPAINT, 1, 0);
}

RECT frameScrollBarRect(HWND hwnd, int bar)
{
    UserLock lock;
    const Window* w = findWindow(hwnd);
    return w ? barRectLocked(w, bar) : RECT{0, 0, 0, 0};
}

ScrollBarPart frameScrollBarPartAt(HWND hwnd, int bar, POINT screen)
{
    BarPlace place;
    if (!placeOf(hwnd, bar, &place))
        return ScrollBarPart::None;
    const RECT& r = place.bar;
    const SCROLLINFO& info = place.info;
    const POINT p{screen.x - place.window.left, screen.y - place.window.top};
    if (!inside(r, p))
        return ScrollBarPart::None;
    const bool vertical = bar == SB_VERT;
    const int length = vertical ? r.bottom - r.top : r.right - r.left;
    const int at = vertical ? p.y - r.top : p.x - r.left;
    // The tests below run in an order that matters: arrows first, then the missing thumb, then the
    // sides of the thumb. With a bar of 234 and a thumb from 97 to 137, offset 50 is PageUp, 97 is
    // Thumb, 137 is PageDown and 217 is LineDown.
    const BarLayout layout = layOut(length, info);
    if (at < layout.arrow)
        return ScrollBarPart::LineUp;
    if (at >= length - layout.arrow)
        return ScrollBarPart::LineDown;
    if (layout.thumbLength == 0)
        return ScrollBarPart::None;
    if (at < layout.thumbStart)
        return ScrollBarPart::PageUp;
    if (at >= layout.thumbStart + layout.thumbLength)
        return ScrollBarPart::PageDown;
    return ScrollBarPart::Thumb;
}

void paintFrameScrollBars(HWND hwnd)
{
    RECT bars[2] = {};
    SCROLLINFO infos[2] = {};
    {
        // The lock covers only the copying and ends with this block, before any drawing. The
        // arrays are indexed by SB_HORZ and SB_VERT, which are 0 and 1.
        UserLock lock;
        const Window* w = findWindow(hwnd);
        if (!w || !isVisible(w))
            return;
        for (int bar : {SB_HORZ, SB_VERT}) {
            bars[bar] = barRectLocked(w, bar);
            scrollInfoLocked(hwnd, bar, &infos[bar]);
        }
    }
    const bool horizontal = bars[SB_HORZ].right > bars[SB_HORZ].left;
    const bool vertical = bars[SB_VERT].bottom > bars[SB_VERT].top;
    if (!horizontal && !vertical)
        return;
    const HDC dc = GetWindowDC(hwnd);
    if (!dc)
        return;
    if (horizontal)
        paintBar(dc, bars[SB_HORZ], false, infos[SB_HORZ]);
    if (vertical)
        paintBar(dc, bars[SB_VERT], true, infos[SB_VERT]);
    // Neither bar covers the square where the two meet, so it is filled separately.
    if (horizontal && vertical)
        fill(dc, RECT{bars[SB_VERT].left, bars[SB_HORZ].top, bars[SB_VERT].right, bars[SB_HORZ].bottom}, kTroughColor);
    ReleaseDC(hwnd, dc);
}

namespace {

// The position the thumb stands for when its start lies at `thumbStart`
// along the bar.
int positionForThumb(int length, const SCROLLINFO& info, int thumbStart)
{
    // The reverse of the offset worked out in layOut. Adding half the room rounds to the nearest
    // position: with room 160 and travel 80, a thumb start of 98 is offset 81 and gives (81 * 80 +
    // 80) / 160 = 41.
    const BarLayout layout = layOut(length, info);
    const int room = length - 2 * layout.arrow - layout.thumbLength;
    const long long span = static_cast<long long>(info.nMax) - info.nMin + 1;
    const long long travel = span - std::max<long long>(info.nPage, 1);
    if (room <= 0 || travel <= 0)
        return info.nMin;
    const long long offset = std::clamp(thumbStart - layout.arrow, 0, room);
    return static_cast<int>(info.nMin + (offset * travel + room / 2) / room);
}

// Holds the thumb under the pointer until the button comes up: the window
// hears SB_THUMBTRACK at each move, then SB_THUMBPOSITION and SB_ENDSCROLL.
void dragThumb(HWND hwnd, int bar, POINT grabbed)
{
    BarPlace place;
    if (!placeOf(hwnd, bar, &place))
        return;
    const RECT& r = place.bar;
    const RECT& outer = place.window;
    // This copy from the time of the press serves the whole drag; a range or page changed by the
    // window meanwhile is not picked up.
    const SCROLLINFO& info = place.info;
    const bool vertical = bar == SB_VERT;
    const int length = vertical ? r.bottom - r.top : r.right - r.left;
    const int barStart = vertical ? outer.top + r.top : outer.left + r.left;
    // How far into the thumb the press fell. Taking it off each later pointer position keeps the
    // thumb from jumping so that its start meets the pointer.
    const int grabOffset = (vertical ? grabbed.y : grabbed.x) - barStart - layOut(length, info).thumbStart;
    const UINT message = vertical ? WM_VSCROLL : WM_HSCROLL;
    int position = info.nPos;
    SetCapture(hwnd);
    MSG m{};
    // A handler run from this loop may take the capture away, which also ends the drag.
    while (GetCapture() == hwnd) {
        if (GetMessageW(&m, nullptr, 0, 0) <= 0) {
            // This loop has taken WM_QUIT out of the queue, so it is posted again with its exit
            // code for the outer message loop.
            PostQuitMessage(static_cast<int>(m.wParam));
            break;
        }
        if (m.message == WM_MOUSEMOVE || m.message == WM_LBUTTONUP) {
            // Where the pointer was for this message, not where it is now.
            POINT at{GET_X_LPARAM(m.lParam), GET_Y_LPARAM(m.lParam)};
            ClientToScreen(hwnd, &at);
            const int along = (vertical ? at.y : at.x) - barStart - grabOffset;
            const int now = positionForThumb(length, info, along);
            if (now != position) {
                position = now;
                // Set before the message is sent, because the message carries only the low 16
                // bits: position 70000 arrives as 4464.
                setScrollTrackPosition(hwnd, bar, position);
                SendMessageW(hwnd, message, MAKEWPARAM(SB_THUMBTRACK, static_cast<WORD>(position)), 0);
            }
            // The release is checked after the tracking above, so the place where the button came
            // up still counts.
            if (m.message == WM_LBUTTONUP)
                break;
            continue;
        }
        if (m.message == WM_KEYDOWN && m.wParam == static_cast<WPARAM>(VK_ESCAPE))
            break;
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
    if (GetCapture() == hwnd)
        ReleaseCapture();
    // The window may have been destroyed by a handler during the drag.
    if (IsWindow(hwnd)) {
        SendMessageW(hwnd, message, MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(position)), 0);
        SendMessageW(hwnd, message, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
    }
}

}  // namespace

void clickFrameScrollBar(HWND hwnd, int bar, POINT screen)
{
    WORD code = 0;
    switch (frameScrollBarPartAt(hwnd, bar, screen)) {
    case ScrollBarPart::LineUp:
        code = SB_LINEUP;
        break;
    case ScrollBarPart::LineDown:
        code = SB_LINEDOWN;
        break;
    case ScrollBarPart::PageUp:
        code = SB_PAGEUP;
        break;
    case ScrollBarPart::PageDown:
        code = SB_PAGEDOWN;
        break;
    case ScrollBarPart::Thumb:
        // The drag sends its own messages, SB_ENDSCROLL included, so nothing may follow it here.
        dragThumb(hwnd, bar, screen);
        return;
    default:
        return;
    }
    const UINT message = bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL;
    SendMessageW(hwnd, message, MAKEWPARAM(code, 0), 0);
    SendMessageW(hwnd, message, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
}

}  // namespace w32::detail
