// ZnSelect's editing commands on the selection.
#include "actions/undo/perform_command.h"
#include "canvas/document/canvas_operations.h"
#include "canvas/document/view_commands.h"
#include "foundation/undo/undo.h"
#include "paintcore/manager/paint_manager.h"
#include "services/actions/action_manager.h"
#include "services/shell/wait_cursor.h"
#include "tools/selection/select_actions.h"
#include "tools/selection/select_tool.h"
#include "tools/selection/selection_image_commands.h"
#include "tools/selection/xform_selection_command.h"

using paintcore::PaintManager;

namespace {
constexpr int kCurrent = -2;
}

void ZnSelect::selectAll()
{
    kyWaitCursor wait;
    openGroup("SelectAll");
    if (hasSelection() && !commitFloating()) {
        closeGroup();
        return;
    }
    PaintManager& paint = PaintManager::Instance();
    paint.ResetLassoPath();
    count = 0;
    int x = 0, y = 0, w = 0, h = 0;
    paint.GetCanvasSize(&x, &y, &w, &h, kCurrent);
    originX = float(x);
    originY = float(y);
    box = ilTile(x, y, 0, w, h, 1);
    appendPoint(float(x), float(y + h));
    appendPoint(float(x + w), float(y + h));
    appendPoint(float(x + w), float(y));
    appendPoint(float(x), float(y));
    // The hint is the canvas centre; the test point lies outside it.
    enterFloatingMode(float(x + w / 2), float(y + h / 2), float(x - 100), float(y - 100), true);
    closeGroup();
    refreshSelectionArea(false);
}

// A clear that changed nothing (the paint core told the user why) leaves
// no undo step.
void ZnSelect::withdrawClear()
{
    kyUndo::Group* clearing = group;
    beforeSnapshot.reset();
    closeGroup();
    withdrawUndoGroup(clearing);
    redrawAll();
}

void ZnSelect::clear()
{
    if (!currentLayerEditable())
        return;
    kyWaitCursor wait;
    openGroup("Clear");
    PaintManager& paint = PaintManager::Instance();
    if (hasSelection() && isFloating()) {
        // The lifted pixels go with the floating layer; where they came
        // from stays cleared.
        if (group)
            (new ZnXFormSelectionCommand(group, "XFormSelectionCommit", floatTransform, inverseTransform,
                                         floatTransform, inverseTransform, this, true))
                ->markDone();
        frameRedraws(group, true, "blockRedrawOnRedo");
        const bool left = switchProxy(group, false);
        if (left)
            paint.DeleteLayer(kCurrent);
        frameRedraws(group, false, "blockRedrawOnUndo");
        if (!left) {
            closeGroup();
            return;
        }
        state = 0;
        if (!commitFloating()) {
            closeGroup();
            return;
        }
        reset();
        addBlockLayerEditorUpdateCommand(group, false);
    } else if (hasSelection()) {
        // A plain selection: its outline is filled into the mask for this
        // clear only, which the mask clips to the selected area. Without
        // that mask, or when the clear is refused (the paint core told the
        // user why), nothing is cleared — the old mask would choose what
        // goes — the selection stays, and the step leaves no trace.
        if (!fillMaskFromOutline() || !paint.ClearLayer(kCurrent))
            return withdrawClear();
        // A commit the paint core refused (it told the user) keeps the
        // selection; its mask goes out of play as a plain selection's does.
        bool refused = false;
        paint.CommitSelectionLayer(kCurrent, &refused);
        setSelectionInPlay(group, false);
        if (!refused)
            endSelection();
    } else if (!paint.ClearLayer(kCurrent)) {
        return withdrawClear();
    }
    if (transformPuck->isShown())
        transformPuck->hide();
    redrawAll();
    closeGroup();
}

void ZnSelect::toggleTransformMode(float x, float y)
{
    if (state == 4) {
        openGroup("changeMode");
        keepSelection = true;
        const bool committed = commitFloating();
        keepSelection = false;
        if (!committed) {
            closeGroup();
            return;
        }
        transformMode = false;
        enterSelectionMode(x, y, -32000.0f, -32000.0f, true);
        closeGroup();
    } else if (state == 2) {
        openGroup("changeMode");
        keepSelection = true;
        endSelection();
        keepSelection = false;
        transformMode = true;
        enterFloatingMode(x, y, -32000.0f, -32000.0f, true);
        if (state != 4) {
            // Nothing was lifted and the lift took its steps back: the
            // selection is the plain one it was, and no Select step for it
            // is left in the history.
            transformMode = false;
            beforeSnapshot.reset();
            kyUndo::Group* changeMode = group;
            closeGroup();
            if (changeMode && changeMode->commandCount() == 0 &&
                kyUndo::Manager::global()->groupAt(-1) == changeMode)
                kyUndo::Manager::global()->deleteLastGroup();
            return;
        }
        closeGroup();
    } else if (state == 0) {
        transformMode = !transformMode;
    }
}

void ZnSelect::requestSelectAll()
{
    if (action && !kyActionManager::instance().isPlaying())
        action->recordSelectAll();
}

void ZnSelect::requestPaste()
{
    if (action && !kyActionManager::instance().isPlaying())
        action->recordPaste();
}

void ZnSelect::requestCropToSelection()
{
    if (action && !kyActionManager::instance().isPlaying())
        action->recordCropToSelection();
}

void ZnSelect::finishPending()
{
    pivotValid = false;
    kyWaitCursor wait;
    if (action)
        action->recordCommit();
}

void ZnSelect::commitPendingSelection()
{
    openGroup("Commit");
    if (transformMode) {
        if (!commitFloating()) {
            closeGroup();
            return;
        }
    } else {
        endSelection();
    }
    reset();
    closeGroup();
}

void ZnSelect::cropToSelection()
{
    ilTile selected;
    if (!selectionBox(&selected))
        return;
    kyWaitCursor wait;
    keepSelection = false;
    rememberedSnapshot.reset();
    openGroup("Crop");
    if (transformMode) {
        if (!commitFloating()) {
            closeGroup();
            return;
        }
    } else {
        endSelection();
    }
    int x = 0, y = 0, w = 0, h = 0;
    PaintManager::Instance().GetCanvasSize(&x, &y, &w, &h, kCurrent);
    performCrop(ilTile(x, y, 0, w, h, 1), ilTile(selected.x, selected.y, 0, selected.nx, selected.ny, 1), false, group);
    reset();
    closeGroup();
}

void ZnSelect::rememberSelection()
{
    if (!hasSelection())
        return;
    if (state == 2)
        keepSelection = true;
    rememberedSnapshot = takeSnapshot();
    kyUndo::Manager* undo = kyUndo::Manager::global();
    if (undo && undo->groupCount(false) > 0)
        rememberedGroupId = undo->groupAt(-1)->id();
}

void ZnSelect::restoreRememberedSelection()
{
    if (!rememberedSnapshot || rememberedGroupId == -1)
        return;
    const ilTile remembered = rememberedSnapshot->box();
    if (remembered.nx <= 0 || remembered.ny <= 0)
        return;
    openGroup("Restore");
    restoreSnapshot(*rememberedSnapshot);
    if (rememberedSnapshot->transformMode())
        enterFloatingMode(0, 0, 0, 0, false);
    else
        enterSelectionMode(0, 0, 0, 0, false);
    closeGroup();
    rememberedSnapshot.reset();
    keepSelection = false;
    // The layer operation in between and the restore undo as one step.
    if (kyUndo::Manager* undo = kyUndo::Manager::global(); undo && undo->groupCount(false) > 0)
        undo->associateGroups(rememberedGroupId + 1, undo->groupAt(-1)->id());
    rememberedGroupId = -1;
}

void ZnSelect::discardRememberedSelection()
{
    rememberedSnapshot.reset();
    keepSelection = false;
}
