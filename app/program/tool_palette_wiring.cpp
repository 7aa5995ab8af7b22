/*
 * Ties the tool palette to the tool manager, the symmetry switches, the undo listeners and the
 * editors' slot. The constructor sets the callbacks and fills the slot; shutDown empties the slot
 * and destroys the window. The highlight and undo callbacks wrap whatever was set before and stay
 * in place afterwards, so they reach the palette through a shared flag that shutDown clears.
 */
#include "app/program/tool_palette_wiring.h"

#include "canvas/document/sketch_document.h"
#include "guides/snap/symmetry_tool.h"
#include "marking_menus/dispatch/marking_menu_tool.h"
#include "tools/core/sketch_tool_manager.h"
#include "tools/palette/win_tool_palette.h"
#include "windows/modeless/editor_controllers.h"
#include "windows/modeless/modeless_dialog_manager.h"

namespace {

constexpr int kMarkingMenuToolId = 1;

// Forwards to the palette only while a wiring is attached: the chained
// callbacks outlive it.
bool g_attached = false;

ZnToolPaletteController* livePalette()
{
    return g_attached && ZnToolPaletteController::exists() ? ZnToolPaletteController::instance() : nullptr;
}

}  // namespace

// The palette as the editors' slots see it.
struct ZnToolPaletteWiring::Slot : ZnEditorController {
    bool isShown() override { return ZnToolPaletteController::instance()->isVisible(); }
    void show() override { ZnToolPaletteController::instance()->show(); }
    void hide() override { ZnToolPaletteController::instance()->hide(); }
};

ZnToolPaletteWiring::ZnToolPaletteWiring(w32::HWND frame)
{
    // Leaving here keeps m_slot empty, which shutDown reads as nothing to undo.
    if (!frame || !isPaletteUIForced())
        return;
    ZnWinToolPaletteController::setMainWindow(frame);
    ZnToolPaletteController* palette = ZnToolPaletteController::instance();
    g_attached = true;
    // The manager and its tool are looked up at each press instead of being captured, so a press
    // that finds neither does nothing.
    palette->performCommand = [](int command) {
        ZnSketchToolManager* tools = ZnSketchToolManager::exists() ? ZnSketchToolManager::instance() : nullptr;
        if (auto* mm = tools ? dynamic_cast<ZnMM*>(tools->toolById(kMarkingMenuToolId)) : nullptr)
            mm->performCommand(command);
    };
    palette->symmetryFlags = [](bool& x, bool& y) {
        x = ZnSymmetryTool::symmetryX();
        y = ZnSymmetryTool::symmetryY();
    };
    if (ZnSketchToolManager::exists()) {
        ZnSketchToolManager* manager = ZnSketchToolManager::instance();
        // The capture copies the old callback before the assignment replaces it. Captured by
        // reference, it would end up calling itself.
        manager->highlightTool = [before = manager->highlightTool](int id, bool on) {
            if (before)
                before(id, on);
            if (ZnToolPaletteController* live = livePalette())
                live->highlightTool(id, on);
        };
    }
    ZnSketchDocument::connectUndoListeners = [before = ZnSketchDocument::connectUndoListeners] {
        if (before)
            before();
        if (ZnToolPaletteController* live = livePalette())
            live->connectToUndoManager();
    };
    m_slot = std::make_unique<Slot>();
    ZnEditorControllers::installed().toolPalette = m_slot.get();
    if (ZnModelessDialogManager::instance().isToolPaletteVisible())
        m_slot->show();
}

ZnToolPaletteWiring::~ZnToolPaletteWiring() { shutDown(); }

void ZnToolPaletteWiring::shutDown()
{
    // The destructor calls this again after an explicit shutDown; the slot reset at the end makes
    // that second run return here.
    if (!m_slot)
        return;
    ZnEditorControllers& editors = ZnEditorControllers::installed();
    // Another controller entered since then is left in place.
    if (editors.toolPalette == m_slot.get())
        editors.toolPalette = nullptr;
    // Cleared before the window goes, so a tool switch during the teardown no longer reaches the
    // palette.
    g_attached = false;
    // Closing the window keeps the visibility the preferences recorded.
    ZnToolPaletteController::instance()->destroyWindow();
    m_slot.reset();
}
