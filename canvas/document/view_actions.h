#pragma once
// The actions that change how the work is shown: the editor windows and
// panes ("DisplayEditors"), the corner-widget, full-screen and left-handed
// modes ("Nub"), and the zoom of the canvas ("ActualSize", "ZoomToFit").
#include "services/actions/action.h"

#include <functional>

class ZnDisplayEditorsAction : public kyAction {
public:
    enum Editor { kLayers = 1, kBrushes = 2, kTools = 3, kColorEditor = 4, kColorLibrary = 5 };

    ZnDisplayEditorsAction() = default;
    explicit ZnDisplayEditorsAction(int whichEditor) : whichEditor(whichEditor) {}
    // Outside playback it toggles the editor and keeps what it did in show;
    // a replay shows or hides as recorded. A negative id is refused.
    bool perform() override;
    kyDictionary* properties() const override;
    void setProperties(const kyDictionary& properties) override;
    kyString::CString typeName() const override { return "DisplayEditors"; }

    int whichEditor = -1;
    bool show = true;
};

class ZnNubAction : public kyAction {
public:
    ZnNubAction() = default;
    ZnNubAction(bool isNub, bool isFullScreen, bool isLeftHanded)
        : isNub(isNub), isFullScreen(isFullScreen), isLeftHanded(isLeftHanded)
    {}
    bool perform() override;
    kyDictionary* properties() const override;
    void setProperties(const kyDictionary& properties) override;
    kyString::CString typeName() const override { return "Nub"; }

    // What switches the modes (the main window and the Rondel); the view
    // is redrawn after it.
    using Switch = std::function<void(bool isNub, bool isFullScreen, bool isLeftHanded)>;
    static void setModeSwitch(Switch modeSwitch);

    bool isNub = false;
    bool isFullScreen = false;
    bool isLeftHanded = false;
};

// The canvas at 100 % without rotation, its top at the window's top.
class ZnActualSizeAction : public kyAction {
public:
    bool perform() override;
    kyString::CString typeName() const override { return "ActualSize"; }
};

class ZnZoomToFitAction : public kyAction {
public:
    bool perform() override;
    kyString::CString typeName() const override { return "ZoomToFit"; }
};
