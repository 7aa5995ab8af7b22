#pragma once
// ZnPreferencesController: the model behind the Preferences sheet. It owns
// no values (the pointers of ZnPreferenceValues reach the live ones), checks
// what the user typed, runs the factory resets, and applies the side effects
// after OK or undoes the Rondel page's live edits after Cancel. One exists
// only while the sheet is open.
#include "dialogs/preferences/preference_values.h"
#include "platform/w32/core/types.h"
#include "services/preferences/preference_reset_handler.h"

#include <memory>

class ZnPreferencesPage;

class ZnPreferencesController : public kyPreferenceResetEventHandler {
public:
    ZnPreferencesController();
    ~ZnPreferencesController() override;
    ZnPreferencesController(const ZnPreferencesController&) = delete;
    ZnPreferencesController& operator=(const ZnPreferencesController&) = delete;

    // Bit 4 resets the Rondel page's layout editor.
    void beforeReset(int kinds) override;
    void afterReset(int kinds) override;
    virtual void applyChanges();
    virtual void discardChanges();
    // Shows the sheet modally over the main window (nothing without one); returns after applyChanges or discardChanges ran.
    virtual void show(w32::HWND mainWindow, int startPageId) = 0;
    virtual void changesFinished() = 0;
    virtual void willApply() = 0;

    // Undo groups: 1..75; the substitute is the nearest limit.
    static bool validateUndoQueueSize(unsigned value, unsigned& substitute, kyString::IString& message);
    // 0.001..100000 in the unit; the substitute is the unit's default.
    static bool validateResolution(float value, int unit, float& substitute, kyString::IString& message);
    // One side: 16..30000 pixels and, when otherSidePixels > 0, an image
    // area the paint core allows; the substitute is the nearer limit in the
    // value's unit.
    static bool validateCanvasSize(float value, int unit, float resolution, int resolutionUnit, float& substitute,
                                   kyString::IString& message, int otherSidePixels);

    // Kinds 1 (brushes), 2 (colours) or 15 (everything), after the user's OK.
    void factoryReset(int kinds);

    // The cloud drive's account. No cloud service is offered on this
    // platform, so each answers its neutral value.
    bool hasCloudService() const { return false; }
    bool isSignedIn() const { return false; }
    void signIn(w32::HWND) {}
    void signOut() {}
    void showAccount(w32::HWND) {}
    kyString::IString cloudUserName() const { return kyString::IString(); }
    kyString::IString cloudUserId() const { return kyString::IString(); }
    bool isCloudStorageEnabled() const { return false; }
    void setCloudStorageEnabled(bool) {}
    void setCloudStatusCallback(void (*)(void*), void*) {}

    ZnPreferenceValues& values() { return m_values; }
    bool rondelVisited() const { return m_rondelVisited; }
    void setRondelVisited() { m_rondelVisited = true; }
    // The Rondel page that holds the marking-menu layout editor; set by the sheet.
    void setRondelPage(ZnPreferencesPage* page) { m_rondelPage = page; }

    // Whether the layers introduction was to be shown when the sheet opened.
    void rememberLayersIntro(bool willShow) { m_layersIntroWillShow = willShow; }

private:
    ZnPreferenceValues m_values;
    bool m_rondelVisited = false;
    bool m_layersIntroWillShow = false;
    ZnPreferencesPage* m_rondelPage = nullptr;
};

// The entry of the Preferences commands: page 0 General ... 6 Factory
// Defaults (an absent page opens General). Creates the controller, shows the
// sheet over the main window, and deletes the controller.
void showPreferences(w32::HWND mainWindow, int startPageId);
// Makes the controller that showPreferences runs.
std::unique_ptr<ZnPreferencesController> createPreferencesController();
