/*
 * Carries out view changes as actions that can be replayed. Each perform acts on the installed
 * editor windows, the mode switch or the current sketch view, and passes over whichever is absent.
 * The actions with parameters use one field list for both writing and reading, so the keys agree.
 */
#include "canvas/document/view_actions.h"

#include "actions/core/action_properties.h"
#include "canvas/controller/sketch_view_controller.h"
#include "services/actions/action_manager.h"
#include "windows/modeless/editor_controllers.h"

namespace {

ZnNubAction::Switch& modeSwitch()
{
    static ZnNubAction::Switch handler;
    return handler;
}

// The pane first, then the palette window, as the user interface has them.
struct EditorWindows {
    ZnEditorController* pane = nullptr;
    ZnEditorController* palette = nullptr;
};

// A null entry means that this form of the editor is switched off or does not exist. The two
// colour editors ignore both switches.
EditorWindows windowsOf(int editor)
{
    ZnEditorControllers& all = ZnEditorControllers::installed();
    const bool panes = isPaneUIEnabled(), palettes = isPaletteUIForced();
    switch (editor) {
    case ZnDisplayEditorsAction::kLayers:
        return {panes ? all.layerPane : nullptr, palettes ? all.layersEditor : nullptr};
    case ZnDisplayEditorsAction::kBrushes:
        return {panes ? all.brushPane : nullptr, palettes ? all.brushPalette : nullptr};
    case ZnDisplayEditorsAction::kTools:
        return {panes ? all.toolPane : nullptr, palettes ? all.toolPalette : nullptr};
    case ZnDisplayEditorsAction::kColorEditor:
        return {all.colorEditor, nullptr};
    case ZnDisplayEditorsAction::kColorLibrary:
        return {all.marloLibrary, nullptr};
    default:
        return {};
    }
}

}  // namespace

bool ZnDisplayEditorsAction::perform()
{
    // The default of -1 names no editor and fails. An unknown positive id such as 9 gets two nulls
    // instead, changes nothing and returns true.
    if (whichEditor < 0)
        return false;
    const EditorWindows windows = windowsOf(whichEditor);
    for (ZnEditorController* window : {windows.pane, windows.palette}) {
        if (!window)
            continue;
        const bool visible = window->isShown();
        // In playback show keeps its recorded value, and a window already in that state is left
        // alone.
        if (!kyActionManager::instance().isPlaying())
            show = !visible;
        if (show && !visible)
            window->show();
        else if (!show && visible)
            window->hide();
    }
    return true;
}

// The keys are the stored form: rename one and earlier recordings no longer match it.
constexpr auto kDisplayEditorsFields = [](auto& a, auto visit) {
    visit(u"whichEditor", a.whichEditor);
    visit(u"show", a.show);
};

kyDictionary* ZnDisplayEditorsAction::properties() const { return writeFields(*this, kDisplayEditorsFields); }

void ZnDisplayEditorsAction::setProperties(const kyDictionary& p) { readFields(p, *this, kDisplayEditorsFields); }

void ZnNubAction::setModeSwitch(Switch handler) { modeSwitch() = std::move(handler); }

bool ZnNubAction::perform()
{
    // Calling an empty std::function throws, so the switch is tested first.
    if (modeSwitch())
        modeSwitch()(isNub, isFullScreen, isLeftHanded);
    if (ZnSketchViewController* view = ZnSketchViewController::current())
        view->redraw();
    return true;
}

constexpr auto kNubFields = [](auto& a, auto visit) {
    visit(u"isNub", a.isNub);
    visit(u"isFullScreen", a.isFullScreen);
    visit(u"isLeftHanded", a.isLeftHanded);
};

kyDictionary* ZnNubAction::properties() const { return writeFields(*this, kNubFields); }

void ZnNubAction::setProperties(const kyDictionary& p) { readFields(p, *this, kNubFields); }

bool ZnActualSizeAction::perform()
{
    if (ZnSketchViewController* view = ZnSketchViewController::current())
        view->actualSize(true);
    // It acted: a playback must not count it failed.
    return true;
}

bool ZnZoomToFitAction::perform()
{
    // Without a current view nothing is zoomed, and the action still succeeds.
    if (ZnSketchViewController* view = ZnSketchViewController::current())
        view->fitToWindow();
    return true;
}
