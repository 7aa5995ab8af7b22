// Tooltips of a dialog's items and balloon tips of its edit fields.
#include "platform/w32/w32.h"
#include "services/shell/windows_version.h"
#include "windows/dialog/win32_dialog.h"

using namespace w32;

namespace {

// The tooltip control's record and messages.
struct ToolInfo {
    // Holds the size of this record, by which the control recognises the layout; the order and
    // types of the fields must therefore match the system's.
    UINT cbSize;
    UINT uFlags;
    HWND hwnd;
    UINT_PTR uId;
    RECT rect;
    HINSTANCE hinst;
    LPWSTR lpszText;
};
// Lets the tooltip control watch the owner window's mouse messages itself, so the dialog needn't
// relay them.
constexpr UINT kToolSubclass = 0x0010;
// Shows ampersands in the text as they are instead of treating them as accelerator prefixes.
constexpr DWORD kNoPrefix = 0x02;
// Shows tips even while the dialog is inactive.
constexpr DWORD kAlwaysTip = 0x01;
constexpr UINT kSetMaxTipWidth = WM_USER + 24;
constexpr UINT kAddTool = WM_USER + 50;
constexpr UINT kDeleteTool = WM_USER + 51;

constexpr int kInfoIcon = 1;
constexpr int kWarningIcon = 2;
constexpr int kErrorIcon = 3;

}  // namespace

// The first call creates one tooltip window, which the later tools share. A tool is identified by
// its owner window together with toolId; a null owner means the dialog itself.
bool ZnWin32Dialog::addToolTip(const RECT& rect, UINT_PTR toolId, const char16_t* text, HWND owner)
{
    if (!m_toolTip) {
        m_toolTip = CreateWindowExW(0, u"tooltips_class32", u"", WS_POPUP | kNoPrefix | kAlwaysTip, CW_USEDEFAULT,
                                    CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
        if (!m_toolTip)
            return false;
        // Setting a maximum width makes long texts wrap instead of running on in one line.
        SendMessageW(m_toolTip, kSetMaxTipWidth, 0, 200);
    }
    ToolInfo info{sizeof(ToolInfo),           kToolSubclass, owner ? owner : m_hwnd, toolId, rect, nullptr,
                  const_cast<char16_t*>(text)};
    return SendMessageW(m_toolTip, kAddTool, 0, reinterpret_cast<LPARAM>(&info)) != 0;
}

bool ZnWin32Dialog::addPictureToolTip(HWND window, int pictureHeight, int x, int y, int width, int height,
                                      const char16_t* text, UINT_PTR& toolId)
{
    // y counts from the picture's bottom edge. In a picture 100 high, y 10 and height 20 cover the
    // rows from 70 to 90.
    const RECT rect{x, pictureHeight - y - height, x + width, pictureHeight - y};
    if (!addToolTip(rect, toolId, text, window))
        return false;
    // The id advances only when the tool was added, so the caller can pass the same variable for
    // the next one.
    ++toolId;
    return true;
}

void ZnWin32Dialog::removeToolTip(UINT_PTR toolId, HWND owner)
{
    if (!m_toolTip)
        return;
    ToolInfo info{sizeof(ToolInfo), 0, owner ? owner : m_hwnd, toolId, RECT{}, nullptr, nullptr};
    SendMessageW(m_toolTip, kDeleteTool, 0, reinterpret_cast<LPARAM>(&info));
}

bool ZnWin32Dialog::setItemToolTip(int id, const char16_t* text)
{
    HWND control = item(id);
    if (!control)
        return false;
    // An item's tip has id 0 with the control as owner, so the old one must go before a new one is
    // added. Null or empty text just removes it.
    removeToolTip(0, control);
    if (!text || !*text)
        return true;
    RECT client{};
    // The tip covers the client area as it is now; a control resized later needs its tip set
    // again.
    GetClientRect(control, &client);
    return addToolTip(client, 0, text, control);
}

void ZnWin32Dialog::destroyToolTipWindow()
{
    if (m_toolTip)
        DestroyWindow(m_toolTip);
    // Cleared so that the next addToolTip creates a new window.
    m_toolTip = nullptr;
}

bool showEditBalloonTip(HWND dialog, int itemId, const char16_t* title, const char16_t* text, int icon)
{
    if (!isWindowsXPOrLater())
        return false;
    EDITBALLOONTIP tip{sizeof(EDITBALLOONTIP), title ? title : u"", text ? text : u"", 0};
    // The control's icon codes: 1 info, 2 warning, 3 error, 0 none.
    tip.ttiIcon = (icon == kInfoIcon || icon == kWarningIcon || icon == kErrorIcon) ? icon : 0;
    return SendDlgItemMessageW(dialog, itemId, EM_SHOWBALLOONTIP, 0, reinterpret_cast<LPARAM>(&tip)) != 0;
}

void hideEditBalloonTip(HWND dialog, int itemId)
{
    if (isWindowsXPOrLater())
        SendDlgItemMessageW(dialog, itemId, EM_HIDEBALLOONTIP, 0, 0);
}
