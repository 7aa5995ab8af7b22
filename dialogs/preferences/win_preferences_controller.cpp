/*
 * Shows the preferences sheet and hands its outcome to the model: a result of 1 applies the
 * changes, any other discards them. showPreferences creates a controller for one showing and calls
 * afterModal when show has returned, whichever way the sheet ended.
 */
#include "dialogs/preferences/win_preferences_controller.h"

#include "dialogs/preferences/preferences_services.h"

ZnWinPreferencesController::ZnWinPreferencesController() : m_sheet(std::make_unique<ZnPreferencesSheet>(*this)) {}

ZnWinPreferencesController::~ZnWinPreferencesController() = default;

void ZnWinPreferencesController::afterReset(int kinds)
{
    if (!(kinds & 16))
        m_sheet->refreshAfterReset(kinds);
}

void ZnWinPreferencesController::show(w32::HWND mainWindow, int startPageId)
{
    if (!mainWindow)
        return;
    m_sheet->setStartPageId(startPageId);
    if (m_sheet->run(mainWindow) == 1)
        applyChanges();
    else
        discardChanges();
}

std::unique_ptr<ZnPreferencesController> createPreferencesController()
{
    return std::make_unique<ZnWinPreferencesController>();
}

void showPreferences(w32::HWND mainWindow, int startPageId)
{
    ZnPreferencesServices& services = ZnPreferencesServices::instance();
    // Asked before the controller exists, so the answer describes the state before the sheet ran.
    const bool layersIntro = services.layersIntroWillShow();
    std::unique_ptr<ZnPreferencesController> controller = createPreferencesController();
    controller->rememberLayersIntro(layersIntro);
    controller->show(mainWindow, startPageId);
    services.afterModal();
}
