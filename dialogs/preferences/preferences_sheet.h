#pragma once
// ZnPreferencesSheet: the Preferences property sheet. It makes its pages,
// maps fixed page ids to sheet positions (the cloud page is never present
// here, so a request for it opens General), shows the Reset button for the
// page that uses it, and passes each page its notifications. Pages read
// their controls into working copies when left; OK writes them.
#include "dialogs/preferences/preference_pages.h"
#include "windows/dialog/property_sheet.h"

#include <map>
#include <set>
#include <vector>

class ZnPreferencesSheet : public ZnWin32PreferencesSheet, public ZnPreferencesPageHost {
public:
    explicit ZnPreferencesSheet(ZnPreferencesController& controller);
    ~ZnPreferencesSheet() override;

    void setStartPageId(int id) { m_startPageId = id; }
    // After a factory reset made while the sheet is open.
    void refreshAfterReset(int kinds);
    // The sheet position of the page id, -1 when absent.
    int pageIndexOf(int id) const;

    int pageCount() override;
    kyString::IString caption() override;
    const char16_t* pageTemplate(int index) override;
    int onApply(w32::HWND page) override;
    int onKillActive(w32::HWND page) override;
    int onSetActive(w32::HWND page) override;
    int onPageCommand(w32::HWND page, w32::WPARAM wParam, w32::LPARAM lParam) override;
    int onInitPage(w32::HWND page) override;

    w32::HWND sheetWindow() const override { return m_window; }
    w32::HWND pageWindow(int pageId) const override;
    w32::HWND resetButton() const { return m_resetButton; }

private:
    void addPage(ZnPreferencesPage* page);
    ZnPreferencesPage* pageOf(w32::HWND page);
    void createResetButton();

    ZnPreferencesController& m_controller;
    std::vector<std::unique_ptr<ZnPreferencesValuePage>> m_valuePages;
    std::unique_ptr<ZnPreferencesPage> m_rondelPage;
    std::vector<ZnPreferencesPage*> m_byPosition;
    std::map<int, int> m_positionOfId;
    std::map<w32::HWND, ZnPreferencesPage*> m_shown;
    int m_startPageId = 0;
    w32::HWND m_window = nullptr;
    w32::HWND m_resetButton = nullptr;
    kyString::IString m_caption;
};
