// Frames with y up, opacity, full screen and the window scroll bars.
#include "windows/window/win32_window.h"

#include "platform/w32/w32.h"

#include <cmath>

using namespace w32;

namespace {

// The client height leaves out frame, menu and scroll bars, and it is the base for turning y over
// in both directions.
int parentClientHeight(HWND parent)
{
    RECT client{};
    GetClientRect(parent, &client);
    return client.bottom - client.top;
}

}  // namespace

// Windows places the top edge counting downward, so both y and the height are subtracted: in a
// parent 400 high, y = 10 and height = 50 put the top at 340. SWP_NOZORDER keeps the stacking
// order, whatever the insert-after argument says. Without a parent there is nothing to measure
// from, and the result is false.
bool ZnWin32Window::setFrame(int x, int y, int width, int height)
{
    HWND parent = GetParent(m_hwnd);
    if (!parent)
        return false;
    return SetWindowPos(m_hwnd, HWND_NOTOPMOST, x, parentClientHeight(parent) - y - height, width, height,
                        SWP_NOZORDER) != FALSE;
}

// The reverse of setFrame: a top of 340 and a height of 50 in a parent 400 high give y = 10.
// Without a parent all four values are 0.
void ZnWin32Window::getFrame(int& x, int& y, int& width, int& height)
{
    x = y = width = height = 0;
    HWND parent = GetParent(m_hwnd);
    if (!parent)
        return;
    RECT rect{};
    GetWindowRect(m_hwnd, &rect);
    POINT corner{rect.left, rect.top};
    ScreenToClient(parent, &corner);
    width = rect.right - rect.left;
    height = rect.bottom - rect.top;
    x = corner.x;
    y = parentClientHeight(parent) - corner.y - height;
}

// Values outside 0 to 1 and NaN are ignored, and exactly 0.5 leaves the window as it is.
void ZnWin32Window::setOpacity(float value)
{
    if (std::isnan(value) || value < 0.0f || value > 1.0f)
        return;
    if (value < 0.5f)
        ShowWindow(m_hwnd, SW_HIDE);
    else if (value > 0.5f)
        ShowWindow(m_hwnd, SW_SHOW);
}

bool ZnWin32Window::setFullScreen(bool on)
{
    // A repeated call must stop here, or the full-screen style and placement would overwrite the
    // saved ones.
    if (on == m_fullScreen)
        return true;
    if (on) {
        // Everything is saved before the first change. SetMenu detaches the menu without
        // destroying it, so the saved handle can be put back later.
        m_savedStyle = GetWindowLongW(m_hwnd, GWL_STYLE);
        m_savedMenu = GetMenu(m_hwnd);
        m_savedPlacement = WINDOWPLACEMENT{};
        m_savedPlacement.length = sizeof(WINDOWPLACEMENT);
        GetWindowPlacement(m_hwnd, &m_savedPlacement);
        SetWindowLongW(m_hwnd, GWL_STYLE, m_savedStyle & ~static_cast<LONG>(WS_OVERLAPPEDWINDOW));
        SetMenu(m_hwnd, nullptr);
        MONITORINFO info{};
        info.cbSize = sizeof info;
        GetMonitorInfoW(MonitorFromWindow(m_hwnd, MONITOR_DEFAULTTONEAREST), &info);
        const RECT& m = info.rcMonitor;
        // One pixel more each way, so the frame's edge stays off screen.
        MoveWindow(m_hwnd, m.left, m.top, m.right - m.left + 1, m.bottom - m.top + 1, TRUE);
    } else {
        SetWindowLongW(m_hwnd, GWL_STYLE, m_savedStyle);
        SetMenu(m_hwnd, m_savedMenu);
        SetWindowPlacement(m_hwnd, &m_savedPlacement);
    }
    // Set last, so an onSize caused by the move still gets the old answer from isFullScreen().
    m_fullScreen = on;
    return true;
}

// Codes above SB_THUMBTRACK, such as SB_ENDSCROLL, are dropped; the others are passed on plus one,
// so 1 to 6. During a drag nPos still holds the old place, hence nTrackPos.
void ZnWin32Window::scrollBarMessage(int bar, int code)
{
    if (code < SB_LINEUP || code > SB_THUMBTRACK)
        return;
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    GetScrollInfo(m_hwnd, bar, &info);
    const int position = code == SB_THUMBTRACK ? info.nTrackPos : info.nPos;
    // The number of steps the bar can move: 0 to 400 with a page of 100 gives 301, so offset 150
    // reports about 0.498. The tests below keep a range of 0 from being a divisor.
    const int range = info.nMax - static_cast<int>(info.nPage) - info.nMin + 1;
    const int offset = position - info.nMin;
    float fraction;
    if (range < offset)
        fraction = 1.0f;
    else if (range < 1)
        fraction = 0.0f;
    else
        fraction = static_cast<float>(offset) / static_cast<float>(range);
    onScrollBar(ZnScrollBarMessage(bar == SB_VERT ? ZnScrollBarMessage::kVertical : ZnScrollBarMessage::kHorizontal,
                                   code + 1, fraction));
}

// visible is the share of the content that shows and must be above 0. A page of 100 with visible
// 0.25 gives nMax 400, and position 0.5 then gives floor(0.5 * 301) = 150.
bool ZnWin32Window::setScrollBar(bool vertical, float position, float visible)
{
    const int page = vertical ? m_clientHeight : m_clientWidth;
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_POS | SIF_PAGE | SIF_RANGE, 0, 0, 0, 0, 0};
    info.nMax = static_cast<int>(std::floor(static_cast<float>(page) / visible));
    info.nPage = static_cast<UINT>(page);
    info.nPos = static_cast<int>(std::floor(position * static_cast<float>(info.nMax - page + 1)));
    SetScrollInfo(m_hwnd, vertical ? SB_VERT : SB_HORZ, &info, TRUE);
    return true;
}

bool ZnWin32Window::hideScrollBar(bool vertical)
{
    return SetScrollRange(m_hwnd, vertical ? SB_VERT : SB_HORZ, 0, 0, TRUE) != FALSE;
}

// Uses the same range as scrollBarMessage but reads nPos, so a drag still in progress does not
// show. Rounding down in setScrollBar can make the result slightly smaller than the fraction that
// was set.
float ZnWin32Window::scrollPosition(bool vertical)
{
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    GetScrollInfo(m_hwnd, vertical ? SB_VERT : SB_HORZ, &info);
    const int range = info.nMax - static_cast<int>(info.nPage) - info.nMin + 1;
    const int offset = info.nPos - info.nMin;
    if (range < offset)
        return 1.0f;
    if (range <= 0)
        return 0.0f;
    return static_cast<float>(offset) / static_cast<float>(range);
}
