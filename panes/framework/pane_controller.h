#pragma once
// ZnPaneController: the base of every pane's controller. It shows, hides,
// moves and runs its pane modally, and hears when the pane moved or its
// close button was pressed. Controllers react to preference resets.

#include "services/preferences/preference_reset_handler.h"
#include "ui/geometry.h"

class ZnPane;

class ZnPaneController : public kyPreferenceResetEventHandler {
public:
    // Enters the list of reset handlers; the destructor leaves it.
    ZnPaneController();
    ~ZnPaneController() override;
    ZnPaneController(const ZnPaneController&) = delete;
    ZnPaneController& operator=(const ZnPaneController&) = delete;

    // Creates the native window on first use, else redraws it; then shows it.
    virtual void showPane();
    virtual void hidePane();
    // Creates the window layered (translucent) when it does not exist, runs
    // its modal loop with the modeless dialogs disabled, and answers the
    // result.
    virtual int runPaneModal();
    virtual void endPaneModal(int result);
    virtual bool isPaneShown();
    virtual void closeRequested() {}
    // Moves the frame's origin; false without a live native window.
    virtual bool movePaneBy(double dx, double dy);
    virtual void paneMoved() {}
    virtual ZnPane* pane() { return nullptr; }

    kyUI::Rectangle windowRect();
    float scaleFactor();

    // Hides and (when showing) shows the pane again, placed by its own
    // placement, with the pane's placing flag set throughout.
    static void setPaneShown(ZnPaneController* controller, ZnPane* pane, bool show);
};
