/*
 * Runs a modal property sheet whose pages come from dialog templates, and turns the pages'
 * messages into virtual calls. run() enters the object in g_running, builds the page records and
 * stays in PropertySheetW until the sheet closes. Meanwhile the static sheetCallback and pageProc
 * find the object through g_running, and pageProc passes notifications to onNotify and hands its
 * result back to the sheet. The other functions copy dialog templates, centre windows, and read or
 * write the controls of a page.
 */
#include "windows/dialog/property_sheet.h"

#include "platform/w32/w32.h"
#include "services/values/number_formatter.h"
#include "services/resources/resource_manager.h"
#include "windows/dialog/user_locale_numbers.h"

#include <cstring>

using namespace w32;

namespace {
// The system callbacks reach the object through this pointer, so it must be set before
// PropertySheetW and cleared on each way out of run().
ZnWin32PropertySheet* g_running = nullptr;
}

void ZnWin32PropertySheet::customizeHeader(PROPSHEETHEADERW*) {}
// The default answer 0 accepts the change, as it does in onKillActive, onQueryCancel and
// onSetActive.
int ZnWin32PropertySheet::onApply(HWND) { return 0; }
void ZnWin32PropertySheet::onHelp(HWND) {}
int ZnWin32PropertySheet::onKillActive(HWND) { return 0; }
int ZnWin32PropertySheet::onQueryCancel(HWND) { return 0; }
void ZnWin32PropertySheet::onReset(HWND, bool) {}
int ZnWin32PropertySheet::onSetActive(HWND) { return 0; }
int ZnWin32PropertySheet::onPageCommand(HWND, WPARAM, LPARAM) { return 0; }
// 0 from WM_INITDIALOG tells the system not to set the default focus.
int ZnWin32PropertySheet::onInitPage(HWND) { return 0; }

// True means that result has to reach the sheet. Reset and help return false because the sheet
// expects no answer to them.
bool ZnWin32PropertySheet::onNotify(HWND page, NMHDR* header, LRESULT& result)
{
    switch (header->code) {
    case PSN_SETACTIVE:
        result = onSetActive(page);
        return true;
    case PSN_KILLACTIVE:
        result = onKillActive(page);
        return true;
    case PSN_APPLY:
        result = onApply(page);
        return true;
    case PSN_RESET:
        // For PSN_RESET, lParam is nonzero when the sheet was closed by its close box and 0 for
        // the Cancel button.
        onReset(page, reinterpret_cast<PSHNOTIFY*>(header)->lParam == 0);
        return false;
    case PSN_HELP:
        onHelp(page);
        return false;
    case PSN_QUERYCANCEL:
        result = onQueryCancel(page);
        // A subclass that refuses with a nonzero result keeps the sheet open, and run() doesn't
        // then report a cancel that never took place.
        m_cancelled = result == 0;
        return true;
    default:
        return false;
    }
}

int ZnWin32PropertySheet::run(HWND parent)
{
    if (g_running)
        return -1;
    g_running = this;
    // Left over from an earlier run of the same object otherwise; a stale m_centred would keep the
    // new sheet from being centred.
    m_centred = false;
    m_sheet = nullptr;
    m_cancelled = false;
    m_pageCount = pageCount();
    if (m_pageCount <= 0) {
        g_running = nullptr;
        return -1;
    }
    std::vector<PROPSHEETPAGEW> pages(static_cast<std::size_t>(m_pageCount));
    // Owns the template copies until PropertySheetW has returned. When the vector grows, only the
    // pointers move and the buffers stay put, so the addresses already stored in pages remain
    // valid.
    std::vector<std::unique_ptr<unsigned char[]>> templates;
    for (int i = 0; i < m_pageCount; ++i) {
        templates.push_back(loadDialogTemplateCopy(pageTemplate(i)));
        PROPSHEETPAGEW& page = pages[static_cast<std::size_t>(i)];
        page = PROPSHEETPAGEW{};
        page.dwSize = sizeof(PROPSHEETPAGEW);
        // With this flag the template field is read as the address of a template in memory, not as
        // a resource name. The system expects that memory to be writable, hence the private
        // copies.
        page.dwFlags = PSP_DLGINDIRECT;
        page.pszTemplate = reinterpret_cast<LPCWSTR>(templates.back().get());
        page.pfnDlgProc = &ZnWin32PropertySheet::pageProc;
    }
    // Kept in a local because the header only points at its characters.
    const kyString::IString title = caption();
    PROPSHEETHEADERW header{};
    header.dwSize = sizeof header;
    constexpr DWORD kNoContextHelp = 0x02000000;
    header.dwFlags = PSH_PROPSHEETPAGE | PSH_NOAPPLYNOW | PSH_USECALLBACK | kNoContextHelp;
    header.hwndParent = parent;
    header.pszCaption = title.c_str();
    header.nPages = static_cast<UINT>(m_pageCount);
    header.nStartPage = static_cast<UINT>(m_startPage);
    header.ppsp = pages.data();
    header.pfnCallback = &ZnWin32PropertySheet::sheetCallback;
    // Comes last, so a subclass can change any field set above.
    customizeHeader(&header);
    PropertySheetW(&header);
    g_running = nullptr;
    // The same values as IDCANCEL and IDOK.
    return m_cancelled ? 2 : 1;
}

int ZnWin32PropertySheet::sheetCallback(HWND sheet, UINT message, LPARAM)
{
    if (message == static_cast<UINT>(PSCB_INITIALIZED) && g_running)
        g_running->m_sheet = sheet;
    return 0;
}

INT_PTR ZnWin32PropertySheet::pageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam)
{
    ZnWin32PropertySheet* sheet = g_running;
    if (!sheet)
        return 0;
    switch (message) {
    case WM_INITDIALOG:
        // WM_INITDIALOG arrives once for each page, when that page is first created. The flag
        // limits centring to the first one, so a sheet the user has moved doesn't jump back when
        // another page opens.
        if (sheet->m_sheet && !sheet->m_centred) {
            centreWindowOn(sheet->m_sheet, nullptr);
            sheet->m_centred = true;
        }
        return sheet->onInitPage(page);
    case WM_COMMAND:
        return sheet->onPageCommand(page, wParam, lParam);
    case WM_NOTIFY: {
        LRESULT result = 0;
        if (!sheet->onNotify(page, reinterpret_cast<NMHDR*>(lParam), result))
            return FALSE;
        // A dialog procedure can't return a notification's result directly: it goes into
        // DWLP_MSGRESULT, and TRUE tells the system to use it.
        SetWindowLongPtrW(page, DWLP_MSGRESULT, result);
        return TRUE;
    }
    default:
        return 0;
    }
}

std::unique_ptr<unsigned char[]> loadDialogTemplateCopy(const char16_t* templateName)
{
    auto* manager = dynamic_cast<kyWinResourceManager*>(kyResourceManager::instance());
    HMODULE module = nullptr;
    HRSRC resource = nullptr;
    if (!manager || !manager->findResource(templateName, RT_DIALOG, module, resource))
        return nullptr;
    const DWORD size = SizeofResource(module, resource);
    const void* bytes = LockResource(LoadResource(module, resource));
    if (!bytes || size == 0)
        return nullptr;
    // LockResource points into the module's own image, so the bytes are copied into memory the
    // caller owns and may write to.
    std::unique_ptr<unsigned char[]> copy(new unsigned char[size]());
    std::memcpy(copy.get(), bytes, size);
    return copy;
}

bool centreWindowOn(HWND window, HWND other)
{
    // Without a parent either, GetWindowRect fails below and the result is false.
    if (!other)
        other = GetParent(window);
    RECT rect{};
    RECT on{};
    if (!GetWindowRect(window, &rect) || !GetWindowRect(other, &on))
        return false;
    // The centre of the other window less half of this window's width: 400 pixels centred on 0 to
    // 1000 start at 300.
    const int x = (on.left + on.right + rect.left - rect.right) / 2;
    const int y = (on.top + on.bottom + rect.top - rect.bottom) / 2;
    return SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER) != FALSE;
}

// Unlike the dialog's version, this gives -1 for none and doesn't count the indeterminate state.
int ZnWin32PreferencesSheet::firstCheckedButton(HWND page, int first, int last)
{
    for (int id = first; id <= last; ++id)
        if (IsDlgButtonChecked(page, id) == BST_CHECKED)
            return id;
    return -1;
}

bool ZnWin32PreferencesSheet::getItemFloat(HWND page, int id, float& value)
{
    char16_t text[64] = {};
    GetDlgItemTextW(page, id, text, 64);
    // Leaves before value is touched. Text that is present but doesn't parse still overwrites
    // value below.
    if (text[0] == 0)
        return false;
    double parsed = 0.0;
    const bool read = parseUserNumber(text, parsed);
    value = static_cast<float>(parsed);
    return read;
}

bool ZnWin32PreferencesSheet::getItemUInt(HWND page, int id, unsigned& value)
{
    BOOL translated = FALSE;
    const UINT read = GetDlgItemInt(page, id, &translated, FALSE);
    // On failure value keeps what the caller put there, so a default can be set beforehand.
    if (translated)
        value = read;
    return translated != FALSE;
}

bool ZnWin32PreferencesSheet::setItemNumber(HWND page, int id, double value, unsigned decimals, bool trim)
{
    const kyString::IString text = kyNumberFormatter(0, decimals, trim).format(value);
    return SetDlgItemTextW(page, id, text.c_str()) != FALSE;
}

// Asks the sheet's window, so it needs the handle that sheetCallback stores during run().
int ZnWin32PreferencesSheet::pageIndex(HWND page) const
{
    return static_cast<int>(SendMessageW(m_sheet, PSM_HWNDTOINDEX, reinterpret_cast<WPARAM>(page), 0));
}
