#pragma once
// The Preferences sheet in the program: its model's services over the
// application object, the main window's document and view, the marking
// menus and the file-type associations, installed while the frame's canvas
// exists.
#include "dialogs/preferences/preferences_services.h"

class ZnWinSketchWindowController;
class ZnSketchToolManager;

class ZnPreferencesWiring : public ZnPreferencesServices {
public:
    ZnPreferencesWiring(ZnWinSketchWindowController& controller, ZnSketchToolManager& tools);
    ~ZnPreferencesWiring() override;
    ZnPreferencesWiring(const ZnPreferencesWiring&) = delete;
    ZnPreferencesWiring& operator=(const ZnPreferencesWiring&) = delete;

    void saveUserPreferences() override;
    void setScrollBarsEnabled(bool on) override;
    void applyDefaultBackground() override;
    bool layersIntroWillShow() override;
    void setLayersIntroChanged() override;
    void resetMarkingMenusToDefaults() override;
    void submitNubAction(bool isNub, bool isFullScreen, bool isLeftHanded) override;
    void refreshFileTypes() override;
    bool isAssociated(ZnPrefFileType type) override;
    bool canChangeAssociation(ZnPrefFileType type) override;
    bool setAssociated(ZnPrefFileType type, bool on) override;

private:
    ZnWinSketchWindowController& m_controller;
    ZnSketchToolManager& m_tools;
};
