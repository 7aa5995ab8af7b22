/*
 * Passes layer commands from accelerators and marking menus to the shared layer pane controller.
 * Nearly everything goes through followCurrentDocument first, which points the pane at the paint
 * core's current stack, so a command lands on the document now in front. The wiring itself stores
 * nothing; the frame is handed to the pane and the introduction dialog.
 */
#include "app/program/layer_list_wiring.h"

#include "dialogs/layers/layers_intro.h"
#include "paintcore/manager/paint_manager.h"
#include "panes/layer_pane/layer_pane_controller.h"

ZnLayerListWiring::ZnLayerListWiring(w32::HWND frame)
{
    ZnLayerPaneController& pane = ZnLayerPaneController::instance();
    pane.model().setDialogOwner(frame);
    // The layers introduction opens over the frame when the layer list first shows.
    ZnWinLayersIntroController::setMainWindow(frame);
}

ZnLayerListWiring::~ZnLayerListWiring()
{
    // The menus belong to the canvas, which goes after this wiring.
    ZnLayerPaneController& pane = ZnLayerPaneController::instance();
    // Released while the canvas that owns them still exists.
    pane.releaseMenus();
    pane.model().setDialogOwner(nullptr);
}

// The model works on the current document's stack.
ZnLayerPaneController& ZnLayerListWiring::followCurrentDocument()
{
    ZnLayerPaneController& pane = ZnLayerPaneController::instance();
    // Set anew at each call because the current stack can change between commands.
    pane.setStack(paintcore::PaintManager::Instance().GetCurrentStackIndex());
    return pane;
}

void ZnLayerListWiring::performMarkingMenuCommand(int command)
{
    followCurrentDocument().model().performCommand(unsigned(command));
}

// True redraws every row, as nothing of the former document's list holds for the new one.
void ZnLayerListWiring::followNewDocument() { followCurrentDocument().refreshLayers(true); }

// False lets the caller offer the command elsewhere; the pane has been pointed at the current
// stack even then.
bool ZnLayerListWiring::handleCommand(int id)
{
    ZnLayerPaneController& pane = followCurrentDocument();
    if (id == kAddLayerCommand)
        pane.model().runNewLayerOperation();
    else if (id == kMergeDownCommand)
        pane.mergeDownWithChecks();
    else
        return false;
    return true;
}

void ZnLayerListWiring::selectNeighbourLayer(int step)
{
    ZnLayerPaneController& pane = followCurrentDocument();
    // Only the sign counts: any negative step moves one layer down, and zero or more moves one up.
    if (step < 0)
        pane.selectLayerBelow();
    else
        pane.selectLayerAbove();
}

bool ZnLayerListWiring::markingCommandEnabled(int command)
{
    // The stack is refreshed first, so the answer concerns the same document a command would act
    // on.
    const ZnLayerPaneController& pane = followCurrentDocument();
    switch (command) {
    case 592:
        return pane.canDeleteLayer();
    case 593:
        return pane.canMergeDown();
    case 594:
        return pane.canMergeAll();
    case 603:
        return pane.canEditTextLayer();
    default:
        return false;
    }
}

void ZnLayerListWiring::followLayerEdits() { followCurrentDocument().refreshLayers(false); }
