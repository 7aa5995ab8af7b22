#include "brush_editor/dialogs/up_down_control.h"

#include "platform/w32/controls/wheel_notches.h"
#include "platform/w32/w32.h"

#include <cstdlib>
#include <string>

using namespace w32;

namespace {

const char16_t* const kClassName = u"msctls_updown32";

const UINT_PTR kRepeatTimer = 1;

void reportDelta(HWND hwnd, int delta)
{
    ZnUpDownNotify notify{};
    notify.header.hwndFrom = hwnd;
    notify.header.idFrom = UINT_PTR(GetDlgCtrlID(hwnd));
    notify.header.code = UINT(kUpDownDeltaPos);
    notify.delta = delta;
    if (HWND parent = GetParent(hwnd))
        SendMessageW(parent, WM_NOTIFY, notify.header.idFrom, reinterpret_cast<LPARAM>(&notify));
}

int heightOf(HWND hwnd)
{
    RECT client{};
    GetClientRect(hwnd, &client);
    return client.bottom;
}

}  // namespace

void ZnWin32UpDownArrows::paint()
{
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(m_hwnd, &paint);
    RECT client{};
    GetClientRect(m_hwnd, &client);
    const int w = client.right, h = client.bottom, mid = h / 2;
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    if (m_heldDelta && m_pointerOnHeld) {
        // The held arrow sinks: its half takes the shadow colour.
        const RECT half = m_heldDelta < 0 ? RECT{0, 0, w, mid} : RECT{0, mid, w, h};
        FillRect(dc, &half, GetSysColorBrush(COLOR_BTNSHADOW));
    }
    const bool enabled = IsWindowEnabled(m_hwnd) != FALSE;
    HGDIOBJ oldBrush = SelectObject(dc, GetSysColorBrush(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    const POINT up[3] = {{w / 2, 2}, {w - 2, mid - 2}, {1, mid - 2}};
    const POINT down[3] = {{1, mid + 2}, {w - 2, mid + 2}, {w / 2, h - 2}};
    Polygon(dc, up, 3);
    Polygon(dc, down, 3);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    EndPaint(m_hwnd, &paint);
}

void ZnWin32UpDownArrows::press(int y)
{
    m_heldDelta = upDownDeltaAt(y, heightOf(m_hwnd));
    m_pointerOnHeld = true;
    m_repeating = false;
    SetCapture(m_hwnd);
    SetTimer(m_hwnd, kRepeatTimer, kUpDownFirstRepeatMs, nullptr);
    InvalidateRect(m_hwnd, nullptr, FALSE);
    reportDelta(m_hwnd, m_heldDelta);
}

void ZnWin32UpDownArrows::release()
{
    if (!m_heldDelta)
        return;
    m_heldDelta = 0;
    KillTimer(m_hwnd, kRepeatTimer);
    InvalidateRect(m_hwnd, nullptr, FALSE);
    if (GetCapture() == m_hwnd)
        ReleaseCapture();
}

bool ZnWin32UpDownArrows::onMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    result = 0;
    switch (message) {
    case WM_PAINT:
        paint();
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        press(GET_Y_LPARAM(lParam));
        break;
    case WM_MOUSEMOVE:
        if (m_heldDelta) {
            RECT client{};
            GetClientRect(m_hwnd, &client);
            const int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
            const bool inside = x >= 0 && x < client.right && y >= 0 && y < client.bottom;
            const bool on = inside && upDownDeltaAt(y, client.bottom) == m_heldDelta;
            if (on != m_pointerOnHeld) {
                m_pointerOnHeld = on;
                InvalidateRect(m_hwnd, nullptr, FALSE);
            }
        }
        break;
    case WM_TIMER:
        if (wParam != kRepeatTimer || !m_heldDelta)
            break;
        if (!m_repeating) {
            m_repeating = true;
            SetTimer(m_hwnd, kRepeatTimer, kUpDownRepeatMs, nullptr);
        }
        if (m_pointerOnHeld)
            reportDelta(m_hwnd, m_heldDelta);
        break;
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
        release();
        break;
    case WM_ENABLE:
        if (!wParam)
            release();
        InvalidateRect(m_hwnd, nullptr, FALSE);
        break;
    case WM_MOUSEWHEEL: {
        // Forward is the upper arrow, one step a notch.
        const int notches = w32::detail::wheelNotches(&m_wheelRest, GET_WHEEL_DELTA_WPARAM(wParam));
        for (int i = 0; i < std::abs(notches); ++i)
            reportDelta(m_hwnd, notches > 0 ? -1 : 1);
        break;
    }
    case WM_DESTROY:
        release();
        result = DefWindowProcW(m_hwnd, message, wParam, lParam);
        break;
    default:
        result = DefWindowProcW(m_hwnd, message, wParam, lParam);
        break;
    }
    return true;
}

void registerUpDownClass()
{
    ZnWin32UpDownArrows prototype;
    prototype.registerClass(kClassName, nullptr, LoadCursorW(nullptr, IDC_ARROW), nullptr, 0);
}

std::vector<std::unique_ptr<ZnWin32UpDownArrows>> attachUpDownArrows(HWND dialog)
{
    std::vector<std::unique_ptr<ZnWin32UpDownArrows>> arrows;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char16_t className[32] = {};
        GetClassNameW(child, className, 32);
        if (std::u16string(className) != kClassName)
            continue;
        auto item = std::make_unique<ZnWin32UpDownArrows>();
        if (item->attachToDialogItem(dialog, GetDlgCtrlID(child)))
            arrows.push_back(std::move(item));
    }
    return arrows;
}
