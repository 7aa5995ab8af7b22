#include "brush_editor/dialogs/up_down_control.h"

#include "platform/w32/w32.h"

#include <string>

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

void reportPress(HWND hwnd, LPARAM lParam)
{
    RECT client{};
    GetClientRect(hwnd, &client);
    ZnUpDownNotify notify{};
    notify.header.hwndFrom = hwnd;
    notify.header.idFrom = UINT_PTR(GetDlgCtrlID(hwnd));
    notify.header.code = UINT(kUpDownDeltaPos);
    notify.delta = upDownDeltaAt(GET_Y_LPARAM(lParam), client.bottom);
    if (HWND parent = GetParent(hwnd))
        SendMessageW(parent, WM_NOTIFY, notify.header.idFrom, reinterpret_cast<LPARAM>(&notify));
}

}  // namespace

bool ZnWin32UpDownArrows::onMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    result = 0;
    switch (message) {
    case WM_PAINT:
        paintArrows(m_hwnd);
        break;
    case WM_LBUTTONDOWN:
        reportPress(m_hwnd, lParam);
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
