/*
 * Connects the colour editor dialog to the window menu's slot, the main frame and the eyedropper
 * tool. The controller is created on demand: show asks for the instance outright, while the other
 * paths first check that it exists, so that hiding or querying does not bring it to life. Showing
 * needs the frame, so attach must come first.
 */
#include "app/program/color_editor_wiring.h"

#include "colour/editor/color_editor_controller.h"
#include "tools/core/sketch_tool_manager.h"
#include "tools/core/tool_ids.h"
#include "windows/modeless/modeless_dialog_manager.h"

ZnColorEditorWiring::~ZnColorEditorWiring()
{
    // The slot is cleared only if it still points here.
    ZnEditorControllers& editors = ZnEditorControllers::installed();
    if (editors.colorEditor == this)
        editors.colorEditor = nullptr;
}

void ZnColorEditorWiring::attach(w32::HWND frame)
{
    m_frame = frame;
    ZnEditorControllers::installed().colorEditor = this;
    // The eyedropper tool shows itself in the tools' interface; the
    // editor's button is part of it.
    if (ZnSketchToolManager::exists()) {
        ZnSketchToolManager* tools = ZnSketchToolManager::instance();
        // The earlier handler is kept and called first, so the other listeners still hear of each
        // tool change. The lambda holds no pointer to this wiring.
        tools->highlightTool = [before = tools->highlightTool](int id, bool on) {
            if (before)
                before(id, on);
            if (id != kEyeDropperToolId || !ZnColorEditorController::exists())
                return;
            if (on)
                ZnColorEditorController::instance()->eyeDropperActivated();
            else
                ZnColorEditorController::instance()->eyeDropperDeactivated();
        };
    }
    if (ZnModelessDialogManager::instance().isColorEditorVisible())
        show();
}

void ZnColorEditorWiring::shutDown()
{
    if (ZnColorEditorController::exists())
        ZnColorEditorController::instance()->close();
    // With no frame, a later show does nothing.
    m_frame = nullptr;
}

bool ZnColorEditorWiring::isShown()
{
    return ZnColorEditorController::exists() && ZnColorEditorController::instance()->isVisible();
}

void ZnColorEditorWiring::show()
{
    if (m_frame)
        ZnColorEditorController::instance()->show(m_frame);
}

void ZnColorEditorWiring::hide()
{
    if (ZnColorEditorController::exists())
        ZnColorEditorController::instance()->hide();
}
