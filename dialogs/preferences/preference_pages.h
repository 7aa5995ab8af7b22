#pragma once
// The pages of the Preferences sheet that this library makes; the Rondel
// page comes through makeRondelPage. Each keeps working copies of what it
// shows, loaded from the live values by load (kinds: bit 1 brush settings and
// canvas defaults, bit 8 the other settings) and written back by apply.
#include "dialogs/preferences/preferences_page.h"

class ZnPreferencesController;

class ZnPreferencesValuePage : public ZnPreferencesPage {
public:
    explicit ZnPreferencesValuePage(ZnPreferencesController& controller) : m_controller(controller) {}
    virtual void load(int kinds) = 0;
    // Reloads after a factory reset and shows the copies when the page exists.
    void refreshAfterReset(int kinds) override;
    // The page's window, set when it is first shown.
    void setWindow(w32::HWND window) { m_window = window; }

protected:
    ZnPreferencesController& m_controller;
    w32::HWND m_window = nullptr;
};

std::unique_ptr<ZnPreferencesValuePage> makeGeneralPage(ZnPreferencesController& controller);
std::unique_ptr<ZnPreferencesValuePage> makeBrushPage(ZnPreferencesController& controller);
std::unique_ptr<ZnPreferencesValuePage> makeCanvasPage(ZnPreferencesController& controller);
std::unique_ptr<ZnPreferencesValuePage> makeSystemPage(ZnPreferencesController& controller);
std::unique_ptr<ZnPreferencesValuePage> makeFactoryDefaultsPage(ZnPreferencesController& controller);
