#pragma once
// ZnWinPreferencesController: the preferences model with its property sheet.
#include "dialogs/preferences/preferences_controller.h"
#include "dialogs/preferences/preferences_sheet.h"

class ZnWinPreferencesController : public ZnPreferencesController {
public:
    ZnWinPreferencesController();
    ~ZnWinPreferencesController() override;

    // Kinds with bit 16 are not the sheet's business.
    void afterReset(int kinds) override;
    void show(w32::HWND mainWindow, int startPageId) override;
    void changesFinished() override {}
    void willApply() override {}

    ZnPreferencesSheet& sheet() { return *m_sheet; }

private:
    std::unique_ptr<ZnPreferencesSheet> m_sheet;
};
