/*
 * Connects the brush editor to the rest of the program through callbacks. Attaching installs the
 * factory, the pane notice, the texture source and the capture handler, then enters this object in
 * the shared editor slot. Showing, hiding and visibility go straight to the controller's static
 * functions, so no editor pointer is kept here. Shutting down takes the callbacks away again
 * around the editor's destruction.
 */
#include "app/program/brush_editor_wiring.h"

#include "brush_editor/dialogs/win_brush_editor_controller.h"
#include "brushes/apply/brush_application.h"
#include "panes/brush_pane/brush_pane_controller.h"
#include "tools/brush/brush_tool.h"
#include "windows/modeless/modeless_dialog_manager.h"

ZnBrushEditorWiring::~ZnBrushEditorWiring()
{
    ZnEditorControllers& editors = ZnEditorControllers::installed();
    // The slot is cleared only while it still points here, so an editor entered later by someone
    // else is left in place.
    if (editors.brushEditor == this)
        editors.brushEditor = nullptr;
}

void ZnBrushEditorWiring::attach(w32::HWND frame)
{
    // The frame handle is captured by value because the factory runs after attach has returned.
    ZnBrushEditorController::setFactory([frame]() -> ZnBrushEditorController* {
        auto* editor = new ZnWinBrushEditorController;
        editor->attachToWindow(frame);
        return editor;
    });
    ZnBrushEditorController::setPaneNotice([](bool brushEdited, bool fromEditor) {
        ZnBrushPaneController::instance().onCurrentBrushChanged(brushEdited, fromEditor);
    });
    // A custom brush's stroke takes its texture from the editor's store.
    setBrushTextureSource([](const kyString::IString& name, const kyString::IString&) {
        // Without an editor the lookup yields an empty image reference.
        ZnBrushEditorController* editor = ZnBrushEditorController::instance();
        return editor ? editor->textureImage(name) : ilImageRef();
    });
    // The capture road: the brush tool's word on a capture goes to the
    // editor, which names and stores the new texture when it is finished.
    ZnBrush::surroundings().captureMessage = [](int message) {
        switch (message) {
        case ZnBrush::kCaptureLockedLayer:
            ZnBrushEditorController::instance();
            ZnBrushEditorController::showCannotCaptureMessage();
            break;
        case ZnBrush::kCaptureEmpty:
            ZnBrushEditorController::showEmptyCaptureMessage();
            break;
        case ZnBrush::kCaptureFinished:
            ZnBrushEditorController::textureCapturedInstance();
            break;
        default:
            break;
        }
    };
    // The factory is already set at this point, so a show through the slot, or the one just below,
    // can build the editor.
    ZnEditorControllers::installed().brushEditor = this;
    if (ZnModelessDialogManager::instance().isBrushEditorVisible())
        show();
}

void ZnBrushEditorWiring::shutDown()
{
    // The capture and texture callbacks lead into the editor, so they are removed before it is
    // destroyed.
    ZnBrush::surroundings().captureMessage = nullptr;
    setBrushTextureSource(nullptr);
    ZnBrushEditorController::destroyInstance();
    ZnBrushEditorController::setFactory(nullptr);
    ZnBrushEditorController::setPaneNotice(nullptr);
}

bool ZnBrushEditorWiring::isShown() { return ZnBrushEditorController::isInstanceVisible(); }

void ZnBrushEditorWiring::show() { ZnBrushEditorController::showInstance(); }

void ZnBrushEditorWiring::hide() { ZnBrushEditorController::hideInstance(); }
