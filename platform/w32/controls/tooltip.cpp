// The "tooltips_class32" class. The control watches the pointer by polling
// it on a timer of the program clock: when it has rested on one tool for
// the initial delay, the tip shows below it, and it goes when the pointer
// leaves the tool or the tip has shown long enough. The timer is the
// lowest of messages, late on a busy queue; so the windows of TTF_SUBCLASS
// tools are subclassed, and a shown tip goes as soon as their mouse moves
// leave the tool or the pointer leaves the window. A tracking tool shows
// where and while the program says.

#include "platform/w32/controls/tooltip.h"

#include "platform/w32/controls/control_state.h"
#include "platform/w32/controls/standard_controls.h"
#include "platform/w32/core/constants.h"
#include "platform/w32/gdi/dc.h"
#include "platform/w32/gdi/gdi_objects.h"
#include "platform/w32/gdi/painting.h"
#include "platform/w32/gdi/primitives.h"
#include "platform/w32/gdi/system_colors.h"
#include "platform/w32/input/input.h"
#include "platform/w32/input/timers.h"
#include "platform/w32/text/text.h"
#include "platform/w32/window/default_procedure.h"
#include "platform/w32/window/windows.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace w32::detail {
namespace {

// Keeps a list of tools per tooltip window and decides when one window shows the text of one of
// them. Messages change the list in tooltipProcedure, and shown and restingOn are indexes into it,
// so a removal has to correct both. A tip comes up either from the timer through poll or from
// TTM_TRACKACTIVATE, and while tracking is set poll stands aside. Both ways end in showTip and
// hideTip, which size, place and hide the window. Subclassed tool windows sit in one map shared by
// all tooltips under a mutex, through which watchedProcedure finds the tooltips to notify and the
// procedure to forward to.
constexpr UINT_PTR kPollTimer = 1;
constexpr UINT kPollMilliseconds = 100;
constexpr UINT kDefaultInitialDelay = 500;
constexpr int kPadding = 3;
constexpr int kBalloonPadding = 8;
// Below the pointer, clear of the cursor's image.
constexpr int kBelowPointer = 20;

struct Tool {
    UINT flags = 0;
    HWND hwnd = nullptr;
    UINT_PTR id = 0;
    RECT rect{};
    std::u16string text;
};

// Lives from the control's creation to WM_NCDESTROY. For restingOn and shown, -1 means no tool;
// any other value must be a valid index into tools.
struct Tooltip {
    std::vector<Tool> tools;
    bool active = true;
    // Zero or less means no limit: the tip is then measured as a single line.
    int maxWidth = -1;
    DWORD initialDelay = kDefaultInitialDelay;
    DWORD autopop = 10 * kDefaultInitialDelay;
    bool polling = false;
    int restingOn = -1;  // the tool under the pointer
    DWORD restingSince = 0;
    int shown = -1;
    // Outlives the tip on purpose: poll compares it with restingSince to tell whether this rest
    // has had its tip already.
    DWORD shownAt = 0;
    bool tracking = false;  // a TTF_TRACK tool shows
    POINT trackPoint{};
};

// Asks for the fields before lParam, so a caller with a shorter record that ends after lpszText is
// accepted. Null is refused here too.
bool readable(const TOOLINFOW* info) { return info && info->cbSize >= offsetof(TOOLINFOW, lParam); }

// Window and id together name a tool; the same id under another window is a different tool.
int findTool(const Tooltip& t, HWND hwnd, UINT_PTR id)
{
    for (std::size_t i = 0; i < t.tools.size(); ++i)
        if (t.tools[i].hwnd == hwnd && t.tools[i].id == id)
            return static_cast<int>(i);
    return -1;
}

bool tracks(const Tool& tool) { return (tool.flags & TTF_TRACK) != 0; }

// The window whose messages tell about the tool.
HWND toolWindow(const Tool& tool)
{
    return (tool.flags & TTF_IDISHWND) ? reinterpret_cast<HWND>(tool.id) : tool.hwnd;
}

// A tracking tool is left out even with TTF_SUBCLASS, since the program and not the pointer
// decides when its tip goes.
bool watches(const Tool& tool) { return (tool.flags & TTF_SUBCLASS) && !tracks(tool); }

// The tool under a screen point, or -1.
int toolAt(const Tooltip& t, POINT screen)
{
    // Asking for the window at the point first means that a tool covered by another window is not
    // found.
    const HWND under = WindowFromPoint(screen);
    if (!under)
        return -1;
    // Where rectangles overlap, the tool added first wins.
    for (std::size_t i = 0; i < t.tools.size(); ++i) {
        const Tool& tool = t.tools[i];
        if (tracks(tool))
            continue;
        if (tool.flags & TTF_IDISHWND) {
            if (reinterpret_cast<HWND>(tool.id) == under)
                return static_cast<int>(i);
            continue;
        }
        if (tool.hwnd != under)
            continue;
        POINT p = screen;
        ScreenToClient(tool.hwnd, &p);
        const RECT& r = tool.rect;
        // Right and bottom edges lie outside: a rectangle from 10 to 20 takes x from 10 to 19.
        // noteWatchedMessage uses the same bounds, so both agree on the edge.
        if (p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom)
            return static_cast<int>(i);
    }
    return -1;
}

UINT textFormat(HWND hwnd)
{
    // Used for measuring and for painting, so that an ampersand takes the same room in both.
    UINT format = DT_LEFT | DT_WORDBREAK;
    if (GetWindowLongW(hwnd, GWL_STYLE) & TTS_NOPREFIX)
        format |= DT_NOPREFIX;
    return format;
}

int padding(HWND hwnd) { return (GetWindowLongW(hwnd, GWL_STYLE) & TTS_BALLOON) ? kBalloonPadding : kPadding; }

SIZE tipSize(HWND hwnd, const Tooltip& t, const std::u16string& text)
{
    // No paint is under way here, so a memory DC serves for measuring. It needs the font that
    // paint selects, or the text would not fit its window.
    const HDC dc = CreateCompatibleDC(nullptr);
    const HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    RECT r{0, 0, t.maxWidth > 0 ? t.maxWidth : 10000, 0};
    UINT format = textFormat(hwnd) | DT_CALCRECT;
    // Without a limit the text stays on one line; the 10000 is just room for DT_CALCRECT, which
    // shrinks the rectangle to the text.
    if (t.maxWidth <= 0)
        format = (format & ~DT_WORDBREAK) | DT_SINGLELINE;
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, format);
    SelectObject(dc, oldFont);
    DeleteDC(dc);
    const int pad = padding(hwnd);
    // Padding counts on both sides: a text of 80 by 13 gives a window of 86 by 19, or 96 by 29 for
    // a balloon.
    return SIZE{r.right - r.left + 2 * pad, r.bottom - r.top + 2 * pad};
}

// Leaves shownAt and restingOn alone, which is what stops poll from bringing the tip straight
// back. Calling it with no tip up does no harm.
void hideTip(HWND hwnd, Tooltip& t)
{
    t.shown = -1;
    if (IsWindowVisible(hwnd))
        ShowWindow(hwnd, SW_HIDE);
}

void showTip(HWND hwnd, Tooltip& t, int tool, POINT at, bool centred)
{
    // An empty text counts as nothing to show. As shownAt stays unchanged, poll tries again at
    // each tick, and a text set later appears while the pointer still rests.
    if (tool < 0 || t.tools[tool].text.empty()) {
        hideTip(hwnd, t);
        return;
    }
    const SIZE size = tipSize(hwnd, t, t.tools[tool].text);
    // Centring is horizontal: at x 200 a tip 86 wide starts at 157.
    if (centred)
        at.x -= size.cx / 2;
    // Set before the window shows, because paint takes the text from shown and draws an empty box
    // when it is -1.
    t.shown = tool;
    t.shownAt = GetTickCount();
    // SWP_NOACTIVATE leaves the activation and the keyboard focus where they are.
    SetWindowPos(hwnd, HWND_TOPMOST, at.x, at.y, size.cx, size.cy, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    // A tip already visible at the same size would otherwise keep the text of the earlier tool.
    InvalidateRect(hwnd, nullptr, TRUE);
    const Tool& shown = t.tools[tool];
    if (watches(shown)) {
        // The window tells of the pointer leaving it (at once, should it be
        // gone already).
        TRACKMOUSEEVENT leave{};
        // A leave request is used up once WM_MOUSELEAVE is posted, so each showing asks anew.
        leave.cbSize = sizeof leave;
        leave.dwFlags = TME_LEAVE;
        leave.hwndTrack = toolWindow(shown);
        TrackMouseEvent(&leave);
    }
}

// The windows of TTF_SUBCLASS tools, each with the procedure it had before
// and the tooltips that watch it. A window keeps the subclass while someone
// subclassed it after us, since its procedure cannot be put back then.
struct Watched {
    WNDPROC previous = nullptr;
    std::vector<HWND> tooltips;
};

std::mutex& watchedLock()
{
    static std::mutex lock;
    return lock;
}

std::map<HWND, Watched>& watchedWindows()
{
    static std::map<HWND, Watched> windows;
    return windows;
}

LRESULT watchedProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Subclasses a window the first time a tooltip asks; later tooltips just join its list.
// Subclassing twice would record watchedProcedure as its own predecessor and make it call itself
// without end.
void watch(HWND tooltip, HWND window)
{
    std::lock_guard<std::mutex> lock(watchedLock());
    auto& windows = watchedWindows();
    auto it = windows.find(window);
    if (it == windows.end()) {
        const auto previous = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(window, GWLP_WNDPROC));
        if (!previous)
            return;  // not a window
        // The lock is held until the entry exists, so a message arriving on another thread waits
        // in watchedProcedure instead of missing the previous procedure.
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&watchedProcedure));
        it = windows.emplace(window, Watched{previous, {}}).first;
    }
    // A tooltip with several tools in one window is listed once, so it hears each mouse message
    // once.
    if (std::find(it->second.tooltips.begin(), it->second.tooltips.end(), tooltip) == it->second.tooltips.end())
        it->second.tooltips.push_back(tooltip);
}

void unwatch(HWND tooltip, HWND window)
{
    std::lock_guard<std::mutex> lock(watchedLock());
    auto& windows = watchedWindows();
    auto it = windows.find(window);
    if (it == windows.end())
        return;
    auto& tooltips = it->second.tooltips;
    tooltips.erase(std::remove(tooltips.begin(), tooltips.end(), tooltip), tooltips.end());
    // With a later subclass on top, the entry stays even with no tooltips left: that procedure may
    // still call watchedProcedure, which needs previous to pass messages on.
    if (!tooltips.empty() ||
        GetWindowLongPtrW(window, GWLP_WNDPROC) != reinterpret_cast<LONG_PTR>(&watchedProcedure))
        return;
    SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(it->second.previous));
    windows.erase(it);
}

// Brings the timer in line with the state; call it after each change to active or tools. It acts
// only on a change, so repeated calls do not restart a running timer. Tracking tools alone need no
// timer.
void startPolling(HWND hwnd, Tooltip& t)
{
    const bool wanted =
        t.active && std::any_of(t.tools.begin(), t.tools.end(), [](const Tool& x) { return !tracks(x); });
    if (wanted && !t.polling)
        SetTimer(hwnd, kPollTimer, kPollMilliseconds, nullptr);
    else if (!wanted && t.polling)
        KillTimer(hwnd, kPollTimer);
    t.polling = wanted;
}

void poll(HWND hwnd, Tooltip& t)
{
    if (t.tracking)
        return;
    POINT cursor{};
    GetCursorPos(&cursor);
    const int under = toolAt(t, cursor);
    const DWORD now = GetTickCount();
    // Moving straight from one tool to another also starts a new rest, so the second tool waits
    // the full initial delay.
    if (under != t.restingOn) {
        t.restingOn = under;
        t.restingSince = now;
        if (t.shown >= 0 && under != t.shown)
            hideTip(hwnd, t);
        return;
    }
    if (under < 0)
        return;
    // With a rest begun at 1000 and a delay of 500, the tip shows at the first poll from 1500 on.
    // Once autopop hides it, shownAt is later than restingSince, so it stays away until a new rest
    // renews restingSince.
    if (t.shown < 0 && now - t.restingSince >= t.initialDelay && t.shownAt <= t.restingSince)
        showTip(hwnd, t, under, POINT{cursor.x, cursor.y + kBelowPointer}, false);
    else if (t.shown >= 0 && now - t.shownAt >= t.autopop)
        hideTip(hwnd, t);  // shown long enough; again only after leaving the tool
}

// A message of a watched window, before the window has it: the shown tip of
// one of its tools goes when the pointer left that tool or the window.
void noteWatchedMessage(HWND tooltip, HWND window, UINT message, LPARAM lParam)
{
    auto* t = static_cast<Tooltip*>(controlStateSlot(tooltip));
    // The tooltip may show a tool of another window, or none; its tip is then not this window's
    // concern.
    if (!t || t->tracking || t->shown < 0 || toolWindow(t->tools[t->shown]) != window)
        return;
    const Tool& tool = t->tools[t->shown];
    bool left = message == WM_MOUSELEAVE;
    // A tool that covers its whole window cannot be left by a move inside it, so for such a tool
    // only WM_MOUSELEAVE counts. For the others lParam is in client coordinates, as the rectangle
    // is.
    if (message == WM_MOUSEMOVE && !(tool.flags & TTF_IDISHWND)) {
        const POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        const RECT& r = tool.rect;
        left = p.x < r.left || p.x >= r.right || p.y < r.top || p.y >= r.bottom;
    }
    if (!left)
        return;
    hideTip(tooltip, *t);
    t->restingOn = -1;  // back on the tool, it rests there anew
}

LRESULT watchedProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    WNDPROC previous = nullptr;
    std::vector<HWND> tooltips;
    {
        // Copies what it needs and drops the lock before calling out: the called procedures may
        // add or delete tools, which takes this same non-recursive mutex.
        std::lock_guard<std::mutex> lock(watchedLock());
        auto& windows = watchedWindows();
        auto it = windows.find(hwnd);
        if (it == windows.end())
            return DefWindowProcW(hwnd, message, wParam, lParam);
        previous = it->second.previous;
        tooltips = it->second.tooltips;
        // WM_NCDESTROY is a window's last message, so the entry goes now, before the handle can be
        // reused. The copied procedure still gets the message.
        if (message == WM_NCDESTROY)
            windows.erase(it);
    }
    if (message == WM_MOUSEMOVE || message == WM_MOUSELEAVE)
        for (HWND tooltip : tooltips)
            if (IsWindow(tooltip))
                noteWatchedMessage(tooltip, hwnd, message, lParam);
    return CallWindowProcW(previous, hwnd, message, wParam, lParam);
}

// Stops watching a window when no tool of the tooltip needs it any more.
void unwatchUnused(HWND tooltip, const Tooltip& t, HWND window)
{
    // Call it after the tool was removed or overwritten in tools; before that, the old tool would
    // count as a user of the window.
    for (const Tool& tool : t.tools)
        if (watches(tool) && toolWindow(tool) == window)
            return;
    unwatch(tooltip, window);
}

void paint(HWND hwnd, const Tooltip& t)
{
    PAINTSTRUCT ps{};
    const HDC dc = BeginPaint(hwnd, &ps);
    RECT client{};
    GetClientRect(hwnd, &client);
    // Fills the whole client area because WM_ERASEBKGND reports the background as done.
    FillRect(dc, &client, GetSysColorBrush(COLOR_INFOBK));
    FrameRect(dc, &client, GetSysColorBrush(COLOR_BTNSHADOW));
    if (t.shown >= 0) {
        const HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(COLOR_INFOTEXT));
        const int pad = padding(hwnd);
        // Takes off the padding tipSize added, which leaves the text the room it was measured for.
        RECT text{client.left + pad, client.top + pad, client.right - pad, client.bottom - pad};
        const std::u16string& s = t.tools[t.shown].text;
        DrawTextW(dc, s.c_str(), static_cast<int>(s.size()), &text, textFormat(hwnd));
        SelectObject(dc, oldFont);
    }
    EndPaint(hwnd, &ps);
}

LRESULT tooltipProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    Tooltip* t = controlState<Tooltip>(hwnd);
    const auto* info = reinterpret_cast<const TOOLINFOW*>(lParam);
    switch (message) {
    case TTM_ADDTOOLW: {
        if (!readable(info))
            return FALSE;
        // The text is copied, so the caller's buffer may go after the call. A null text becomes an
        // empty one.
        Tool tool{info->uFlags, info->hwnd, info->uId, info->rect, info->lpszText ? info->lpszText : u""};
        const int existing = findTool(*t, tool.hwnd, tool.id);
        HWND replaced = nullptr;
        if (existing >= 0) {
            // The old window has to be noted before the tool is overwritten. If the new tool
            // watches the same window, unwatchUnused finds it in the list and keeps the subclass.
            replaced = watches(t->tools[existing]) ? toolWindow(t->tools[existing]) : nullptr;
            t->tools[existing] = tool;
        } else {
            t->tools.push_back(tool);
        }
        if (replaced)
            unwatchUnused(hwnd, *t, replaced);
        if (watches(tool))
            watch(hwnd, toolWindow(tool));
        startPolling(hwnd, *t);
        return TRUE;
    }
    case TTM_DELTOOLW: {
        if (!readable(info))
            return 0;
        const int index = findTool(*t, info->hwnd, info->uId);
        if (index < 0)
            return 0;
        // Has to come before the erase, while shown still names this tool.
        if (t->shown == index)
            hideTip(hwnd, *t);
        const HWND watched = watches(t->tools[index]) ? toolWindow(t->tools[index]) : nullptr;
        t->tools.erase(t->tools.begin() + index);
        if (watched)
            unwatchUnused(hwnd, *t, watched);
        // Tools behind the deleted one move down: with 3 shown and 1 deleted, shown becomes 2.
        t->shown = t->shown > index ? t->shown - 1 : t->shown;
        t->restingOn = -1;
        startPolling(hwnd, *t);
        return 0;
    }
    case TTM_NEWTOOLRECTW:
    case TTM_UPDATETIPTEXTW: {
        if (!readable(info))
            return 0;
        const int index = findTool(*t, info->hwnd, info->uId);
        if (index < 0)
            return 0;
        if (message == TTM_NEWTOOLRECTW)
            t->tools[index].rect = info->rect;
        else
            t->tools[index].text = info->lpszText ? info->lpszText : u"";
        if (t->shown == index)
            InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    }
    case TTM_GETTEXTW: {
        auto* out = reinterpret_cast<TOOLINFOW*>(lParam);
        const int index = readable(out) ? findTool(*t, out->hwnd, out->uId) : -1;
        // A size of zero is refused, since taking one off for the terminator would wrap around.
        if (index < 0 || !out->lpszText || !wParam)
            return 0;
        // wParam is the buffer's size in characters.
        const std::u16string& s = t->tools[index].text;
        // A text of 12 characters in a buffer of 8 gives 7 characters and a terminator, and
        // returns 7.
        const std::size_t n = std::min<std::size_t>(s.size(), static_cast<std::size_t>(wParam) - 1);
        std::copy_n(s.begin(), n, out->lpszText);
        out->lpszText[n] = 0;
        return static_cast<LRESULT>(n);
    }
    case TTM_GETTOOLCOUNT:
        return static_cast<LRESULT>(t->tools.size());
    case TTM_ACTIVATE:
        t->active = wParam != 0;
        if (!t->active)
            hideTip(hwnd, *t);
        startPolling(hwnd, *t);
        return 0;
    case TTM_SETMAXTIPWIDTH: {
        const int previous = t->maxWidth;
        t->maxWidth = static_cast<int>(lParam);
        return previous;
    }
    case TTM_SETDELAYTIME: {
        // The delay is a signed 16-bit value; a negative one, such as 0xFFFF for -1, brings back
        // the default.
        const int value = static_cast<SHORT>(LOWORD(static_cast<std::uintptr_t>(lParam)));
        const DWORD delay = value < 0 ? kDefaultInitialDelay : static_cast<DWORD>(value);
        if (wParam == TTDT_INITIAL || wParam == TTDT_AUTOMATIC)
            t->initialDelay = delay;
        // The automatic kind sets both times: 200 gives an initial delay of 200 and a showing time
        // of 2000. TTDT_RESHOW changes nothing.
        if (wParam == TTDT_AUTOPOP || wParam == TTDT_AUTOMATIC)
            t->autopop = wParam == TTDT_AUTOMATIC ? 10 * delay : delay;
        return 0;
    }
    case TTM_TRACKPOSITION:
        // Kept even when nothing tracks, so a program can set the place before it activates the
        // tool. The coordinates are signed, for monitors left of or above the primary one.
        t->trackPoint = POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        if (t->tracking && t->shown >= 0)
            showTip(hwnd, *t, t->shown, t->trackPoint, (t->tools[t->shown].flags & (TTF_CENTERTIP)) != 0);
        return 0;
    case TTM_TRACKACTIVATE: {
        const int index = readable(info) ? findTool(*t, info->hwnd, info->uId) : -1;
        // Ending the tracking needs no valid tool record.
        if (!wParam) {
            if (t->tracking)
                hideTip(hwnd, *t);
            t->tracking = false;
            return 0;
        }
        if (index < 0 || !tracks(t->tools[index]))
            return 0;
        t->tracking = true;
        showTip(hwnd, *t, index, t->trackPoint, (t->tools[index].flags & TTF_CENTERTIP) != 0);
        return 0;
    }
    case TTM_POP:
        // Unlike the end of tracking, this also hides a tip that poll brought up.
        hideTip(hwnd, *t);
        t->tracking = false;
        return 0;
    case WM_TIMER:
        if (wParam == kPollTimer)
            poll(hwnd, *t);
        return 0;
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_NCHITTEST:
        // Lets the mouse through to the window below, so the tip does not get in the way of the
        // tool.
        return HTTRANSPARENT;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        paint(hwnd, *t);
        return 0;
    case WM_NCDESTROY:
        // Must come before the state is released, as the loop reads the tools. Several tools may
        // name one window; unwatching it again does nothing.
        for (const Tool& tool : t->tools)
            if (watches(tool))
                unwatch(hwnd, toolWindow(tool));
        releaseControlState<Tooltip>(hwnd);
        break;
    default:
        break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

void registerTooltipClass() { registerControlClass(u"tooltips_class32", tooltipProcedure); }

}  // namespace w32::detail
