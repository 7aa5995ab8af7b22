#include "brush_editor/dialogs/up_down_control.h"

#include "platform/w32/w32.h"

using namespace w32;

namespace {

const char16_t* const kClassName = u"msctls_updown32";

void paintArrows(HWND hwnd)
{
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(hwnd, &paint);
    RECT client{};
    GetClientRect(hwnd, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    const int w = client.right, h = client.bottom, mid = h / 2;
    HGDIOBJ oldBrush = SelectObject(dc, GetSysColorBrush(COLOR_BTNTEXT));
    const POINT up[3] = {{w / 2, 2}, {w - 2, mid - 2}, {1, mid - 2}};
    const POINT down[3] = {{1, mid + 2}, {w - 2, mid + 2}, {w / 2, h - 2}};
    Polygon(dc, up, 3);
    Polygon(dc, down, 3);
    SelectObject(dc, oldBrush);
    EndPaint(hwnd, &paint);
}

LRESULT upDownProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        paintArrows(hwnd);
        return 0;
    case WM_LBUTTONDOWN: {
        RECT client{};
        GetClientRect(hwnd, &client);
        ZnUpDownNotify notify{};
        notify.header.hwndFrom = hwnd;
        notify.header.idFrom = UINT_PTR(GetDlgCtrlID(hwnd));
        notify.header.code = UINT(kUpDownDeltaPos);
        notify.delta = upDownDeltaAt(GET_Y_LPARAM(lParam), client.bottom);
        if (HWND parent = GetParent(hwnd))
            SendMessageW(parent, WM_NOTIFY, notify.header.idFrom, reinterpret_cast<LPARAM>(&notify));
        return 0;
    }
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

}  // namespace

void registerUpDownClass()
{
    WNDCLASSEXW info{};
    info.cbSize = sizeof info;
    if (GetClassInfoExW(nullptr, kClassName, &info))
        return;
    info = WNDCLASSEXW{};
    info.cbSize = sizeof info;
    info.lpfnWndProc = &upDownProc;
    info.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    info.lpszClassName = kClassName;
    RegisterClassExW(&info);
}
