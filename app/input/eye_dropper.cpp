/*
 * Runs the colour pick as a modal loop. pick() puts up the covering window, takes the capture and
 * feeds the thread's messages to a PickLoop until one of them ends the pick, then takes everything
 * down again. PickLoop turns message coordinates into screen points, reads the pixel there and
 * passes changed colours to the dropper's preview(). The current view, if there is one, has its
 * tablet input suspended from before the capture until after the cover is gone.
 */
#include "app/input/eye_dropper.h"

#include "app/startup/pointer_api.h"
#include "platform/w32/w32.h"
#include "services/shell/windows_version.h"
#include "windows/window/win32_window.h"

namespace {

const char16_t kClassName[] = u"com.orbel.ZnWinEyeDropper";
// Topmost and transparent to the mouse; layered at alpha 0 as well, so
// that the composed screen the colours are read from does not show it.
// Never activated: the keyboard stays with the window that had it, which
// then still gets Alt's release and every key after the pick.
const w32::DWORD kCoverStyles = 0x28 | w32::WS_EX_LAYERED | w32::WS_EX_NOACTIVATE;

// A program window whose every message goes to DefWindowProcW: the pick
// loop reads the pointer's messages itself.
class CoverWindow : public ZnWin32Window {
public:
    bool onMessage(w32::UINT message, w32::WPARAM wParam, w32::LPARAM lParam, w32::LRESULT& result) override
    {
        result = w32::DefWindowProcW(m_hwnd, message, wParam, lParam);
        return true;
    }
};

// Adding a half before the cut rounds to the nearest pixel: 103 at a factor of 1.25 is 128.75,
// then 129.25, which gives 129.
int scaled(int value, float factor) { return static_cast<int>(value * factor + 0.5f); }

// Carries what must last from one message to the next: the last point, the last colour and whether
// a pen is in use. The dropper and the screen context are borrowed, and pick() releases the
// context after the loop.
class PickLoop {
public:
    PickLoop(ZnEyeDropper& dropper, w32::HDC screen, w32::POINT origin)
        : m_dropper(dropper), m_screen(screen), m_origin(origin)
    {}

    // Handles one message; true when the pick is over.
    bool handle(const w32::MSG& message, ZnPickedColor& color)
    {
        switch (message.message) {
        case w32::WM_LBUTTONUP:
        case w32::WM_RBUTTONUP:
        case w32::WM_MBUTTONUP:
            // The release point is read even if the pointer never moved. This read skips the
            // preview; pick() fetches the colour through color().
            read(mousePoint(message.lParam));
            return true;
        case w32::WM_POINTERUP:
            read(pointerPoint(message.lParam));
            return true;
        case w32::WM_CAPTURECHANGED:
            return true;
        case w32::WM_QUIT:
            // The pick ends; the quit is the program's, handed outward.
            w32::PostQuitMessage(static_cast<int>(message.wParam));
            return true;
        case w32::WM_POINTERUPDATE:
            // A hovering pen is ignored. After the first contact, mouse moves are ignored for the
            // rest of the pick, since Windows can also produce mouse messages from pen input and
            // the same motion would be handled twice.
            if (w32::HIWORD(message.wParam) & w32::POINTER_MESSAGE_FLAG_INCONTACT) {
                m_pointerMode = true;
                move(pointerPoint(message.lParam), color);
            }
            return false;
        case w32::WM_MOUSEMOVE:
            if (!m_pointerMode)
                move(mousePoint(message.lParam), color);
            return false;
        case w32::WM_SETCURSOR:
            w32::DispatchMessageW(&message);
            return false;
        case w32::WM_KEYDOWN:
        case w32::WM_SYSKEYDOWN:
            // A further press shows that Alt is still held, so an earlier note of its release is
            // withdrawn.
            if (message.wParam == w32::VK_MENU && m_dropper.altMode)
                m_dropper.altReleased = false;
            return false;
        case w32::WM_KEYUP:
        case w32::WM_SYSKEYUP:
            // Alt's release ends any pick, but altReleased is recorded only for one that was
            // started by holding Alt.
            if (message.wParam != w32::VK_MENU)
                return false;
            if (m_dropper.altMode)
                m_dropper.altReleased = true;
            return true;
        default:
            // The message has already left the queue and is not dispatched, so it never reaches
            // its window.
            return false;
        }
    }

    // True after any read, a mere move included, so a pick ended by Alt or a lost capture can
    // still deliver a colour.
    bool picked() const { return m_picked; }
    // The colour read last.
    w32::COLORREF color() const { return m_color; }

private:
    // Mouse points are relative to the covering window at the virtual
    // screen's origin.
    w32::POINT mousePoint(w32::LPARAM lParam) const
    {
        // The origin is negative when a monitor lies left of or above the primary one: with an
        // origin of -1920, a client x of 2000 is screen x 80.
        const int x = w32::GET_X_LPARAM(lParam) + m_origin.x, y = w32::GET_Y_LPARAM(lParam) + m_origin.y;
        return w32::POINT{scaled(x, dpiScaleX()), scaled(y, dpiScaleY())};
    }
    // Pointer points are on the screen already.
    static w32::POINT pointerPoint(w32::LPARAM lParam)
    {
        const int x = w32::GET_X_LPARAM(lParam), y = w32::GET_Y_LPARAM(lParam);
        if (!isWindows81OrLater())
            return w32::POINT{x, y};
        return w32::POINT{scaled(x, dpiScaleX()), scaled(y, dpiScaleY())};
    }

    void read(w32::POINT point)
    {
        m_picked = true;
        m_color = w32::GetPixel(m_screen, point.x, point.y);
    }

    void move(w32::POINT point, ZnPickedColor& color)
    {
        // m_last starts at 0,0, so m_hasLast is needed to keep a first move to that very point
        // from being taken for a repeat.
        if (m_hasLast && point.x == m_last.x && point.y == m_last.y)
            return;
        m_last = point;
        m_hasLast = true;
        read(point);
        // Moving across an area of one colour reads pixels but does not call the preview again.
        if (m_color == m_lastColor)
            return;
        m_lastColor = m_color;
        color = ZnPickedColor{w32::GetRValue(m_color), w32::GetGValue(m_color), w32::GetBValue(m_color), 255};
        m_dropper.preview(color);
    }

    ZnEyeDropper& m_dropper;
    w32::HDC m_screen;
    w32::POINT m_origin;
    w32::POINT m_last{0, 0};
    bool m_hasLast = false;
    bool m_pointerMode = false;
    bool m_picked = false;
    w32::COLORREF m_color = 0;
    w32::COLORREF m_lastColor = 0;
};

}  // namespace

// ZnWinEyeDropper keeps this empty version, so showing colours during the pick takes a subclass
// that overrides it.
void ZnEyeDropper::preview(const ZnPickedColor&) {}

// Returns the slot itself, so a view is set or cleared by assignment. The slot does not own the
// view.
ZnEyeDropperView*& ZnEyeDropperView::current()
{
    static ZnEyeDropperView* view = nullptr;
    return view;
}

// The caller owns the new object.
ZnEyeDropper* createEyeDropper() { return new ZnWinEyeDropper; }

// Does not return until the pick is over. On false no pixel was read and color is unchanged,
// because each write to it follows a read.
bool ZnWinEyeDropper::pick(ZnPickedColor& color, w32::WPARAM, w32::LPARAM)
{
    ZnEyeDropperView* view = ZnEyeDropperView::current();
    w32::HWND owner = view ? view->window() : nullptr;
    w32::HCURSOR cursor = w32::LoadCursorW(view ? view->module() : nullptr,
                                           unavailable ? u"eyedropper_unavailable.cur" : u"eyedropper.cur");
    const w32::POINT origin{w32::GetSystemMetrics(w32::SM_XVIRTUALSCREEN),
                            w32::GetSystemMetrics(w32::SM_YVIRTUALSCREEN)};
    CoverWindow coverWindow;
    const bool created = coverWindow.registerClass(kClassName, nullptr, nullptr, nullptr, 0) &&
                         coverWindow.createAt(kClassName, kClassName, nullptr, w32::WS_POPUP, kCoverStyles, owner,
                                              origin.x, origin.y, w32::GetSystemMetrics(w32::SM_CXVIRTUALSCREEN),
                                              w32::GetSystemMetrics(w32::SM_CYVIRTUALSCREEN));
    w32::HWND cover = created ? coverWindow.handle() : nullptr;
    if (cover) {
        // The alpha is set before the window is shown, as a layered window first appearing without
        // it could be seen and picked from.
        w32::SetLayeredWindowAttributes(cover, 0, 0, w32::LWA_ALPHA);
        // DefWindowProcW answers WM_SETCURSOR with the class cursor, so without this the
        // eyedropper shape would be lost at the next mouse move.
        w32::SetClassLongPtrW(cover, w32::GCLP_HCURSOR, reinterpret_cast<w32::LONG_PTR>(cursor));
        w32::SetWindowPos(
            cover, nullptr, 0, 0, 0, 0,
            w32::SWP_NOMOVE | w32::SWP_NOSIZE | w32::SWP_NOREDRAW | w32::SWP_NOZORDER | w32::SWP_SHOWWINDOW);
    }
    // Shows the cursor at once, without waiting for the mouse to move.
    w32::SetCursor(cursor);
    if (view)
        view->suspendTabletInput();
    w32::SetCapture(cover);
    w32::HDC screen = w32::GetDC(nullptr);

    PickLoop loop(*this, screen, origin);
    for (bool done = false; !done;) {
        w32::MSG message;
        // Paint messages are dispatched, unlike most others, so that windows can redraw during the
        // pick.
        if (w32::PeekMessageW(&message, nullptr, w32::WM_PAINT, w32::WM_PAINT, w32::PM_REMOVE | w32::PM_QS_PAINT))
            w32::DispatchMessageW(&message);
        bool any = false;
        // Testing done before peeking leaves whatever follows the ending message in the queue for
        // the program's own loop.
        while (!done && w32::PeekMessageW(&message, nullptr, 0, 0, w32::PM_REMOVE)) {
            any = true;
            done = loop.handle(message, color);
        }
        // Sleeps only after a pass that found nothing; WaitMessage does not wake for messages an
        // earlier peek has already seen.
        if (!done && !any)
            w32::WaitMessage();
    }

    w32::ReleaseCapture();
    w32::ReleaseDC(nullptr, screen);
    if (cover) {
        w32::ShowWindow(cover, w32::SW_HIDE);
        w32::DestroyWindow(cover);
    }
    if (view) {
        view->trackMouse();
        for (w32::UINT message : {w32::WT_PACKET, w32::WM_APP + 3, w32::WM_APP + 7})
            view->discardMessages(message);
        view->resumeTabletInput();
    }
    // A pick ended by a lost capture reports the last colour read, if any.
    if (loop.picked()) {
        // A button or pen release stores its colour only in the loop, so this copy is what hands
        // it to the caller.
        const w32::COLORREF last = loop.color();
        color = ZnPickedColor{w32::GetRValue(last), w32::GetGValue(last), w32::GetBValue(last), 255};
    }
    return loop.picked();
}
