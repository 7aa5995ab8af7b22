// The "tooltips_class32" class. The control watches the pointer by polling
// it on a timer of the program clock (no window is subclassed): when it has
// rested on one tool for the initial delay, the tip shows below it, and it
// goes when the pointer leaves the tool or the tip has shown long enough.
// A tracking tool shows where and while the program says.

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
#include <string>
#include <vector>

namespace w32::detail {
namespace {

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

struct Tooltip {
    std::vector<Tool> tools;
    bool active = true;
    int maxWidth = -1;
    DWORD initialDelay = kDefaultInitialDelay;
    DWORD autopop = 10 * kDefaultInitialDelay;
    bool polling = false;
    int restingOn = -1;  // the tool under the pointer
    DWORD restingSince = 0;
    int shown = -1;
    DWORD shownAt = 0;
    bool tracking = false;  // a TTF_TRACK tool shows
    POINT trackPoint{};
};

bool readable(const TOOLINFOW* info) { return info && info->cbSize >= offsetof(TOOLINFOW, lParam); }

int findTool(const Tooltip& t, HWND hwnd, UINT_PTR id)
{
    for (std::size_t i = 0; i < t.tools.size(); ++i)
        if (t.tools[i].hwnd == hwnd && t.tools[i].id == id)
            return static_cast<int>(i);
    return -1;
}

bool tracks(const Tool& tool) { return (tool.flags & TTF_TRACK) != 0; }

// The tool under a screen point, or -1.
int toolAt(const Tooltip& t, POINT screen)
{
    const HWND under = WindowFromPoint(screen);
    if (!under)
        return -1;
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
        if (p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom)
            return static_cast<int>(i);
    }
    return -1;
}

UINT textFormat(HWND hwnd)
{
    UINT format = DT_LEFT | DT_WORDBREAK;
    if (GetWindowLongW(hwnd, GWL_STYLE) & TTS_NOPREFIX)
        format |= DT_NOPREFIX;
    return format;
}

int padding(HWND hwnd) { return (GetWindowLongW(hwnd, GWL_STYLE) & TTS_BALLOON) ? kBalloonPadding : kPadding; }

SIZE tipSize(HWND hwnd, const Tooltip& t, const std::u16string& text)
{
    const HDC dc = CreateCompatibleDC(nullptr);
    const HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    RECT r{0, 0, t.maxWidth > 0 ? t.maxWidth : 10000, 0};
    UINT format = textFormat(hwnd) | DT_CALCRECT;
    if (t.maxWidth <= 0)
        format = (format & ~DT_WORDBREAK) | DT_SINGLELINE;
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, format);
    SelectObject(dc, oldFont);
    DeleteDC(dc);
    const int pad = padding(hwnd);
    return SIZE{r.right - r.left + 2 * pad, r.bottom - r.top + 2 * pad};
}

void hideTip(HWND hwnd, Tooltip& t)
{
    t.shown = -1;
    if (IsWindowVisible(hwnd))
        ShowWindow(hwnd, SW_HIDE);
}

void showTip(HWND hwnd, Tooltip& t, int tool, POINT at, bool centred)
{
    if (tool < 0 || t.tools[tool].text.empty()) {
        hideTip(hwnd, t);
        return;
    }
    const SIZE size = tipSize(hwnd, t, t.tools[tool].text);
    if (centred)
        at.x -= size.cx / 2;
    t.shown = tool;
    t.shownAt = GetTickCount();
    SetWindowPos(hwnd, HWND_TOPMOST, at.x, at.y, size.cx, size.cy, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    InvalidateRect(hwnd, nullptr, TRUE);
}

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
    if (under != t.restingOn) {
        t.restingOn = under;
        t.restingSince = now;
        if (t.shown >= 0 && under != t.shown)
            hideTip(hwnd, t);
        return;
    }
    if (under < 0)
        return;
    if (t.shown < 0 && now - t.restingSince >= t.initialDelay && t.shownAt <= t.restingSince)
        showTip(hwnd, t, under, POINT{cursor.x, cursor.y + kBelowPointer}, false);
    else if (t.shown >= 0 && now - t.shownAt >= t.autopop)
        hideTip(hwnd, t);  // shown long enough; again only after leaving the tool
}

void paint(HWND hwnd, const Tooltip& t)
{
    PAINTSTRUCT ps{};
    const HDC dc = BeginPaint(hwnd, &ps);
    RECT client{};
    GetClientRect(hwnd, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_INFOBK));
    FrameRect(dc, &client, GetSysColorBrush(COLOR_BTNSHADOW));
    if (t.shown >= 0) {
        const HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(COLOR_INFOTEXT));
        const int pad = padding(hwnd);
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
        Tool tool{info->uFlags, info->hwnd, info->uId, info->rect, info->lpszText ? info->lpszText : u""};
        const int existing = findTool(*t, tool.hwnd, tool.id);
        if (existing >= 0)
            t->tools[existing] = tool;
        else
            t->tools.push_back(tool);
        startPolling(hwnd, *t);
        return TRUE;
    }
    case TTM_DELTOOLW: {
        if (!readable(info))
            return 0;
        const int index = findTool(*t, info->hwnd, info->uId);
        if (index < 0)
            return 0;
        if (t->shown == index)
            hideTip(hwnd, *t);
        t->tools.erase(t->tools.begin() + index);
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
        if (index < 0 || !out->lpszText || !wParam)
            return 0;
        // wParam is the buffer's size in characters.
        const std::u16string& s = t->tools[index].text;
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
        const int value = static_cast<SHORT>(LOWORD(static_cast<std::uintptr_t>(lParam)));
        const DWORD delay = value < 0 ? kDefaultInitialDelay : static_cast<DWORD>(value);
        if (wParam == TTDT_INITIAL || wParam == TTDT_AUTOMATIC)
            t->initialDelay = delay;
        if (wParam == TTDT_AUTOPOP || wParam == TTDT_AUTOMATIC)
            t->autopop = wParam == TTDT_AUTOMATIC ? 10 * delay : delay;
        return 0;
    }
    case TTM_TRACKPOSITION:
        t->trackPoint = POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        if (t->tracking && t->shown >= 0)
            showTip(hwnd, *t, t->shown, t->trackPoint, (t->tools[t->shown].flags & (TTF_CENTERTIP)) != 0);
        return 0;
    case TTM_TRACKACTIVATE: {
        const int index = readable(info) ? findTool(*t, info->hwnd, info->uId) : -1;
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
        return HTTRANSPARENT;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        paint(hwnd, *t);
        return 0;
    case WM_NCDESTROY:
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
