#pragma once
// ZnWin32PropertySheet: a modal property sheet whose pages come from dialog
// templates; subclasses name the pages and hear the pages' notifications.
// One sheet runs at a time.

#include "platform/w32/dialogs/property_sheets.h"

#include "foundation/strings/istring.h"

#include <memory>
#include <vector>

class ZnWin32PropertySheet {
public:
    virtual ~ZnWin32PropertySheet() = default;

    virtual int pageCount() = 0;
    virtual kyString::IString caption() = 0;
    virtual const char16_t* pageTemplate(int index) = 0;
    virtual void customizeHeader(w32::PROPSHEETHEADERW* header);
    virtual int onApply(w32::HWND page);
    virtual void onHelp(w32::HWND page);
    virtual int onKillActive(w32::HWND page);
    // 0 lets the sheet be cancelled.
    virtual int onQueryCancel(w32::HWND page);
    virtual void onReset(w32::HWND page, bool notCloseBox);
    virtual int onSetActive(w32::HWND page);
    virtual int onPageCommand(w32::HWND page, w32::WPARAM wParam, w32::LPARAM lParam);
    virtual int onInitPage(w32::HWND page);
    virtual bool onNotify(w32::HWND page, w32::NMHDR* header, w32::LRESULT& result);

    // 2 when cancelled, 1 otherwise; -1 while another sheet runs or
    // without pages.
    int run(w32::HWND parent);

    void setStartPage(int page) { m_startPage = page; }
    w32::HWND sheetWindow() const { return m_sheet; }

protected:
    int m_startPage = 0;
    w32::HWND m_sheet = nullptr;
    bool m_centred = false;
    int m_pageCount = 0;
    bool m_cancelled = false;

private:
    static int sheetCallback(w32::HWND sheet, w32::UINT message, w32::LPARAM lParam);
    static w32::INT_PTR pageProc(w32::HWND page, w32::UINT message, w32::WPARAM wParam, w32::LPARAM lParam);
};

// A private copy of the whole dialog template resource, or null.
std::unique_ptr<unsigned char[]> loadDialogTemplateCopy(const char16_t* templateName);
// Centres the window on the other window (its parent's when null).
bool centreWindowOn(w32::HWND window, w32::HWND other);

// The page helpers of the preferences sheet.
class ZnWin32PreferencesSheet : public ZnWin32PropertySheet {
public:
    // -1 when no button of the range is checked.
    static int firstCheckedButton(w32::HWND page, int first, int last);
    // As the dialog's, but an empty field leaves the value as it is.
    static bool getItemFloat(w32::HWND page, int id, float& value);
    static bool getItemUInt(w32::HWND page, int id, unsigned& value);
    static bool setItemNumber(w32::HWND page, int id, double value, unsigned decimals, bool trim);
    int pageIndex(w32::HWND page) const;
};
