/*
 * Undo and Redo share one routine that takes the direction as a flag. Modified marks kept from
 * other threads are delivered first, then the manager runs one step under the bridge lock with the
 * layer interface blocked. Repainting and the host callback follow once the lock is released.
 */
#include "actions/undo/undo_actions.h"

#include "actions/core/action_factory.h"
#include "actions/undo/layer_ui_port.h"
#include "actions/undo/paint_core_undo.h"
#include "actions/undo/undo_document_port.h"
#include "paintcore/host/paint_core_host.h"
#include "paintcore/manager/paint_manager.h"
#include "services/actions/action_registry.h"
#include "services/shell/wait_cursor.h"

namespace {

// One step back (undo) or forward; the undo-in-progress flag only undoing.
void step(bool redo)
{
    kyWaitCursor wait;
    deliverModifiedMarks();
    ZnUndoDocumentPort* document = undoDocument();
    if (!document)
        return;
    bool flagged = false;
    {
        auto lock = lockUndoBridge();
        kyUndo::Manager* manager = document->undoManager();
        // Tested before anything is blocked or flagged, so this return leaves the block count and
        // the undo-in-progress flag as they were.
        if (!manager || !(redo ? manager->canRedo() : manager->canUndo()))
            return;
        blockLayerUI();
        if (!redo)
            document->setUndoInProgress(true);
        if (redo)
            manager->doIt(&flagged);
        else
            manager->undoIt(&flagged);
        if (!redo)
            document->setUndoInProgress(false);
        // Pairs with blockLayerUI above; without it the count would stay raised and later
        // refreshes would be held back.
        unblockLayerUI();
    }
    if (flagged) {
        paintcore::PaintManager::Instance().InvalidateCurrentStack(1, 1);
        PaintCoreHostCallbacks::current().stackChanged();
    }
}

}  // namespace

bool ZnUndoAction::perform()
{
    step(false);
    return true;
}

bool ZnRedoAction::perform()
{
    step(true);
    return true;
}

void registerUndoActions()
{
    kyActionRegistry& registry = kyActionRegistry::instance();
    registry.registerAction("Redo", createAction<ZnRedoAction>);
    registry.registerAction("Undo", createAction<ZnUndoAction>);
}
