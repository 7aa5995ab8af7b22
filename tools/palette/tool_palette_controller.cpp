/*
 * Turns button presses into commands, and tool or undo changes back into button looks, without
 * touching a window itself. pressButton runs the command and then settles the Free button;
 * highlightTool does the reverse when a tool changes, and the shared m_busy flag keeps it from
 * overriding Free while a press is still being handled. The undo side holds one connection to the
 * current document's manager, whose signal leads to setUndoRedoEnabled and from there to the
 * virtual button setters.
 */
#include "tools/palette/tool_palette_controller.h"

#include "canvas/document/sketch_document.h"
#include "foundation/undo/undo.h"
#include "tools/layout/tool_button_rules.h"
#include "tools/layout/tool_layout.h"
#include "windows/modeless/modeless_dialog_manager.h"

namespace {

constexpr int kSymmetryToolId = 15;

// Looked up again at each call, so the answer follows the current document; null when there is
// none.
kyUndo::Manager* documentUndoManager()
{
    ZnSketchDocument* document = ZnSketchDocumentHolder::document();
    return document ? document->undoManager() : nullptr;
}

}  // namespace

ZnToolPaletteController::ZnToolPaletteController() { registerHandler(this); }

ZnToolPaletteController::~ZnToolPaletteController()
{
    unregisterHandler(this);
    m_trackedConnections.disconnectAll();
    m_undoConnection = nullptr;
}

void ZnToolPaletteController::show()
{
    ZnModelessDialogManager::instance().setToolPaletteVisible(true);
    connectToUndoManager();
}

void ZnToolPaletteController::hide() { ZnModelessDialogManager::instance().setToolPaletteVisible(false); }

void ZnToolPaletteController::perform(int command)
{
    if (performCommand)
        performCommand(command);
}

void ZnToolPaletteController::followWithFree(int button, bool on)
{
    // freeButtonAfter gives 1 for pressed, 0 for another settled look and a negative number to
    // leave Free alone.
    const int free = freeButtonAfter(button, on);
    if (free >= 0)
        setButtonState(kFreeButton, free == 1);
}

void ZnToolPaletteController::pressButton(int id, bool down)
{
    m_busy = true;
    const ZnToolLayout& table = ZnToolLayout::instance();
    const int flags = table.flagsFor(id);
    // kRunsCommand is tested before down, so such a button runs its command for either value and
    // leaves Free alone.
    if (flags & kRunsCommand) {
        perform(table.commandFor(id));
    } else if (down) {
        perform(table.commandFor(id));
        followWithFree(id, true);
    } else if (!(flags & kStrokeShape)) {
        // Letting go of a tool goes back to free drawing with the brush.
        perform(kFreeCommand);
        followWithFree(id, false);
    }
    m_busy = false;
}

void ZnToolPaletteController::highlightTool(int toolId, bool on)
{
    if (toolId == kSymmetryToolId) {
        bool x = false, y = false;
        if (symmetryFlags)
            symmetryFlags(x, y);
        setButtonState(kSymmetryXButton, x);
        setButtonState(kSymmetryYButton, y);
        return;
    }
    const int button = toolButtonForTool(toolId);
    // The palette's own command is switching tools: "Free" stays as the
    // press left it.
    if (button < 0 || (button == kFreeButton && m_busy))
        return;
    setButtonState(button, on);
    followWithFree(button, on);
}

void ZnToolPaletteController::connectToUndoManager()
{
    if (m_undoConnection)
        return;
    kyUndo::Manager* manager = documentUndoManager();
    if (!manager)
        return;
    m_undoConnection =
        manager->changed.connect(kyRTB::bind(this, &ZnToolPaletteController::onUndoStateChanged), m_trackedConnections);
    // The signal reports later changes, so the present state has to be shown by hand.
    onUndoStateChanged(true);
}

void ZnToolPaletteController::onUndoStateChanged(bool alive)
{
    if (!alive) {
        // The manager is going and takes the connection with it.
        m_undoConnection = nullptr;
        return;
    }
    if (kyUndo::Manager* manager = documentUndoManager())
        setUndoRedoEnabled(manager->canUndo(), manager->canRedo());
}

void ZnToolPaletteController::setUndoRedoEnabled(bool canUndo, bool canRedo)
{
    setButtonEnabled(kUndoButton, canUndo);
    setButtonEnabled(kRedoButton, canRedo);
}
