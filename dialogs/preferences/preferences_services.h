#pragma once
// ZnPreferencesServices: what the preferences model asks of the program
// around it (the application object, the current view and document, the
// marking menus, the shell). The program installs one; until then every
// service does nothing and answers a neutral value.
#include "foundation/strings/istring.h"

// The five file types of the System page, in the order OK applies them.
enum ZnPrefFileType { kPrefBmp = 0, kPrefGif, kPrefJpeg, kPrefPng, kPrefTiff, kPrefFileTypeCount };

class ZnPreferencesServices {
public:
    virtual ~ZnPreferencesServices() = default;

    // After OK.
    virtual void saveUserPreferences() {}
    virtual void setScrollBarsEnabled(bool) {}
    virtual void applyDefaultBackground() {}
    virtual bool layersIntroWillShow() { return false; }
    virtual void setLayersIntroChanged() {}
    // After a reset of every setting (kind bit 8).
    virtual void resetMarkingMenusToDefaults() {}
    virtual void submitNubAction(bool /*isNub*/, bool /*isFullScreen*/, bool /*isLeftHanded*/) {}
    // After the sheet closed (touch gestures resume).
    virtual void afterModal() {}

    // File-type associations, read afresh by refreshFileTypes.
    virtual void refreshFileTypes() {}
    virtual bool isAssociated(ZnPrefFileType) { return false; }
    virtual bool canChangeAssociation(ZnPrefFileType) { return false; }
    // False when the association could not be written.
    virtual bool setAssociated(ZnPrefFileType, bool) { return false; }

    // Starts the program's snapshot helper after a language change; false
    // when none is started (there is none on this platform).
    virtual bool startSnapHelper() { return false; }

    static ZnPreferencesServices& instance();
    // Null puts the neutral services back; the object is not owned.
    static void install(ZnPreferencesServices* services);
};
