/*
 * Implements commands whose undo is the same switch thrown the other way: doIt passes the stored
 * flag to apply and undoIt its opposite. They act on the view, layer user interface or stack that
 * is current at that moment, not on one remembered from when the command was made.
 */
#include "canvas/document/view_commands.h"

#include "actions/undo/layer_ui_port.h"
#include "actions/undo/perform_command.h"
#include "canvas/controller/sketch_view_controller.h"
#include "paintcore/layers/proxy_parms.h"
#include "paintcore/manager/paint_manager.h"

using paintcore::PaintManager;

namespace {

constexpr int kCurrentStack = -2;

}  // namespace

bool ZnBlockRedrawCommand::skipNextUnblockRedraw = false;

ZnBlockRedrawCommand::ZnBlockRedrawCommand(kyUndo::Group* group, bool block, bool redrawOnUnblock, const char* name)
    : Command(group, name), m_block(block), m_redrawOnUnblock(redrawOnUnblock)
{}

bool ZnBlockRedrawCommand::apply(bool block)
{
    ZnSketchViewController* view = ZnSketchViewController::current();
    if (view)
        view->setDrawingBlocked(block);
    // Undoing a block is a release too, so a command built with block and redrawOnUnblock redraws
    // on undo.
    if (!block && m_redrawOnUnblock) {
        // The flag serves one release: it is cleared even without a view, while a release that
        // asks for no redraw leaves it set.
        if (skipNextUnblockRedraw)
            skipNextUnblockRedraw = false;
        else if (view)
            view->redraw();
    }
    return true;
}

ZnBlockLayerEditorUpdateCommand::ZnBlockLayerEditorUpdateCommand(kyUndo::Group* group, bool block)
    : Command(group, block ? "BlockUpdate" : "UnBlockUpdate"), m_block(block)
{}

bool ZnBlockLayerEditorUpdateCommand::apply(bool block)
{
    if (block)
        blockLayerUI();
    else
        unblockLayerUI();
    return true;
}

ZnEnterProxyCommand::ZnEnterProxyCommand(kyUndo::Group* group, bool enter)
    : Command(group, enter ? "BeginProxy" : "EndProxy"), m_enter(enter)
{}

bool ZnEnterProxyCommand::apply(bool enter)
{
    PaintManager& paint = PaintManager::Instance();
    const bool inProxy = paint.IsInProxy(kCurrentStack);
    if (enter && !inProxy) {
        paintcore::ProxyParms parms(0, 1);
        // The position is read at each entry, so undoing an EndProxy enters for whichever layer is
        // current then.
        const int position = paint.GetCurrentLayerPosition(kCurrentStack);
        // The paint core has told the user why the entry failed.
        return paint.EnterProxy(parms, 1, &position, kCurrentStack);
    } else if (!enter && inProxy) {
        paint.ExitProxy(kCurrentStack);
    }
    return true;
}

// Blocks are counted, so each true needs a later false before the layer user interface refreshes
// again.
bool addBlockLayerEditorUpdateCommand(kyUndo::Group* group, bool block)
{
    return performCommand(group, nullptr,
                          [&](kyUndo::Group* g) { return new ZnBlockLayerEditorUpdateCommand(g, block); });
}

bool addEnterProxyCommand(kyUndo::Group* group, bool enter)
{
    return performCommand(group, nullptr, [&](kyUndo::Group* g) { return new ZnEnterProxyCommand(g, enter); });
}
