/*
 * Draws the newest address as an underlined link and opens it through the shell on a click.
 * create() passes the object along as the window's creation parameter, WM_NCCREATE stores it in
 * the window's user data, and later messages and fromWindow() fetch it from there. navigate2()
 * just records an address and asks for a repaint. The object ends with its window, on
 * WM_NCDESTROY.
 */
#include "ui/win32/link_browser.h"

#include "platform/os/launcher.h"
#include "platform/w32/w32.h"

#include <string>

namespace kyUI {

namespace {

constexpr w32::COLORREF kLinkColour = w32::RGB(0, 0, 238);
constexpr int kMargin = 4;

const char16_t* hostClass(w32::WNDPROC procedure)
{
    // The static's initialiser registers the class once, on the first call; later calls return the
    // name and ignore their argument.
    static const char16_t* const name = [procedure] {
        static const char16_t kName[] = u"kyUI.LinkBrowser";
        w32::WNDCLASSEXW wc{};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = procedure;
        wc.hInstance = w32::GetModuleHandleW(nullptr);
        wc.hCursor = w32::LoadCursorW(nullptr, w32::IDC_HAND);
        wc.hbrBackground = w32::GetSysColorBrush(w32::COLOR_WINDOW);
        wc.lpszClassName = kName;
        w32::RegisterClassExW(&wc);
        return kName;
    }();
    return name;
}

}  // namespace

LinkBrowser* LinkBrowser::create(w32::HWND parent, const w32::RECT& rect)
{
    auto* browser = new LinkBrowser;
    const w32::HWND hwnd = w32::CreateWindowExW(
        0, hostClass(&LinkBrowser::procedure), nullptr, w32::WS_CHILD | w32::WS_VISIBLE, rect.left, rect.top,
        rect.right - rect.left, rect.bottom - rect.top, parent, nullptr, w32::GetModuleHandleW(nullptr), browser);
    if (!hwnd) {
        delete browser;
        return nullptr;
    }
    return browser;
}

LinkBrowser* LinkBrowser::fromWindow(w32::HWND hwnd)
{
    if (!hwnd || !w32::IsWindow(hwnd))
        return nullptr;
    w32::WCHAR name[32] = {};
    w32::GetClassNameW(hwnd, name, 32);
    // Windows of other classes may keep anything in their user data, so the class name is compared
    // before the cast. The expected name has 16 characters and fits the buffer; a name cut at 31
    // cannot match it.
    if (std::u16string(name) != u"kyUI.LinkBrowser")
        return nullptr;
    return reinterpret_cast<LinkBrowser*>(w32::GetWindowLongPtrW(hwnd, w32::GWLP_USERDATA));
}

void LinkBrowser::navigate2(const std::u16string& address)
{
    // Earlier addresses and repeats stay in the list; painting and clicking use the last entry.
    m_addresses.push_back(address);
    w32::InvalidateRect(m_hwnd, nullptr, 1);
}

w32::LRESULT LinkBrowser::procedure(w32::HWND hwnd, w32::UINT message, w32::WPARAM wParam, w32::LPARAM lParam)
{
    if (message == w32::WM_NCCREATE) {
        auto* self = static_cast<LinkBrowser*>(reinterpret_cast<const w32::CREATESTRUCTW*>(lParam)->lpCreateParams);
        // Set here and not after CreateWindowExW, since messages such as WM_PAINT can arrive
        // before that call returns.
        self->m_hwnd = hwnd;
        w32::SetWindowLongPtrW(hwnd, w32::GWLP_USERDATA, reinterpret_cast<w32::LONG_PTR>(self));
    }
    // Null for messages that come before WM_NCCREATE, which is why the cases below test it.
    auto* self = reinterpret_cast<LinkBrowser*>(w32::GetWindowLongPtrW(hwnd, w32::GWLP_USERDATA));
    switch (message) {
    case w32::WM_PAINT:
        if (self) {
            self->paint();
            return 0;
        }
        break;
    case w32::WM_LBUTTONUP:
        if (self && !self->m_addresses.empty())
            w32::ShellExecuteW(hwnd, u"open", self->m_addresses.back().c_str(), nullptr, nullptr, w32::SW_SHOWNORMAL);
        return 0;
    case w32::WM_NCDESTROY:
        // Cleared before the delete, so that a later lookup through this handle finds null and not
        // a dead object.
        w32::SetWindowLongPtrW(hwnd, w32::GWLP_USERDATA, 0);
        delete self;
        break;
    default:
        break;
    }
    return w32::DefWindowProcW(hwnd, message, wParam, lParam);
}

void LinkBrowser::paint()
{
    w32::PAINTSTRUCT ps{};
    // The BeginPaint and EndPaint pair runs even without an address: it marks the window as
    // painted, and otherwise WM_PAINT would keep coming.
    const w32::HDC dc = w32::BeginPaint(m_hwnd, &ps);
    if (!m_addresses.empty()) {
        const std::u16string& address = m_addresses.back();
        const w32::HGDIOBJ oldFont = w32::SelectObject(dc, w32::GetStockObject(w32::DEFAULT_GUI_FONT));
        w32::SetBkMode(dc, w32::TRANSPARENT);
        w32::SetTextColor(dc, kLinkColour);
        w32::RECT client{};
        w32::GetClientRect(m_hwnd, &client);
        w32::RECT text{client.left + kMargin, client.top + kMargin, client.right - kMargin, client.bottom - kMargin};
        const auto length = static_cast<int>(address.size());
        const w32::UINT format = w32::DT_SINGLELINE | w32::DT_NOPREFIX | w32::DT_END_ELLIPSIS;
        w32::RECT measured = text;
        // DT_CALCRECT draws nothing and fits the rectangle to the text, which gives the underline
        // its height and length.
        w32::DrawTextW(dc, address.c_str(), length, &measured, format | w32::DT_CALCRECT);
        w32::DrawTextW(dc, address.c_str(), length, &text, format);
        // The underline that marks it as a link.
        const w32::HPEN pen = w32::CreatePen(w32::PS_SOLID, 1, kLinkColour);
        const w32::HGDIOBJ oldPen = w32::SelectObject(dc, pen);
        // The underline stops at the margin if the text is wider than the room. In a client area
        // 100 wide, text.right is 96: a measured right of 150 gives 96, and one of 60 stays 60.
        const int right = measured.right < text.right ? measured.right : text.right;
        w32::MoveToEx(dc, text.left, measured.bottom, nullptr);
        w32::LineTo(dc, right, measured.bottom);
        // A pen must not be deleted while it is selected, so the old one goes back first. The font
        // is a stock object and needs no delete.
        w32::SelectObject(dc, oldPen);
        w32::DeleteObject(pen);
        w32::SelectObject(dc, oldFont);
    }
    w32::EndPaint(m_hwnd, &ps);
}

}  // namespace kyUI
