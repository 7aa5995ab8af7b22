#include "platform/w32/dialogs/property_sheets.h"

#include "platform/w32/controls/tab_control.h"
#include "platform/w32/core/resource_loader.h"
#include "platform/w32/dialogs/dialog_builder.h"
#include "platform/w32/input/input.h"
#include "platform/w32/input/keyboard_state.h"
#include "platform/w32/input/message_queue.h"

#include <algorithm>
#include <vector>

namespace w32 {
namespace {

constexpr int kMargin = 7;
constexpr int kButtonWidth = 50;
// Room the tab strip takes around the pages, in dialog units.
constexpr int kStripHeight = 14;
constexpr int kFrame = 2;

struct Sheet {
    const PROPSHEETHEADERW* header = nullptr;
    std::vector<detail::DialogTemplate> templates;
    std::vector<std::u16string> titles;  // NUL-ended, one a tab
    std::vector<HWND> pages;             // null until first shown
    int current = -1;
    bool focused = false;  // the sheet has had the focus once
};

Sheet* sheetOf(HWND sheet) { return reinterpret_cast<Sheet*>(GetWindowLongPtrW(sheet, DWLP_USER)); }

// Sends a notification to a page and answers its DWLP_MSGRESULT.
LRESULT notify(HWND sheet, HWND page, UINT code, LPARAM lParam = 0)
{
    if (!page)
        return 0;
    PSHNOTIFY n{{sheet, 0, code}, lParam};
    SetWindowLongPtrW(page, DWLP_MSGRESULT, 0);
    return SendMessageW(page, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&n));
}

constexpr std::size_t kUnboundedPageTemplate = 1 << 16;

bool readPage(const PROPSHEETPAGEW& page, detail::DialogTemplate* read)
{
    const void* bytes = nullptr;
    std::size_t size = 0;
    if (page.dwFlags & PSP_DLGINDIRECT) {
        bytes = page.pszTemplate;
        size = detail::resourceBytesFrom(bytes);
        // A template the program built in its own memory carries no size;
        // it is read as the dialog manager reads one.
        if (!size)
            size = kUnboundedPageTemplate;
    } else {
        const HRSRC resource = FindResourceW(page.hInstance, page.pszTemplate, RT_DIALOG);
        bytes = LockResource(LoadResource(page.hInstance, resource));
        size = SizeofResource(page.hInstance, resource);
    }
    if (!bytes || !size || !detail::readDialogTemplate(bytes, size, read))
        return false;
    read->style = (read->style & ~(WS_POPUP | WS_CAPTION | WS_VISIBLE)) | WS_CHILD | DS_CONTROL;
    return true;
}

// The area of the tab strip where pages show, in the sheet's client coordinates.
RECT pageArea(HWND sheet)
{
    const HWND tabs = GetDlgItem(sheet, detail::kSheetTabsId);
    RECT area{};
    GetClientRect(tabs, &area);
    SendMessageW(tabs, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
    MapWindowPoints(tabs, sheet, reinterpret_cast<POINT*>(&area), 2);
    return area;
}

// Asks the current page whether it may be left; it hides when it agrees.
bool leave(HWND sheet)
{
    Sheet* s = sheetOf(sheet);
    if (s->current < 0)
        return true;
    if (notify(sheet, s->pages[s->current], PSN_KILLACTIVE))
        return false;
    ShowWindow(s->pages[s->current], SW_HIDE);
    return true;
}

// Shows page `index` (made on first use) in the tab strip's page area.
bool enter(HWND sheet, int index)
{
    Sheet* s = sheetOf(sheet);
    if (!s->pages[index]) {
        const PROPSHEETPAGEW& page = s->header->ppsp[index];
        s->pages[index] = detail::createDialogFromTemplate(page.hInstance, s->templates[index], sheet, page.pfnDlgProc,
                                                           reinterpret_cast<LPARAM>(&page));
        if (!s->pages[index])
            return false;
        const RECT area = pageArea(sheet);
        SetWindowPos(s->pages[index], nullptr, area.left, area.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    s->current = index;
    SendDlgItemMessageW(sheet, detail::kSheetTabsId, TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
    notify(sheet, s->pages[index], PSN_SETACTIVE);
    ShowWindow(s->pages[index], SW_SHOW);
    // The focus goes to the page's first control that takes it.
    const HWND first = GetNextDlgTabItem(s->pages[index], nullptr, FALSE);
    if (first && IsWindowVisible(first))
        SendMessageW(sheet, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(first), TRUE);
    return true;
}

// Leaves the current page (which may refuse) and shows page `index`.
bool select(HWND sheet, int index)
{
    Sheet* s = sheetOf(sheet);
    if (index < 0 || index >= static_cast<int>(s->pages.size()))
        return false;
    return leave(sheet) && enter(sheet, index);
}

// Ctrl+Tab and Ctrl+Page Down move to the next page, with Shift or Page Up
// to the one before, round the end.
bool pageKey(HWND sheet, MSG& message)
{
    if (message.message != WM_KEYDOWN || GetKeyState(VK_CONTROL) >= 0 ||
        (message.hwnd != sheet && !IsChild(sheet, message.hwnd)))
        return false;
    const bool back = message.wParam == VK_PRIOR || (message.wParam == VK_TAB && GetKeyState(VK_SHIFT) < 0);
    if (message.wParam != VK_TAB && message.wParam != VK_NEXT && message.wParam != VK_PRIOR)
        return false;
    const Sheet* s = sheetOf(sheet);
    const int count = static_cast<int>(s->pages.size());
    select(sheet, (s->current + (back ? count - 1 : 1)) % count);
    return true;
}

// Apply reaches every page that was shown; a page that finds its data
// invalid is shown and the sheet stays.
bool apply(HWND sheet, bool closing)
{
    Sheet* s = sheetOf(sheet);
    if (notify(sheet, s->pages[s->current], PSN_KILLACTIVE))
        return false;
    for (std::size_t i = 0; i < s->pages.size(); ++i)
        if (s->pages[i] && notify(sheet, s->pages[i], PSN_APPLY, closing ? TRUE : FALSE) != PSNRET_NOERROR) {
            if (static_cast<int>(i) != s->current)
                select(sheet, static_cast<int>(i));
            return false;
        }
    return true;
}

INT_PTR sheetProcedure(HWND sheet, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: {
        SetWindowLongPtrW(sheet, DWLP_USER, lParam);
        Sheet* s = reinterpret_cast<Sheet*>(lParam);
        for (std::size_t i = 0; i < s->titles.size(); ++i) {
            TCITEMW item{TCIF_TEXT, 0, 0, &s->titles[i][0], 0, -1, 0};
            SendDlgItemMessageW(sheet, detail::kSheetTabsId, TCM_INSERTITEMW, i, reinterpret_cast<LPARAM>(&item));
        }
        if (!select(sheet, static_cast<int>(s->header->nStartPage < s->pages.size() ? s->header->nStartPage : 0)))
            EndDialog(sheet, -1);
        if ((s->header->dwFlags & PSH_USECALLBACK) && s->header->pfnCallback)
            s->header->pfnCallback(sheet, PSCB_INITIALIZED, 0);
        return FALSE;
    }
    case WM_COMMAND: {
        Sheet* s = sheetOf(sheet);
        switch (LOWORD(wParam)) {
        case IDOK:
            if (apply(sheet, true))
                EndDialog(sheet, 1);
            return TRUE;
        case ID_APPLY_NOW:
            apply(sheet, false);
            return TRUE;
        case IDCANCEL:
            if (notify(sheet, s->pages[s->current], PSN_QUERYCANCEL))
                return TRUE;
            for (HWND page : s->pages)
                notify(sheet, page, PSN_RESET);
            EndDialog(sheet, 0);
            return TRUE;
        case IDHELP:
            notify(sheet, s->pages[s->current], PSN_HELP);
            return TRUE;
        default:
            // A control the program added to the sheet itself speaks to the
            // current page.
            if (lParam && s->current >= 0 && s->pages[s->current])
                SendMessageW(s->pages[s->current], WM_COMMAND, wParam, lParam);
            return FALSE;
        }
    }
    case WM_SETFOCUS: {
        // The first time, the focus goes to the current page's first control
        // (it could not while the sheet was hidden); later the dialog gives
        // it back where it was.
        Sheet* s = sheetOf(sheet);
        if (!s || s->focused || s->current < 0 || !s->pages[s->current])
            return FALSE;
        s->focused = true;
        const HWND first = GetNextDlgTabItem(s->pages[s->current], nullptr, FALSE);
        if (!first || !IsWindowVisible(first))
            return FALSE;
        SendMessageW(sheet, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(first), TRUE);
        return TRUE;
    }
    case WM_NOTIFY: {
        // A click on a tab: the page being left may refuse, which keeps the tab.
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (!header || header->idFrom != static_cast<UINT_PTR>(detail::kSheetTabsId))
            return FALSE;
        if (header->code == TCN_SELCHANGING)
            SetWindowLongPtrW(sheet, DWLP_MSGRESULT, leave(sheet) ? FALSE : TRUE);
        else if (header->code == TCN_SELCHANGE)
            enter(sheet, static_cast<int>(SendMessageW(header->hwndFrom, TCM_GETCURSEL, 0, 0)));
        return TRUE;
    }
    case PSM_SETCURSEL:
        SetWindowLongPtrW(sheet, DWLP_MSGRESULT, select(sheet, static_cast<int>(wParam)) ? TRUE : FALSE);
        return TRUE;
    case PSM_PRESSBUTTON: {
        const int id = wParam == PSBTN_OK         ? IDOK
                       : wParam == PSBTN_APPLYNOW ? ID_APPLY_NOW
                       : wParam == PSBTN_CANCEL   ? IDCANCEL
                       : wParam == PSBTN_HELP     ? IDHELP
                                                  : 0;
        if (id)
            PostMessageW(sheet, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
        return TRUE;
    }
    case PSM_GETCURRENTPAGEHWND:
        SetWindowLongPtrW(sheet, DWLP_MSGRESULT,
                          reinterpret_cast<LONG_PTR>(sheetOf(sheet)->pages[sheetOf(sheet)->current]));
        return TRUE;
    case PSM_HWNDTOINDEX: {
        const Sheet* s = sheetOf(sheet);
        LONG_PTR index = -1;
        for (std::size_t i = 0; i < s->pages.size(); ++i)
            if (s->pages[i] && s->pages[i] == reinterpret_cast<HWND>(wParam))
                index = static_cast<LONG_PTR>(i);
        SetWindowLongPtrW(sheet, DWLP_MSGRESULT, index);
        return TRUE;
    }
    case PSM_INDEXTOHWND: {
        const Sheet* s = sheetOf(sheet);
        SetWindowLongPtrW(sheet, DWLP_MSGRESULT,
                          wParam < s->pages.size() ? reinterpret_cast<LONG_PTR>(s->pages[wParam]) : 0);
        return TRUE;
    }
    case PSM_CHANGED:
        EnableWindow(GetDlgItem(sheet, ID_APPLY_NOW), TRUE);
        return TRUE;
    default:
        return FALSE;
    }
}

detail::DialogItemTemplate button(int id, const char16_t* text, int x, int y, bool isDefault)
{
    return detail::dialogButton(id, text, RECT{x, y, x + kButtonWidth, y + 14}, isDefault);
}

}  // namespace

INT_PTR PropertySheetW(const PROPSHEETHEADERW* header)
{
    if (!header || !(header->dwFlags & PSH_PROPSHEETPAGE) || !header->ppsp || header->nPages == 0)
        return -1;
    Sheet sheet;
    sheet.header = header;
    int width = 4 * kButtonWidth, height = 40;
    for (UINT i = 0; i < header->nPages; ++i) {
        detail::DialogTemplate page;
        if (!readPage(header->ppsp[i], &page))
            return -1;
        width = std::max(width, static_cast<int>(page.units.right - page.units.left));
        height = std::max(height, static_cast<int>(page.units.bottom - page.units.top));
        const PROPSHEETPAGEW& record = header->ppsp[i];
        const bool ownTitle = (record.dwFlags & PSP_USETITLE) && record.pszTitle && !IS_INTRESOURCE(record.pszTitle);
        sheet.titles.push_back((ownTitle ? std::u16string(record.pszTitle) : page.caption) + u'\0');
        sheet.templates.push_back(std::move(page));
    }
    // The tab strip holds the pages, which sit in it at the top left.
    width += 2 * kFrame;
    height += kStripHeight + 2 * kFrame;
    sheet.pages.assign(header->nPages, nullptr);
    detail::DialogTemplate t = detail::modalDialogFrame(header->pszCaption ? header->pszCaption : u"",
                                                        RECT{0, 0, width + 2 * kMargin, height + 3 * kMargin + 14});
    // The strip lies below the pages and must not paint over them.
    const detail::DialogItemTemplate tabs =
        detail::dialogItem(WC_TABCONTROLW, detail::kSheetTabsId, WS_CLIPSIBLINGS,
                           RECT{kMargin, kMargin, kMargin + width, kMargin + height});
    const int y = height + 2 * kMargin;
    int x = t.units.right - kMargin - kButtonWidth;
    bool help = false;
    for (UINT i = 0; i < header->nPages; ++i)
        help = help || (header->ppsp[i].dwFlags & PSP_HASHELP);
    if (help) {
        t.items.push_back(button(IDHELP, u"Help", x, y, false));
        x -= kButtonWidth + 4;
    }
    if (!(header->dwFlags & PSH_NOAPPLYNOW)) {
        t.items.push_back(button(ID_APPLY_NOW, u"&Apply", x, y, false));
        t.items.back().style |= WS_DISABLED;
        x -= kButtonWidth + 4;
    }
    t.items.push_back(button(IDCANCEL, u"Cancel", x, y, false));
    x -= kButtonWidth + 4;
    t.items.push_back(button(IDOK, u"OK", x, y, true));
    // Buttons were laid out right to left; the tab order runs left to right.
    // The strip comes first, below the pages made later.
    t.items.push_back(tabs);
    std::reverse(t.items.begin(), t.items.end());
    return detail::runModalDialog(header->hInstance, t, header->hwndParent, sheetProcedure,
                                  reinterpret_cast<LPARAM>(&sheet), pageKey);
}

}  // namespace w32
