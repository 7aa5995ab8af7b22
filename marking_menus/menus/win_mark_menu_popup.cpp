/*
 * Runs one marking-menu stroke from opening the window to the chosen value. Creating the window
 * leads to start(), which copies the screen beneath it; the loop then feeds mouse and pen input to
 * move() and release(), while timers decide when a resting pointer expands the menu or changes
 * level. Drawing has two stages: redraw() puts the menu into the background bitmap, and paint()
 * adds the rubber band or flash in a second bitmap and copies that to the window. Changing level
 * closes this window and runs another popup inside this one, whose result is passed back.
 */
#include "marking_menus/menus/win_mark_menu_popup.h"

#include "marking_menus/menus/win_mark_menu.h"
#include "marking_menus/menus/win_mark_render.h"
#include "windows/window/win32_window.h"

#include <cmath>

namespace {

constexpr int kSize = 200;
// Half the window size, and the offset between window pixels and menu coordinates, whose origin is
// the window centre.
constexpr int kHalf = 100;
// The rubber band stays inside the window.
constexpr double kCursorReach = 84;
constexpr const char16_t* kClassName = u"Orbel Marking Menu";

// Setting a timer whose id is already running restarts it, which is how movement keeps postponing
// ShowTimer and SubmenuTimer.
enum Timer : w32::UINT_PTR {
    ShowTimer = 1,     // the pointer rested: show the menu
    FlashTimer = 2,    // the chosen item has flashed after a flick
    TapTimer = 3,      // the menu shown by a tap has been seen
    RepaintTimer = 4,  // steady repaints
    SubmenuTimer = 5,  // the pointer lingered: open the submenu or go back
};

bool s_commonControlsReady = false;

// Draws into a bitmap through a memory context for one scope.
class BitmapContext {
public:
    BitmapContext(w32::HWND window, w32::HBITMAP bitmap)
    {
        // The window's context only serves as the model for the memory context, so it is released
        // at once.
        w32::HDC windowDc = w32::GetDC(window);
        dc = w32::CreateCompatibleDC(windowDc);
        w32::ReleaseDC(window, windowDc);
        m_previous = w32::SelectObject(dc, bitmap);
    }
    ~BitmapContext()
    {
        // The bitmap has to be deselected before it can be deleted or selected into another
        // context.
        w32::SelectObject(dc, m_previous);
        w32::DeleteDC(dc);
    }
    BitmapContext(const BitmapContext&) = delete;
    BitmapContext& operator=(const BitmapContext&) = delete;

    w32::HDC dc;

private:
    w32::HGDIOBJ m_previous;
};

}  // namespace

// Every message goes to the popup, which hands what it does not handle to
// DefWindowProcW; the framework only hears of the window's end.
class kyWinMarkMenuPopup::PopupWindow : public ZnWin32Window {
public:
    explicit PopupWindow(kyWinMarkMenuPopup& popup) : m_popup(popup) {}

    bool onMessage(w32::UINT message, w32::WPARAM wParam, w32::LPARAM lParam, w32::LRESULT& result) override
    {
        result = m_popup.answer(message, wParam, lParam);
        return true;
    }
    // Created hidden: the popup takes the screen under it before it shows.
    void onCreated() override { m_popup.start(m_hwnd); }

private:
    kyWinMarkMenuPopup& m_popup;
};

kyWinMarkMenuPopup::kyWinMarkMenuPopup(int centreX, int centreY, bool tapOpens)
    : centreX(centreX), centreY(centreY), tapOpens(tapOpens)
{}

kyWinMarkMenuPopup::~kyWinMarkMenuPopup() = default;

// Blocks until the popup and any menu opened from it are finished. Returns -1 when the window
// class or the window cannot be made.
int kyWinMarkMenuPopup::run(kyWinMarkMenu* shown)
{
    menu = shown;
    m_window = std::make_unique<PopupWindow>(*this);
    if (!m_window->registerClass(kClassName, nullptr, w32::LoadCursorW(nullptr, w32::IDC_ARROW), nullptr,
                                 w32::CS_SAVEBITS | w32::CS_HREDRAW | w32::CS_VREDRAW))
        return -1;
    if (!s_commonControlsReady) {
        w32::INITCOMMONCONTROLSEX controls{sizeof(w32::INITCOMMONCONTROLSEX), w32::ICC_BAR_CLASSES};
        w32::InitCommonControlsEx(&controls);
        s_commonControlsReady = true;
    }
    if (!m_window->createAt(kClassName, u"Marking Menu", nullptr, w32::WS_POPUP,
                            w32::WS_EX_TOOLWINDOW | w32::WS_EX_TOPMOST, w32::GetActiveWindow(), centreX - kHalf,
                            centreY - kHalf, kSize, kSize))
        return -1;
    // The window handle used here was stored by start() during creation, after the screen had been
    // copied.
    w32::ShowWindow(window, w32::SW_SHOW);
    w32::SetTimer(window, RepaintTimer, 20, nullptr);
    loop();
    // Closing alone records no choice, so the item still highlighted at the end supplies it. After
    // a cancel, or when another menu has already answered, -1 must stand.
    if (result == -1 && !m_cancelled && !m_handedOver)
        if (kyMarkItem* item = menu->highlightedItem())
            result = item->value;
    return result;
}

void kyWinMarkMenuPopup::loop()
{
    keyReleased = false;
    bool penMoved = false;
    while (!m_done) {
        takePointerMessages(penMoved);
        if (m_done)
            break;
        w32::MSG msg;
        const auto& hook = kyWinMarkMenu::idleHook();
        // With a hook installed the loop does not block on an empty queue: it calls the hook and
        // starts over, so pointer messages and m_done are checked again.
        if (hook && !w32::PeekMessageW(&msg, window, 0, 0, w32::PM_NOREMOVE)) {
            hook();
            continue;
        }
        const w32::BOOL got = w32::GetMessageW(&msg, window, 0, 0);
        if (got == -1)
            continue;
        if (got == 0) {
            // The program is quitting: leave WM_QUIT for its own loop.
            w32::PostQuitMessage(int(msg.wParam));
            close();
            break;
        }
        // Windows can also deliver pen motion as mouse moves. Once a pen move has been handled,
        // mouse moves are dropped for the rest of this loop, so one motion is not tracked twice.
        if (penMoved && msg.message == w32::WM_MOUSEMOVE)
            continue;
        w32::TranslateMessage(&msg);
        w32::DispatchMessageW(&msg);
        if (msg.message == w32::WM_CLOSE)
            break;
    }
}

w32::POINT kyWinMarkMenuPopup::windowPoint(w32::LPARAM lParam) const
{
    double x = w32::LOWORD(std::uintptr_t(lParam)), y = w32::HIWORD(std::uintptr_t(lParam));
    if (kyWinMarkMenu::scalePointerCoordinates()) {
        // Adding 0.5 before truncating rounds to the nearest pixel: at scale 1.5, 301 becomes
        // 200.67 and then 201.
        x = std::trunc(x / kyWinMarkMenu::screenScaleX() + 0.5);
        y = std::trunc(y / kyWinMarkMenu::screenScaleY() + 0.5);
    }
    w32::POINT point{w32::LONG(x), w32::LONG(y)};
    w32::ScreenToClient(window, &point);
    return point;
}

void kyWinMarkMenuPopup::takePointerMessages(bool& penMoved)
{
    // Only this window's pointer messages: another window's pen input is
    // not a stroke on the menu.
    w32::MSG msg;
    // The window is tested on every pass because a move can open a submenu, which destroys it, and
    // a null handle would match messages of other windows too. Pen-down messages and updates
    // without contact fall in this range as well; they are removed and ignored.
    while (window && w32::PeekMessageW(&msg, window, w32::WM_POINTERUPDATE, w32::WM_POINTERUP, w32::PM_REMOVE)) {
        if (msg.message == w32::WM_POINTERUPDATE &&
            w32::IS_POINTER_FLAG_SET_WPARAM(msg.wParam, w32::POINTER_FLAG_INCONTACT)) {
            const w32::POINT point = windowPoint(msg.lParam);
            move(point.x, point.y);
            penMoved = true;
        } else if (msg.message == w32::WM_POINTERUP) {
            const w32::POINT point = windowPoint(msg.lParam);
            release(point.x, point.y);
        }
    }
}

w32::LRESULT kyWinMarkMenuPopup::answer(w32::UINT message, w32::WPARAM wParam, w32::LPARAM lParam)
{
    // Taken from the window object because the window member is set only in start() and is cleared
    // at WM_NCDESTROY, before the default handling below still needs a handle.
    const w32::HWND hwnd = m_window->handle();
    switch (message) {
    case w32::WM_ACTIVATE:
        // Another window took over: the stroke is abandoned.
        if (w32::LOWORD(wParam) == w32::WA_INACTIVE && !m_closed) {
            m_cancelled = true;
            // Posted rather than closed directly, so the window is not destroyed in the middle of
            // its own activation change.
            w32::PostMessageW(hwnd, w32::WM_CLOSE, 0, 0);
        }
        break;  // the default handling gives the active popup the keyboard
    case w32::WM_PAINT:
        paint();
        return 0;
    case w32::WM_CLOSE:
        close();
        return 0;
    case w32::WM_NCDESTROY:
        // This is the last message a window receives, so it ends the loop even if something other
        // than close() destroyed the window. The null handle stops later repaints and pointer
        // reads.
        window = nullptr;
        m_done = true;
        break;
    case w32::WM_KEYDOWN:
        if (wParam == w32::VK_ESCAPE) {
            m_cancelled = true;
            w32::PostMessageW(hwnd, w32::WM_CLOSE, 0, 0);
        }
        return 0;
    case w32::WM_KEYUP:
        // Only recorded for the caller; releasing a key does not close the popup.
        keyReleased = true;
        return 0;
    case w32::WM_TIMER:
        timer(wParam);
        return 0;
    case w32::WM_MOUSEMOVE:
        move(w32::GET_X_LPARAM(lParam), w32::GET_Y_LPARAM(lParam));
        return 0;
    case w32::WM_LBUTTONUP:
    case w32::WM_RBUTTONUP:
        release(w32::GET_X_LPARAM(lParam), w32::GET_Y_LPARAM(lParam));
        return 0;
    default:
        break;
    }
    return w32::DefWindowProcW(hwnd, message, wParam, lParam);
}

// Prepares the stroke while the window is still hidden. The screen has to be copied before the
// window is shown, or the popup would appear in its own background.
void kyWinMarkMenuPopup::start(w32::HWND hwnd)
{
    window = hwnd;
    // The pen's press-and-hold gesture would otherwise eat the stroke.
    w32::SetPropW(hwnd, u"MicrosoftTabletPenServiceProperty", reinterpret_cast<w32::HANDLE>(std::uintptr_t(1)));
    w32::SetActiveWindow(hwnd);
    // Capture keeps mouse messages coming when the stroke leaves the 200-pixel window.
    w32::SetCapture(hwnd);
    cursorX = cursorY = lastX = lastY = kHalf;
    // The same menu object can be shown again, for instance on return from a submenu, so tracking
    // restarts at the centre.
    menu->track(0, 0, false);
    closing = tapExpanding = false;
    kyMarkMenu::setSuppressCentre(true);
    captureBackground();
    // An anchored menu appears expanded at once. Any other starts collapsed and expands only after
    // the pointer has rested for 100 ms, so a quick flick can choose without the menu being shown.
    if (menu->anchored) {
        menu->expand();
        redraw(true);
        updateTooltip(cursorX, cursorY, true);
        repaintNow();
    } else {
        menu->collapse();
        w32::SetTimer(hwnd, ShowTimer, 100, nullptr);
        menu->outerRadius = 10000;
    }
    w32::SetTimer(hwnd, SubmenuTimer, 600, nullptr);
    createTooltip();
}

void kyWinMarkMenuPopup::move(int wx, int wy)
{
    if (closing || tapExpanding)
        return;
    // Jitter below 3 pixels, counted as horizontal plus vertical distance, is ignored so that it
    // does not restart the timers. From (100, 100), (101, 101) is dropped and (102, 101) is
    // accepted.
    if (std::abs(wx - lastX) + std::abs(wy - lastY) < 3)
        return;
    lastX = wx;
    lastY = wy;
    update(wx, wy);
    updateTooltip(wx, wy, false);
    if (!menu->isExpanded())
        w32::SetTimer(window, ShowTimer, 100, nullptr);
}

// Tracks the pointer and decides whether the menu must be redrawn or a submenu opened. The clamped
// cursor is kept for drawing, while tracking uses the real position.
void kyWinMarkMenuPopup::update(int wx, int wy)
{
    const double dx = wx - kHalf, dy = wy - kHalf;
    const double distance = std::sqrt(dx * dx + dy * dy);
    if (distance > kCursorReach) {
        // Scales the offset back onto a circle of radius 84 in the same direction: window point
        // (200, 100) is 100 from the centre and becomes (184, 100).
        cursorX = int(kCursorReach / distance * dx + kHalf);
        cursorY = int(kCursorReach / distance * dy + kHalf);
    } else {
        cursorX = wx;
        cursorY = wy;
    }
    // Menu coordinates start at the window centre with y upward, so window point (150, 60) becomes
    // (50, 40).
    const float mx = float(wx - kHalf), my = float(kHalf - wy);
    const bool back = menu->isInParentCentre(mx, my);
    bool redrawDue = false;
    if (back) {
        // Over the parent's centre this menu does not track; the pointer has to linger 600 ms
        // before the parent reopens.
        w32::SetTimer(window, SubmenuTimer, 600, nullptr);
    } else {
        menu->track(mx, my, false);
        if (menu->tracked) {
            kyMarkItem* current = menu->currentItem();
            // In a collapsed menu the stroke goes straight on into a submenu. openSubmenu()
            // returns only after that menu has finished and this window is gone, so nothing below
            // may run.
            if (!menu->isExpanded() && current && current->submenu) {
                openSubmenu();
                return;
            }
            w32::SetTimer(window, SubmenuTimer, 600, nullptr);
            redrawDue = true;
        }
    }
    // Redraws only when the parent's pressed look flips or tracking asked for it. This changes the
    // background bitmap alone; the 20 ms repaint timer brings it to the screen.
    if (menu->parent && menu->parent->pressedLook != back) {
        menu->parent->pressedLook = back;
        redraw(false);
    } else if (redrawDue) {
        redraw(false);
    }
}

// Ends the stroke. An expanded menu closes at once and run() takes the highlighted item; a
// collapsed one closes after a flash for a flick, after a brief showing for a tap inside the ring,
// or at once when neither applies.
void kyWinMarkMenuPopup::release(int wx, int wy)
{
    w32::ReleaseCapture();
    if (menu->isExpanded()) {
        w32::PostMessageW(window, w32::WM_CLOSE, 0, 0);
    } else if (menu->highlightedItem()) {
        // A flick: the item flashes at the cursor, then the popup closes.
        closing = true;
        repaintNow();
        w32::SetTimer(window, FlashTimer, 100, nullptr);
    } else if (tapOpens && std::hypot(double(wx - kHalf), double(kHalf - wy)) < menu->ringRadius) {
        tapExpanding = true;
        menu->expand();
        redraw(true);
        repaintNow();
        w32::SetTimer(window, TapTimer, 100, nullptr);
    } else {
        w32::PostMessageW(window, w32::WM_CLOSE, 0, 0);
    }
}

void kyWinMarkMenuPopup::timer(w32::UINT_PTR id)
{
    switch (id) {
    case ShowTimer:
        if (!closing && !tapExpanding) {
            kyMarkMenu::setSuppressCentre(false);
            menu->expand();
            redraw(true);
            menu->outerRadius = 250;
            updateTooltip(cursorX, cursorY, true);
            repaintNow();
        }
        // Window timers repeat until killed, and expanding is wanted once per rest.
        w32::KillTimer(window, ShowTimer);
        break;
    case FlashTimer:
    case TapTimer:
        w32::PostMessageW(window, w32::WM_CLOSE, 0, 0);
        break;
    case RepaintTimer:
        repaintNow();
        break;
    case SubmenuTimer: {
        // Killed first, because the calls below destroy this window and return only when the next
        // popup has ended.
        w32::KillTimer(window, SubmenuTimer);
        kyMarkItem* current = menu->currentItem();
        if (current && current->submenu)
            openSubmenu();
        else if (menu->isInParentCentre(float(cursorX - kHalf), float(kHalf - cursorY)))
            returnToParent();
        break;
    }
    default:
        break;
    }
}

// Can run more than once: bitmaps and window are each tested before they are freed. DestroyWindow
// sends WM_NCDESTROY before it returns, so the window member is null afterwards.
void kyWinMarkMenuPopup::close()
{
    // Has to precede DestroyWindow, whose loss of activation would otherwise count as a cancel.
    m_closed = true;
    for (w32::HBITMAP* bitmap : {&background, &backBuffer})
        if (*bitmap) {
            w32::DeleteObject(*bitmap);
            *bitmap = nullptr;
        }
    m_tooltipText.clear();
    if (window)
        w32::DestroyWindow(window);
    m_done = true;
}

void kyWinMarkMenuPopup::captureBackground()
{
    w32::HDC windowDc = w32::GetDC(window);
    background = w32::CreateCompatibleBitmap(windowDc, kSize, kSize);
    backBuffer = w32::CreateCompatibleBitmap(windowDc, kSize, kSize);
    w32::ReleaseDC(window, windowDc);
    BitmapContext target(window, background);
    w32::HDC screen = w32::GetDC(nullptr);
    const float scaleX = kyWinMarkMenu::screenScaleX(), scaleY = kyWinMarkMenu::screenScaleY();
    if (scaleX > 1 || scaleY > 1) {
        w32::SetStretchBltMode(target.dc, w32::HALFTONE);
        // Popup coordinates are scaled up to screen pixels, and the copy is shrunk back to 200. At
        // scale 1.5 with the centre at 400, the source starts at 450 and is 300 wide.
        w32::StretchBlt(target.dc, 0, 0, kSize, kSize, screen, int(scaleX * float(centreX - kHalf) + 0.5f),
                        int(scaleY * float(centreY - kHalf) + 0.5f), int(scaleX * kSize + 0.5f),
                        int(scaleY * kSize + 0.5f), w32::SRCCOPY);
    } else {
        w32::BitBlt(target.dc, 0, 0, kSize, kSize, screen, centreX - kHalf, centreY - kHalf, w32::SRCCOPY);
    }
    w32::ReleaseDC(nullptr, screen);
}

// Draws over what the background bitmap already holds; the screen is not copied again. Shadows are
// therefore asked for only when the menu has just expanded, and later redraws leave those already
// in the bitmap alone.
void kyWinMarkMenuPopup::redraw(bool withShadows)
{
    if (!background)
        return;
    BitmapContext target(window, background);
    kyWinMarkRender renderer(target.dc, kHalf, kHalf);
    menu->draw(renderer, withShadows);
}

void kyWinMarkMenuPopup::paint()
{
    w32::PAINTSTRUCT ps;
    w32::HDC dc = w32::BeginPaint(window, &ps);
    if (background && backBuffer) {
        BitmapContext source(window, background);
        BitmapContext frame(window, backBuffer);
        // Each frame starts from a fresh copy, so the band and flash of the previous frame vanish
        // and never enter the background. The finished frame reaches the window in one copy,
        // without flicker.
        w32::BitBlt(frame.dc, 0, 0, kSize, kSize, source.dc, 0, 0, w32::SRCCOPY);
        kyWinMarkRender renderer(frame.dc, kHalf, kHalf);
        const float mx = float(cursorX - kHalf), my = float(kHalf - cursorY);
        if (!menu->outside && !tapExpanding && !menu->anchored && !menu->isInListArea(mx, my))
            renderer.drawLine(0, 0, mx, my);
        if (closing)
            if (kyMarkItem* item = menu->highlightedItem())
                item->drawAt(mx, my, renderer);
        w32::BitBlt(dc, 0, 0, kSize, kSize, frame.dc, 0, 0, w32::SRCCOPY);
    }
    // BeginPaint and EndPaint run even with no bitmaps, since an unvalidated window would keep
    // receiving WM_PAINT.
    w32::EndPaint(window, &ps);
}

void kyWinMarkMenuPopup::repaintNow()
{
    if (!window)
        return;
    w32::InvalidateRect(window, nullptr, 0);
    // Sends WM_PAINT directly instead of waiting for the queue, so the new frame is drawn before
    // this returns.
    w32::UpdateWindow(window);
}

void kyWinMarkMenuPopup::createTooltip()
{
    tooltipWindow = w32::CreateWindowExW(w32::WS_EX_TOPMOST, u"tooltips_class32", u"Tooltips",
                                         w32::WS_POPUP | w32::TTS_NOPREFIX | w32::TTS_ALWAYSTIP, 0, 0, 0, 0, window,
                                         nullptr, nullptr, nullptr);
    if (!tooltipWindow)
        return;
    // Raised without activation, because taking activation from the popup would cancel the stroke.
    w32::SetWindowPos(tooltipWindow, w32::HWND_TOPMOST, 0, 0, 0, 0,
                      w32::SWP_NOMOVE | w32::SWP_NOSIZE | w32::SWP_NOACTIVATE);
    toolInfo = w32::TOOLINFOW{};
    toolInfo.cbSize = sizeof toolInfo;
    // A tracking tooltip shows and moves only when told to, which updateTooltip() does by message.
    toolInfo.uFlags = w32::TTF_IDISHWND | w32::TTF_TRACK | w32::TTF_ABSOLUTE;
    toolInfo.hwnd = window;
    toolInfo.uId = reinterpret_cast<w32::UINT_PTR>(tooltipWindow);
    toolInfo.lpszText = nullptr;
    w32::SendMessageW(tooltipWindow, w32::TTM_ADDTOOLW, 0, reinterpret_cast<w32::LPARAM>(&toolInfo));
    tooltipActive = false;
}

// Text and position are renewed when forced or when tracking reports it; visibility is decided on
// every call by whether the pointer is over the current item.
void kyWinMarkMenuPopup::updateTooltip(int wx, int wy, bool forced)
{
    if (!menu->isExpanded() || !tooltipWindow)
        return;
    kyMarkItem* item = menu->currentItem();
    if ((forced || menu->tracked) && item) {
        m_tooltipText = item->tooltip.c_str();
        // The structure keeps pointing at this text in later messages, so the text lives in a
        // member and not in a local.
        toolInfo.lpszText = m_tooltipText.data();
        w32::SendMessageW(tooltipWindow, w32::TTM_UPDATETIPTEXTW, 0, reinterpret_cast<w32::LPARAM>(&toolInfo));
        float x, y;
        item->centrePoint(x, y);
        // Starts 7 pixels inside the item's lower right corner: width 37, popup centre 500 and
        // item centre 40 give 18.5 + 500 + 40 - 7 = 551.5, cut to 551.
        int gx = int(item->width() / 2 + float(centreX) + x - 7);
        int gy = int(item->height() / 2 + float(centreY) - y - 7);
        w32::RECT tip{};
        if (!tooltipActive) {
            // The tip's size for the new text is known only once it is shown, so it is activated
            // far off screen, measured and hidden again.
            w32::SendMessageW(tooltipWindow, w32::TTM_TRACKPOSITION, 0, w32::MAKELPARAM(32000, 32000));
            w32::SendMessageW(tooltipWindow, w32::TTM_TRACKACTIVATE, 1, reinterpret_cast<w32::LPARAM>(&toolInfo));
            w32::GetWindowRect(tooltipWindow, &tip);
            w32::SendMessageW(tooltipWindow, w32::TTM_TRACKACTIVATE, 0, reinterpret_cast<w32::LPARAM>(&toolInfo));
        } else {
            w32::GetWindowRect(tooltipWindow, &tip);
        }
        const int tipWidth = tip.right - tip.left, tipHeight = tip.bottom - tip.top;
        w32::RECT area{};
        w32::MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        if (w32::GetMonitorInfoW(w32::MonitorFromPoint(w32::POINT{gx, gy}, w32::MONITOR_DEFAULTTONEAREST), &monitor))
            area = monitor.rcMonitor;
        else
            w32::GetWindowRect(w32::GetDesktopWindow(), &area);
        gx = std::max(gx, int(area.left));
        gy = std::max(gy, int(area.top));
        // Applied after the left and top limits, so right and bottom win for a tip larger than the
        // monitor. With a right edge of 1920 and a width of 120, 1850 becomes 1800.
        gx = std::min(gx, int(area.right) - tipWidth);
        gy = std::min(gy, int(area.bottom) - tipHeight);
        w32::SendMessageW(tooltipWindow, w32::TTM_TRACKPOSITION, 0, w32::MAKELPARAM(gx, gy));
    }
    const bool show = item && item->contains(float(wx - kHalf), float(kHalf - wy));
    if (show != tooltipActive) {
        w32::SendMessageW(tooltipWindow, w32::TTM_TRACKACTIVATE, show ? 1 : 0,
                          reinterpret_cast<w32::LPARAM>(&toolInfo));
        tooltipActive = show;
    }
    // The popup's loop takes only its own window's messages, so the tip
    // would never see its paint message: it is painted here.
    if (tooltipActive)
        w32::UpdateWindow(tooltipWindow);
}

// Callers make sure that the current item has a submenu. The offsets stored here lead from the
// submenu's centre back to this one, for returnToParent().
void kyWinMarkMenuPopup::openSubmenu()
{
    kyMarkItem* item = menu->currentItem();
    kyWinMarkMenu* submenu = static_cast<kyWinMarkMenu*>(item->submenu);
    w32::POINT pointer{};
    w32::GetCursorPos(&pointer);
    float x, y;
    if (submenu->anchored) {
        submenu->openedFrom = item;
        // An anchored submenu opens at the item's upper right corner. With the centre at (500,
        // 400), right 60 and top 20, it opens at (560, 380) and stores (-60, -20).
        x = float(centreX) + item->right();
        y = float(centreY) - item->top();
        submenu->parentOffsetX = -item->right();
        submenu->parentOffsetY = -item->top();
    } else {
        menu->collapse();
        x = float(pointer.x);
        y = float(pointer.y);
        submenu->parentOffsetX = float(centreX - pointer.x);
        submenu->parentOffsetY = float(pointer.y - centreY);
    }
    // One popup window at a time: this one goes before the submenu's opens.
    m_handedOver = true;
    close();
    submenu->parent = menu;
    result = submenu->popup(x, y, true);
}

// Reopens the parent in a new popup; needs a menu that was opened as a submenu.
void kyWinMarkMenuPopup::returnToParent()
{
    menu->collapse();
    kyWinMarkMenu* parent = static_cast<kyWinMarkMenu*>(menu->parent);
    parent->pressedLook = false;
    m_handedOver = true;
    close();
    // Undoes the stored offset: 560 - 60 = 500 and 380 + 20 = 400, the parent's old centre.
    result = parent->popup(float(centreX) + menu->parentOffsetX, float(centreY) - menu->parentOffsetY, true);
}
